#!/usr/bin/env bash
# Builds the web build and runs its tests: the WebAssembly orrery-lab against the native one,
# byte for byte, and the page played with the mouse in Debian's headless chromium. Expects the
# native build in build/ (scripts/test.sh makes it first).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
[ -x build/bin/orrery-lab ] || scripts/build.sh
# playwright-core at the version package-lock.json names; it drives the chromium installed above.
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node --test tests/web/
