#!/usr/bin/env bash
# Makes the Debian packages in build/package/packages: tarvelo_<version>_amd64.deb, for a station,
# and tarvelo-outils_<version>_amd64.deb (the development back-end and the scale simulator).
#   scripts/package.sh
# Install the station's package with: sudo apt-get install ./build/package/packages/tarvelo_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build/package
scripts/setup.sh --build-dir "$build_dir" -DCMAKE_BUILD_TYPE=Release -DTARVELO_BUILD_TESTS=OFF \
  -DTARVELO_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr
rm -rf "$build_dir/packages"
(cd "$build_dir" && cpack -G DEB >/dev/null)
ls "$build_dir"/packages/*.deb
