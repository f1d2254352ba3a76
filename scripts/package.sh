#!/usr/bin/env bash
# Builds the Debian package build-release/orrery_VERSION_amd64.deb with CPack from a Release
# build: the two programs, the icons and screenshot the lab draws of the game, the manual
# pages, the desktop entry, the metainfo and the kiosk's user unit. Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >&2
# dpkg-shlibdeps finds the packages of the libraries the programs link.
scripts/apt-install.sh dpkg-dev file >&2
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
  -DORRERY_TESTS=OFF -DORRERY_BENCH=OFF >/dev/null
cmake --build build-release --parallel "${ORRERY_JOBS:-$(nproc)}" \
  --target orrery orrery-lab orrery_package_files >&2
rm -f build-release/orrery_*.deb
(cd build-release && cpack -G DEB >&2)
ls "$PWD"/build-release/orrery_*.deb
