#!/usr/bin/env bash
# Builds the web build and runs its tests: the WebAssembly orrery-lab against the native one,
# byte for byte. Expects the native build in build/ (scripts/test.sh makes it first).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
[ -x build/bin/orrery-lab ] || scripts/build.sh
node --test tests/web/
