#!/usr/bin/env bash
# Builds the web build and serves it on 127.0.0.1 for a browser; prints the address.
# PORT picks the port (default 8080).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh >&2
exec node scripts/web/serve.mjs "${PORT:-8080}"
