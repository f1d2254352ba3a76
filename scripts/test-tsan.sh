#!/usr/bin/env bash
# Builds the tests of what runs on worker threads (the task runner, the integration cycle and
# the kernel) under ThreadSanitizer ("tsan" preset, into build-tsan/) and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset tsan >/dev/null
cmake --build --preset tsan --parallel "${ORRERY_JOBS:-$(nproc)}"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build-tsan/bin/orrery_threaded_tests \
  --gtest_brief=1
