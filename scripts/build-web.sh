#!/usr/bin/env bash
# Builds the web build with Debian's emscripten into build-web/; the page and its files, and
# orrery-lab.js for node, land in build-web/bin/. Installs what is missing; SDL2 and SQLite for
# WebAssembly are built once into a cache folder outside the repository and reused.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web/install-web-deps.sh
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
sdl2_dir="$(scripts/web/build-sdl2-wasm.sh)"
sqlite_prefix="$(scripts/web/build-sqlite-wasm.sh)"
# SDL2_DIR is given outright: otherwise CMake would take emscripten's own SDL2 config, which
# downloads its port at build time.
cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/web_toolchain.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
  -DSDL2_DIR="$sdl2_dir" \
  -DSQLite3_INCLUDE_DIR="$sqlite_prefix/include" \
  -DSQLite3_LIBRARY="$sqlite_prefix/lib/libsqlite3.a" \
  -DORRERY_TESTS=OFF -DORRERY_BENCH=OFF >/dev/null
cmake --build build-web --parallel "${ORRERY_JOBS:-$(nproc)}"

# The threads build: the page and the lab alone, compiled again for shared memory into
# build-web-threads/, and put beside the one-thread build's files. ORRERY_WEB_THREADS=0 skips it.
[ "${ORRERY_WEB_THREADS:-1}" = 0 ] && exit 0
sdl2_threads="$(scripts/web/build-sdl2-wasm.sh threads)"
sqlite_threads="$(scripts/web/build-sqlite-wasm.sh threads)"
cmake -S . -B build-web-threads -G Ninja -DCMAKE_BUILD_TYPE=Release -DORRERY_WEB_THREADS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/web_toolchain.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
  -DSDL2_DIR="$sdl2_threads" \
  -DSQLite3_INCLUDE_DIR="$sqlite_threads/include" \
  -DSQLite3_LIBRARY="$sqlite_threads/lib/libsqlite3.a" \
  -DORRERY_TESTS=OFF -DORRERY_BENCH=OFF >/dev/null
cmake --build build-web-threads --parallel "${ORRERY_JOBS:-$(nproc)}" --target orrery orrery-lab
cp build-web-threads/bin/orrery-threads.* build-web-threads/bin/orrery-lab-threads.* build-web/bin/
