#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
scripts/test-fleet.sh
scripts/test-hardened.sh
scripts/test-tsan.sh
scripts/test-web.sh
