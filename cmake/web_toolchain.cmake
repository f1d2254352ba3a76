# The web build: Debian's emscripten, WebGL 2 through SDL2 built from Debian's source.
# scripts/build-web.sh passes SDL2_DIR and the SQLite paths; the header-only libraries come
# from Debian's packages through web_packages/.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The game throws and catches (bad scenarios, damaged files), and emscripten turns exceptions
# off by default. WebAssembly's own exceptions: emscripten's older form sends every call that
# may throw through JavaScript, which made the JSON reader several times slower. The
# bit-for-bit flags of the desktop build are set by the project itself.
# The threads build (ORRERY_WEB_THREADS) compiles everything for shared memory, and keeps
# emscripten's older exceptions: this emscripten's WebAssembly exceptions are not caught in a
# module with shared memory.
if(ORRERY_WEB_THREADS)
  set(CMAKE_CXX_FLAGS_INIT "-fexceptions -pthread")
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -pthread -sALLOW_MEMORY_GROWTH=1")
else()
  set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1")
endif()

set(glm_DIR "${CMAKE_CURRENT_LIST_DIR}/web_packages/glm" CACHE PATH "glm for the web build")
set(nlohmann_json_DIR "${CMAKE_CURRENT_LIST_DIR}/web_packages/nlohmann_json"
    CACHE PATH "nlohmann_json for the web build")

# pkg-config finds only the web build's own descriptions, never the host's libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_CURRENT_LIST_DIR}/web_packages/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
