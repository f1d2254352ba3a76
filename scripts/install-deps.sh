#!/usr/bin/env bash
# Installs what building and testing need, from Debian's registry; with sudo when not root.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config libglm-dev nlohmann-json3-dev libgtest-dev
          libbenchmark-dev libsqlite3-dev libpq-dev clang libclang-rt-14-dev
          libsdl2-dev libgles-dev libstb-dev fonts-dejavu-core
          libgl1-mesa-dri libglx-mesa0 libegl-mesa0 libx11-dev xvfb xauth xdotool python3)
"$(dirname "$0")/apt-install.sh" "${packages[@]}"
