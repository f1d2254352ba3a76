#!/usr/bin/env bash
# Installs what is missing, builds, and runs the example system headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
build/bin/orrery-lab run examples/solar_system.json
