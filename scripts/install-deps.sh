#!/usr/bin/env bash
# Installs every Debian package that building, running, packaging and testing Cadrelle Transport needs
# (the package test runs dpkg-shlibdeps, desktop-file-validate, appstreamcli, man and lintian; the electronic-invoice
# tests check the files against the EN 16931 schema with xmllint and its rules with Saxon-HE on a Java runtime).
set -euo pipefail
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
PACKAGES=(g++ cmake make pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qt6-charts-dev libqt6opengl6-dev libqt6sql6-ibase
  firebird3.0-server firebird3.0-utils firebird-dev libfbclient2
  libssl-dev libzint-dev liborcus-dev libixion-dev libxlsxwriter-dev libboost-dev libfreexl-dev libquazip1-qt6-dev
  libqpdf-dev libxml2-utils libsaxonhe-java default-jre-headless
  xvfb xauth poppler-utils zbar-tools fonts-dejavu-core
  librsvg2-bin dpkg-dev fakeroot file desktop-file-utils appstream lintian man-db)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  echo "firebird3.0-server shared/firebird/enabled boolean true" | $SUDO debconf-set-selections
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
