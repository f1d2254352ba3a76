# Header-only libraries from Debian's packages, seen by emscripten through a folder of links
# that holds nothing else: adding /usr/include itself would put the host's C library headers
# ahead of emscripten's.
function(orrery_host_headers target folder)
  set(links "${CMAKE_BINARY_DIR}/host_headers")
  file(MAKE_DIRECTORY "${links}")
  if(NOT EXISTS "${links}/${folder}")
    file(CREATE_LINK "/usr/include/${folder}" "${links}/${folder}" SYMBOLIC)
  endif()
  if(NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${links}")
  endif()
endfunction()
