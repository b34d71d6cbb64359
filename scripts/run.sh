#!/usr/bin/env bash
# Installs what is needed, builds, and starts Cadrelle Transport on its demonstration database.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DCADRELLE_BUILD_TESTS=OFF
exec build/src/cadrelle-transport "$@"
