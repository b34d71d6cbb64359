#!/usr/bin/env bash
# Installs what is needed, starts the local Firebird server, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/start-firebird-server.sh || echo "Firebird server not available: server-mode tests will skip"
scripts/build.sh -DCADRELLE_BUILD_TESTS=ON
cd build
ctest --output-on-failure --parallel "$(nproc)" "$@"
