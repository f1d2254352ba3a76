#!/usr/bin/env bash
# Builds the web build and prints its figures: the WebAssembly lab's integration cycle under node
# on each vector form beside the native lab's, what a listed asteroid costs each lab, then in
# headless chromium (software WebGL), for the one-thread and the threads build in turn: page
# load to the first drawn frame, opening 100,000 asteroids, and frames per second with them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh >&2
[ -x build/bin/orrery-lab ] || scripts/build.sh
node bench/web/lab_cycle.mjs
node bench/web/lab_asteroids.mjs
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
NODE_PATH="$PWD/tests/web/node_modules" node bench/web/page_bench.mjs
