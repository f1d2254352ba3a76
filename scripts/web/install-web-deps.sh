#!/usr/bin/env bash
# Installs what the web build and its browser test need, from Debian's registry: emscripten,
# chromium, npm when the machine's Node.js brings none, and the tools `apt-get source` uses.
set -euo pipefail
packages=(emscripten chromium dpkg-dev tcl fonts-dejavu-core libstb-dev cmake ninja-build libglm-dev nlohmann-json3-dev)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
