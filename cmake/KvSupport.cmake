# Helpers shared by the CMake files: the layers as targets, and the checks that keep them.
#
# Every unit folder (foundation/util, esocial/core, app/builders, ...) is one target made by
# kv_unit(), with its source files listed by name. A unit links only units made before it
# (the order of add_subdirectory is the layer order), and it sees only the headers of its
# own folder and of the units it links: each unit publishes its headers through an include
# folder of its own in the build tree (build/kv_include/<target>/<folder>/<file>.h, links to
# the sources), and the project root is on no include path. So an include of a layer above
# fails to compile, and a link upwards or a cycle fails the configuration. A link is also a
# use: one that none of the target's files includes fails the configuration as well
# (cmake/KvLinks.cmake).
#
#   kv_unit(<target> DIR <folder> [SOURCES <file>...] [LINK <target>...] [HEADERS <file>...])
#     DIR      the folder, relative to the project root
#     SOURCES  the .cpp files of the folder, relative to it (none: a header-only unit)
#     LINK     units below, and third-party libraries
#     HEADERS  the headers to publish, when a folder is shared by several targets
#              (default: every .h of the folder itself, not of its subfolders)
#   kv_program(<target> DIR <folder> SOURCES <file>... [LINK <target>...])
#     an executable (tool, test suite, benchmark); it sees the headers of its own folder
#     and its subfolders. In a sanitizer build it carries the sanitizers' options
#     (cmake/sanitizer_defaults.cpp).
#   kv_precompile_headers(<target> <header>...)
#     with KV_PRECOMPILED_HEADERS, the headers most of the target's files include, parsed
#     once for the target instead of once per file (see below).
#
# Every .cpp of the source tree must be listed in some target: kv_check_sources() fails the
# configuration for one that is not, so a new file is never silently left out of the build.

# Warnings for our code (libraries, programs, tests and benchmarks); errors with
# KV_WARNINGS_AS_ERRORS, which the project's scripts and CI turn on. GCC 12's optimiser
# raises false alarms inside the standard library's inlined code: -Wrestrict in std::string's
# copies, and, in the builds optimised at -O3 or -Os, -Wmaybe-uninitialized in a std::variant holding
# a std::string; with GCC 12 those stay warnings.
set(KV_WARNINGS -Wall -Wextra -Wshadow -Wpedantic -Wno-unused-parameter)
if(KV_WARNINGS_AS_ERRORS)
  list(APPEND KV_WARNINGS -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND KV_WARNINGS -Wno-error=restrict
         $<$<CONFIG:Release,MinSizeRel>:-Wno-error=maybe-uninitialized>)
  endif()
endif()

# Publishes the headers of `dir` under the include folder of `name`: those given, else
# every .h of the folder (with `glob` GLOB_RECURSE, also of its subfolders).
function(_kv_publish_headers name dir root glob)
  set(_headers ${ARGN})
  if(NOT _headers)
    file(${glob} _headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/${dir}
         ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  endif()
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${dir})
  set(_published "")
  foreach(_header IN LISTS _headers)
    get_filename_component(_folder ${root}/${dir}/${_header} DIRECTORY)
    file(MAKE_DIRECTORY ${_folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir}/${_header} ${root}/${dir}/${_header} SYMBOLIC)
    list(APPEND _published ${dir}/${_header})
  endforeach()
  set(_kv_published ${_published} PARENT_SCOPE)
endfunction()

# Links `name` to `libraries`, refusing a unit that does not exist yet (a layer above).
function(_kv_link_downwards name scope)
  foreach(_library IN LISTS ARGN)
    if(NOT TARGET ${_library})
      message(FATAL_ERROR "${name} links ${_library}, which is not defined before it: a unit "
                          "links only units below it (see the order in CMakeLists.txt)")
    endif()
  endforeach()
  target_link_libraries(${name} ${scope} ${ARGN})
endfunction()

function(_kv_record_sources dir)
  set(_absolute "")
  foreach(_source IN LISTS ARGN)
    list(APPEND _absolute ${PROJECT_SOURCE_DIR}/${dir}/${_source})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KV_LISTED_SOURCES ${_absolute})
  set(_kv_absolute_sources ${_absolute} PARENT_SCOPE)
endfunction()

# What the link check (cmake/KvLinks.cmake) reads of a target: its folder, its sources and
# the headers it publishes (relative to the project root, as an #include names them).
function(_kv_record_files name dir sources published)
  set_property(GLOBAL PROPERTY KV_DIR_OF_${name} ${dir})
  set_property(GLOBAL PROPERTY KV_SOURCES_OF_${name} ${sources})
  set_property(GLOBAL PROPERTY KV_HEADERS_OF_${name} ${published})
endfunction()

function(kv_unit name)
  cmake_parse_arguments(PARSE_ARGV 1 KV "" "DIR" "SOURCES;LINK;HEADERS")
  set(_root ${PROJECT_BINARY_DIR}/kv_include/${name})
  _kv_publish_headers(${name} ${KV_DIR} ${_root} GLOB ${KV_HEADERS})
  _kv_record_sources(${KV_DIR} ${KV_SOURCES})
  _kv_record_files(${name} ${KV_DIR} "${_kv_absolute_sources}" "${_kv_published}")
  if(KV_SOURCES)
    add_library(${name} STATIC ${_kv_absolute_sources})
    target_include_directories(${name} PUBLIC ${_root})
    target_compile_options(${name} PRIVATE ${KV_WARNINGS})
    _kv_link_downwards(${name} PUBLIC ${KV_LINK})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${_root})
    _kv_link_downwards(${name} INTERFACE ${KV_LINK})
  endif()
  set_property(GLOBAL APPEND PROPERTY KV_UNITS ${name})
