#!/usr/bin/env bash
# Builds the web build and prints its figures in headless chromium (software WebGL): page load
# to the first drawn frame, and frames per second with 10,000 asteroids.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh >&2
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
NODE_PATH="$PWD/tests/web/node_modules" node bench/web/page_bench.mjs
