# Helpers shared by the layer CMake files.
#
# Each layer is one static library built from every .cpp below its folder,
# so adding a source file needs no CMake edit.

set(KV_WARNINGS -Wall -Wextra -Wno-unused-parameter)

function(kv_add_layer_library name dir)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  # Qt front end sources live in app/ui and build into their own target.
  list(FILTER _sources EXCLUDE REGEX "/app/ui/")
  if(_sources)
    add_library(${name} STATIC ${_sources})
  else()
    add_library(${name} INTERFACE)
  endif()
  get_target_property(_type ${name} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${KV_WARNINGS})
  endif()
endfunction()

# kv_link(target lib...) links PUBLIC or INTERFACE depending on the target kind.
function(kv_link name)
  get_target_property(_type ${name} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()
