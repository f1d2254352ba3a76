#!/usr/bin/env bash
# Configures and builds into build/; binaries land in build/bin/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Progress goes to standard error, so that a command built on this prints only its own output.
cmake --build build --parallel >&2
