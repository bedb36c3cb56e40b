# Turns data files into one C++ source that defines EmbeddedResources()
# (foundation/resources/embedded_resources.h). Each file becomes a resource named
# after its file name without the extension.
#
#   cmake -DOUTPUT=<source.cpp> "-DINPUTS=<file>|<file>..." -P EmbedResources.cmake

string(REPLACE "|" ";" INPUTS "${INPUTS}")
set(_arrays "")
set(_table "")
set(_index 0)
foreach(_input IN LISTS INPUTS)
  if(_input STREQUAL "")
    continue()
  endif()
  get_filename_component(_name "${_input}" NAME_WE)
  file(READ "${_input}" _hex HEX)
  string(LENGTH "${_hex}" _hex_length)
  math(EXPR _size "${_hex_length} / 2")
  # 16 bytes per line.
  string(REGEX REPLACE "(................................)" "\\1\n" _hex "${_hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
  string(APPEND _arrays "// ${_name}\nconst unsigned char kData${_index}[] = {\n${_bytes}0x00};\n\n")
  string(APPEND _table
         "      {\"${_name}\", std::string_view(reinterpret_cast<const char*>(kData${_index}), ${_size})},\n")
  math(EXPR _index "${_index} + 1")
endforeach()

if(_index EQUAL 0)
  set(_body "  return {};\n")
else()
  set(_body "  static const TEmbeddedResource kTable[] = {\n${_table}  };\n  return kTable;\n")
endif()

set(_content "// Generated from foundation/resources by cmake/EmbedResources.cmake; do not edit.
#include \"foundation/resources/embedded_resources.h\"

namespace {

${_arrays}}  // namespace

std::span<const TEmbeddedResource> EmbeddedResources() {
${_body}}
")

file(WRITE "${OUTPUT}" "${_content}")
