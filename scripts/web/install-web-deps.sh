#!/usr/bin/env bash
# Installs what the web build and its browser test need, from Debian's registry: emscripten,
# chromium, npm when the machine's Node.js brings none, and the tools `apt-get source` uses.
set -euo pipefail
packages=(emscripten chromium dpkg-dev tcl fonts-dejavu-core libstb-dev cmake ninja-build libglm-dev nlohmann-json3-dev)
command -v npm >/dev/null || packages+=(npm)
"$(dirname "$0")/../apt-install.sh" --no-install-recommends "${packages[@]}"