endfunction()

function(kv_program name)
  cmake_parse_arguments(PARSE_ARGV 1 KV "" "DIR" "SOURCES;LINK")
  set(_root ${PROJECT_BINARY_DIR}/kv_include/${name})
  _kv_publish_headers(${name} ${KV_DIR} ${_root} GLOB_RECURSE)
  _kv_record_sources(${KV_DIR} ${KV_SOURCES})
  _kv_record_files(${name} ${KV_DIR} "${_kv_absolute_sources}" "${_kv_published}")
  add_executable(${name} ${_kv_absolute_sources})
  target_include_directories(${name} PRIVATE ${_root})
  target_compile_options(${name} PRIVATE ${KV_WARNINGS})
  _kv_link_downwards(${name} PRIVATE ${KV_LINK})
  if(KV_SANITIZE)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
    # Three C functions: the target's precompiled headers would only slow it down.
    set_property(SOURCE ${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.cpp
                 TARGET_DIRECTORY ${name} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
  endif()
  set_property(GLOBAL APPEND PROPERTY KV_PROGRAMS ${name})
endfunction()

# Precompiled headers (KV_PRECOMPILED_HEADERS, CI's build). Most of the build's time goes
# into reading headers, not into the files' own code: the event classes (a file that
# includes esocial/events/eventos.h spends some five seconds there), GoogleTest, Qt. A
# target that precompiles reads them once. Each target has its own, made with its own
# flags and include folders, so it names only headers the target may include: a project
# header as [["folder/file.h"]] (found through the target's include folders, so a layer
# above stays out of reach), a library's as <file>. The standard library's common headers
# come with every one. The files are still compiled with their own includes in a build
# without them (the developers' build), which is where a missing include shows.
set(KV_PCH_STANDARD <algorithm> <filesystem> <functional> <map> <memory> <optional> <set>
    <string> <string_view> <vector>)
# The Qt Widgets headers the window's files use most (for the targets that link Qt6::Widgets).
set(KV_PCH_QT_WIDGETS <QApplication> <QCheckBox> <QComboBox> <QGridLayout> <QGroupBox>
    <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit> <QPlainTextEdit> <QPushButton>
    <QTabWidget> <QTableWidget> <QTreeWidget> <QVBoxLayout> <QWidget>)
function(kv_precompile_headers target)
  if(KV_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${KV_PCH_STANDARD} ${ARGN})
  endif()
endfunction()

# What `target` links itself, publicly or not.
function(_kv_links target out)
  get_target_property(_links ${target} INTERFACE_LINK_LIBRARIES)
  get_target_property(_type ${target} TYPE)
  if(NOT _type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(_private ${target} LINK_LIBRARIES)
    list(APPEND _links ${_private})
  endif()
  list(FILTER _links EXCLUDE REGEX "-NOTFOUND$")
  set(${out} ${_links} PARENT_SCOPE)
endfunction()

# Fails when a unit links a unit made after it: a link added by hand with
# target_link_libraries gets the same check as kv_unit's LINK.
function(kv_check_layers)
  get_property(_units GLOBAL PROPERTY KV_UNITS)
  set(_below "")
  foreach(_unit IN LISTS _units)
    _kv_links(${_unit} _links)
    foreach(_link IN LISTS _links)
      if(_link IN_LIST _units AND NOT _link IN_LIST _below)
        message(FATAL_ERROR "${_unit} links ${_link}, a unit above it or itself: layers link "
                            "only downwards")
      endif()
    endforeach()
    list(APPEND _below ${_unit})
  endforeach()
endfunction()

# Fails for a .cpp of the FOLDERS that no target lists, except those below SKIP
# (folders not built in this configuration).
#   kv_check_sources(FOLDERS <folder>... [SKIP <folder>...])
function(kv_check_sources)
  cmake_parse_arguments(PARSE_ARGV 0 KV "" "" "FOLDERS;SKIP")
  get_property(_listed GLOBAL PROPERTY KV_LISTED_SOURCES)
  set(_missing "")
  foreach(_folder IN LISTS KV_FOLDERS)
    file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${_folder}/*.cpp)
    foreach(_source IN LISTS _found)
      file(RELATIVE_PATH _relative ${PROJECT_SOURCE_DIR} ${_source})
      set(_skip FALSE)
      foreach(_skipped IN LISTS KV_SKIP)
        if(_relative MATCHES "^${_skipped}/")
          set(_skip TRUE)
        endif()
      endforeach()
      if(NOT _skip AND NOT _source IN_LIST _listed)
        list(APPEND _missing ${_relative})
      endif()
    endforeach()
  endforeach()
  if(_missing)
    list(JOIN _missing "\n  " _text)
    message(FATAL_ERROR "Source files in no target (add each to the SOURCES of the "
                        "CMakeLists.txt of its folder):\n  ${_text}")
  endif()
endfunction()
