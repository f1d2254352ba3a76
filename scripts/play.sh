#!/usr/bin/env bash
# Installs what is missing, builds the game alone (the tests and benchmarks are left to
# scripts/test.sh), and starts it in a window. Arguments go to the game (for instance
# --platform mobile). Installing and building report on standard error, so what this prints
# on standard output is the game's own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel --target orrery >&2
exec build/bin/orrery "$@"
