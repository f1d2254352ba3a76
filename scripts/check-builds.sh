#!/usr/bin/env bash
# Compiles, without running anything, a build type the tests do not use, so that a warning of
# that compiler and optimisation level (every warning is an error) fails the run:
#   release      Release with GCC into build-release/ (the package's build)
#   debug-clang  Debug with clang into build-debug-clang/
#   debug        Debug with GCC into build-debug/
#   release-clang  Release with clang into build-release-clang/
# With the tests' own builds (GCC and the sanitizers' clang, both RelWithDebInfo) every build type
# is then compiled by both compilers.
# Each compiles the programs and every library under src/, not the tests and benchmarks, which
# the tests' own build compiles: so CI stays within its time on two processors.
# With no argument, both. ORRERY_JOBS sets the jobs of each build (default every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ORRERY_JOBS:-$(nproc)}
for build in "${@:-release debug-clang}"; do
  for kind in $build; do
    case $kind in
      release) dir=build-release; flags=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++) ;;
      debug-clang) dir=build-debug-clang; flags=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++) ;;
      debug) dir=build-debug; flags=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++) ;;
      release-clang) dir=build-release-clang; flags=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++) ;;
      *) echo "check-builds.sh: no build named $kind (release, debug-clang, debug, release-clang)" >&2; exit 2 ;;
    esac
    cmake -S . -B "$dir" -G Ninja "${flags[@]}" -DORRERY_TESTS=OFF -DORRERY_BENCH=OFF >/dev/null
    cmake --build "$dir" --parallel "$jobs"
  done
done
