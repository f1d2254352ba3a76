#!/usr/bin/env bash
# Builds the web build and serves it on 127.0.0.1 for a browser; prints the address. Files go
# out gzip-compressed, with the cross-origin isolation headers (scripts/web/serve.mjs).
# PORT picks the port (default 8080).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh >&2
exec node scripts/web/serve.mjs "${PORT:-8080}"
