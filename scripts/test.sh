#!/usr/bin/env bash
# Installs what is missing, checks the sources' sizes, builds, and runs every test. Beside the
# tests, at a lower priority and without running anything of theirs, it compiles the Release
# build with GCC (the package's, which scripts/test-package.sh then installs into a clean Debian
# 12), Debug and Release with clang and Debug with GCC; each keeps its output in a log under
# build/, shown when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# No file under src/ over 600 lines and no function there over 60: first, as it takes a second.
scripts/check-sizes.py src
# What the checks beside the tests install, installed now, so that no two apt-gets meet.
scripts/apt-install.sh dpkg-dev file debootstrap
mkdir -p build
(nice -n 10 scripts/test-package.sh && nice -n 10 scripts/check-builds.sh release) \
  >build/check-release.log 2>&1 &
release=$!
nice -n 10 scripts/check-builds.sh debug-clang release-clang debug >build/check-debug-clang.log 2>&1 &
debug=$!
finish() {
  wait "$1" || { tail -40 "$2" >&2; echo "test.sh: failed, see $2" >&2; exit 1; }
}
scripts/build.sh
# A test that fails is run once more before the suite fails: the window tests draw with the
# machine's software GL beside every other test, and one of them has failed once under that load
# without failing again. A test that fails twice still fails the run, with its output.
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --repeat until-pass:2
scripts/test-fleet.sh
scripts/test-hardened.sh
scripts/test-tsan.sh
scripts/test-web.sh
finish "$release" build/check-release.log
finish "$debug" build/check-debug-clang.log
echo "test.sh: every test passed, and the other build types and the package checks too"
