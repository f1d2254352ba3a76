# What the web build adds to the targets of the desktop build. With ORRERY_WEB_THREADS the same
# programs are built for threads (shared memory, one worker per processor made at start) as
# orrery-threads and orrery-lab-threads, which scripts/build-web.sh puts beside the others.

# Under node the lab reads and writes the host's files and standard input as the native one
# does. Node's fetch cannot read a file path, so the module is compiled synchronously instead.
target_link_options(orrery-lab PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0 -sMAX_WEBGL_VERSION=2
  "--pre-js=${PROJECT_SOURCE_DIR}/src/app/web/lab_output.js")
set_property(TARGET orrery-lab APPEND PROPERTY LINK_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/app/web/lab_output.js)

if(ORRERY_WEB_THREADS)
  set_target_properties(orrery-lab PROPERTIES OUTPUT_NAME orrery-lab-threads)
  target_link_options(orrery-lab PRIVATE -sENVIRONMENT=node,worker
    "-sPTHREAD_POOL_SIZE=require('os').cpus().length")
endif()

# The C library's strtod works in emulated long double; both programs read their numbers
# through the quick reader first.
set(WEB_STRTOD ${PROJECT_SOURCE_DIR}/src/app/web/quick_strtod.cpp)
target_sources(orrery-lab PRIVATE ${WEB_STRTOD})
target_link_options(orrery-lab PRIVATE -Wl,--wrap=strtod)

# The n-body kernel's 4-lane form for WebAssembly's 128-bit SIMD, which the web build runs by
# default. Only its own file is compiled for SIMD, so the scalar form stays one lane to compare
# with; the module needs an engine with SIMD all the same (every current browser, node 16.4 on).
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/simulation/nbody_kernel_simd128.cpp
  TARGET_DIRECTORY orrery_simulation PROPERTIES COMPILE_OPTIONS "-O3;-fno-math-errno;-msimd128")
target_compile_definitions(orrery_simulation PRIVATE ORRERY_WASM_SIMD128)

# The painter's placing of points four at a time; its scalar form is in the same file, and
# gives the same bytes.
if(TARGET orrery_sdl)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/sdl/point_placing.cpp
    TARGET_DIRECTORY orrery_sdl PROPERTIES COMPILE_OPTIONS "-msimd128")
endif()

# stb's implementations are not this project's code; its warnings are not ours to fix.
if(TARGET orrery_sdl)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/sdl/stb_implementations.cpp
    TARGET_DIRECTORY orrery_sdl PROPERTIES COMPILE_OPTIONS "-w")
endif()

# The game as a page: its own main, which hands each frame to the browser's loop, and its own
# HTML around the canvas. WebGL 2 is OpenGL ES 3.0; the settings folder is IndexedDB; the
# interface's font is packed beside the program.
if(TARGET orrery)
  set(WEB_DIR ${PROJECT_SOURCE_DIR}/src/app/web)
  set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  # No statistics on the web: the page links no SQLite.
  set_property(TARGET orrery PROPERTY SOURCES ${WEB_DIR}/page_main.cpp ${WEB_DIR}/no_statistics.cpp
    ${WEB_DIR}/page_access.cpp ${WEB_DIR}/system_links.cpp ${WEB_STRTOD})
  set_property(TARGET orrery PROPERTY ORRERY_NO_STATISTICS ON)
  target_link_options(orrery PRIVATE -Wl,--wrap=strtod -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,UTF8ToString,ccall"
    # SDL's sound calls these by name from inline JavaScript, which pulls in no library code;
    # the names begin with $, which survives the build tools only inside a file.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web_library_functions.json"
    "--preload-file=${WEB_FONT}@/orrery/data/fonts/DejaVuSans.ttf")
  set_property(TARGET orrery APPEND PROPERTY LINK_DEPENDS ${WEB_FONT})
  if(ORRERY_WEB_THREADS)
    set_target_properties(orrery PROPERTIES OUTPUT_NAME orrery-threads)
    target_link_options(orrery PRIVATE -sENVIRONMENT=web,worker
      "-sPTHREAD_POOL_SIZE=navigator.hardwareConcurrency")
    # The page's own files come with the one-thread build.
    return()
  endif()
  # The page's own files beside the program, and its icons, drawn by a script at build time.
  foreach(page_file index.html page_start.js system_address.js service_worker.js
          manifest.webmanifest page_access.js system_links.js)
    configure_file(${WEB_DIR}/${page_file} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${page_file} COPYONLY)
  endforeach()
  set(ICON_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/web/make_icons.mjs)
  set(ICONS)
  foreach(size 48 192 512)
    list(APPEND ICONS ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/icon-${size}.png)
  endforeach()
  add_custom_command(OUTPUT ${ICONS}
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${ICON_SCRIPT} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    DEPENDS ${ICON_SCRIPT} COMMENT "Drawing the page's icons")
  add_custom_target(orrery_icons ALL DEPENDS ${ICONS})
endif()

# The placing of points four at a time against one at a time, on the native tests' cases, for
# tests/web/point_placing.test.mjs.
if(TARGET orrery_sdl)
  add_executable(orrery-placing-check ${PROJECT_SOURCE_DIR}/tests/web/point_placing_check.cpp)
  target_include_directories(orrery-placing-check PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(orrery-placing-check PRIVATE orrery_sdl)
  target_link_options(orrery-placing-check PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1
    -sWASM_ASYNC_COMPILATION=0)
endif()
