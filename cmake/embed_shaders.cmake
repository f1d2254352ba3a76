# Writes the GLSL files of SHADER_DIR into OUT as one header of raw strings, named by the
# file: rock_point.vert becomes kRockPointVert. Run by the build with cmake -P, so the native
# and the web build embed the same text.
file(GLOB shaders RELATIVE "${SHADER_DIR}" "${SHADER_DIR}/*.vert" "${SHADER_DIR}/*.frag"
     "${SHADER_DIR}/*.glsl")
list(SORT shaders)
set(text "#pragma once\n// Made by cmake/embed_shaders.cmake from ${SHADER_DIR}; edit those files.\n\n")
string(APPEND text "namespace orrery::shader_sources {\n\n")
foreach(shader IN LISTS shaders)
  file(READ "${SHADER_DIR}/${shader}" body)
  string(REGEX REPLACE "[._]" ";" words "${shader}")
  set(name "k")
  foreach(word IN LISTS words)
    string(SUBSTRING "${word}" 0 1 first)
    string(SUBSTRING "${word}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND name "${first}${rest}")
  endforeach()
  string(APPEND text "inline constexpr const char* ${name} = R\"glsl(${body})glsl\";\n\n")
endforeach()
string(APPEND text "}  // namespace orrery::shader_sources\n")
# Written only when it changes, so that a build after an unrelated edit compiles nothing.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
