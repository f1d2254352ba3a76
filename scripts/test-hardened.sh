#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer (clang, the
# "asan" preset, into build-asan/) and runs every test there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset asan >/dev/null
cmake --build --preset asan --parallel
ctest --preset asan --parallel "$(nproc)" --repeat until-pass:2
ORRERY_FUZZ_RUNS="${ORRERY_FUZZ_RUNS:-3000}" scripts/fuzz.sh "${ORRERY_FUZZ_SECONDS:-10}"
