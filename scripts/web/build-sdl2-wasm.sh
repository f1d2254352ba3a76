#!/usr/bin/env bash
# Builds SDL2 for WebAssembly from Debian's source package, once, into a cache folder outside
# the repository; later builds reuse it. Prints the folder that holds SDL2's CMake config.
# Emscripten's own SDL2 port would be downloaded at build time, which this project never does.
# `threads` builds it for the threads build, whose every object must be compiled for shared
# memory.
set -euo pipefail
flags="" suffix=""
[ "${1:-}" = threads ] && flags="-pthread" suffix="-threads"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/debian_source.sh"

version="$(package_version libsdl2-dev)"
prefix="$cache_root/sdl2-wasm/$(cache_key "$version")$suffix"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix/lib/cmake/SDL2"
  exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source_dir="$(fetch_source libsdl2 "$version" "$work")"
[ -n "$source_dir" ] || { echo "build-sdl2-wasm: apt-get source libsdl2 gave no source" >&2; exit 1; }

# Recorded check results spare a cold configure some 300 links through emcc.
seed=()
recorded="$here/sdl2-${version%%[+~-]*}-emscripten-$(emcc -dumpversion).cmake"
[ -f "$recorded" ] && seed=(-C "$recorded")

emcmake cmake "${seed[@]}" -S "$source_dir" -B "$work/build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$flags" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
  -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_THREADS=OFF >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" --parallel "${ORRERY_JOBS:-$(nproc)}" >"$work/build.log" 2>&1 ||
  { tail -n 60 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >/dev/null
touch "$prefix/.complete"
echo "$prefix/lib/cmake/SDL2"
