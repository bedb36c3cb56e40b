# Every link is a use: a target (a unit of kv_unit or a program of kv_program) links a
# library only when one of its own files includes a header of that library. So the graph of
# links says what uses what and no more: a link that nothing includes fails the
# configuration (kv_check_links, at the end of the top CMakeLists.txt), on every build and
# in CI's clean one.
#
# The rule reads the #include lines of the target's own files, directly (what a header
# of another target includes is that target's use):
#  - a unit's own files are its sources and the headers it publishes (a header is the
#    unit's interface, whether or not the unit's sources include it);
#  - a program's are its sources and the headers of its own folder that they include,
#    followed from file to file (a suite's folder may hold the folders of other targets);
#  - a unit of the project is used when a file includes one of the headers it publishes,
#    as "folder/file.h" (or relative to the including file);
#  - a library from outside is used when a file includes a header named by its entry in
#    the table below (the <...> of the #include); a library missing from the table fails
#    the configuration until its headers are named there.
# A library linked for the main() it gives (GoogleTest's gtest_main) is used by a program.
# A header that a target needs through a library it links is no reason for this check to
# want that library linked directly: it reports only links that are not uses.

# The headers by which a file uses a library from outside: a regular expression over the
# name between < and > (anchored at both ends). MAIN: the library gives a program its main.
# Qt6::Widgets stands for Qt's core and GUI classes too, which come with it.
set(KV_OUTSIDE_LIBRARY_HEADERS
    "CURL::libcurl=curl/.*"
    "GTest::gmock=gmock/.*"
    "GTest::gtest=gtest/.*"
    "GTest::gtest_main=MAIN"
    "LibXml2::LibXml2=libxml/.*"
    "OpenSSL::Crypto=openssl/.*"
    "OpenSSL::SSL=openssl/(ssl|tls1|dtls1|ssl2|ssl3)\\.h"
    "PkgConfig::MARIADB=(mysql|mariadb/.*|errmsg|mysqld_error)\\.h"
    "PkgConfig::XLSXWRITER=xlsxwriter(\\.h|/.*)"
    "PkgConfig::XMLSEC1=xmlsec/.*"
    "Qt6::PrintSupport=(QtPrintSupport/.*|QPrint.*|QPrinter.*|QPageSetupDialog|QAbstractPrintDialog)"
    "Qt6::Widgets=(Qt[A-Za-z]*/.*|Q[A-Z][A-Za-z]*)"
    "SQLite::SQLite3=sqlite3\\.h"
    "Threads::Threads=(thread|mutex|shared_mutex|condition_variable|future|stop_token|pthread\\.h)"
    "benchmark::benchmark_main=benchmark/.*")

# The #include lines of `file`, as "<name>" or "\"name\"" (read once per configuration).
function(_kv_includes_of file out)
  get_property(_known GLOBAL PROPERTY KV_INCLUDES_READ_${file} SET)
  if(NOT _known)
    file(STRINGS ${file} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    set(_includes "")
    foreach(_line IN LISTS _lines)
      if(_line MATCHES "include[ \t]*([<\"][^>\"]+[>\"])")
        list(APPEND _includes "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY KV_INCLUDES_READ_${file} "${_includes}")
  endif()
  get_property(_includes GLOBAL PROPERTY KV_INCLUDES_READ_${file})
  set(${out} "${_includes}" PARENT_SCOPE)
endfunction()

# What the #include `include` (as _kv_includes_of gives it) of a file in folder `here`
# names: the name between the marks, the opening mark (< or "), and the path relative to
# the project root when the name stands beside the including file (else the name itself).
function(_kv_included here include name_out open_out path_out)
  string(LENGTH "${include}" _length)
  math(EXPR _length "${_length} - 2")
  string(SUBSTRING "${include}" 1 ${_length} _name)
  string(SUBSTRING "${include}" 0 1 _open)
  if(EXISTS ${here}/${_name})
    file(RELATIVE_PATH _path ${PROJECT_SOURCE_DIR} ${here}/${_name})
  else()
    set(_path ${_name})
  endif()
  set(${name_out} "${_name}" PARENT_SCOPE)
  set(${open_out} "${_open}" PARENT_SCOPE)
  set(${path_out} "${_path}" PARENT_SCOPE)
endfunction()

# The regular expression of an outside library's headers, or MAIN; empty when the table
# lacks it.
function(_kv_outside_headers library out)
  set(_found "")
  foreach(_entry IN LISTS KV_OUTSIDE_LIBRARY_HEADERS)
    string(FIND "${_entry}" "=" _at)
    string(SUBSTRING "${_entry}" 0 ${_at} _name)
    if(_name STREQUAL library)
      math(EXPR _at "${_at} + 1")
      string(SUBSTRING "${_entry}" ${_at} -1 _found)
    endif()
  endforeach()
  set(${out} "${_found}" PARENT_SCOPE)
endfunction()

# The libraries `target` links that none of its files includes, as lines of the report.
function(_kv_unused_links target out)
  get_property(_units GLOBAL PROPERTY KV_UNITS)
  get_property(_dir GLOBAL PROPERTY KV_DIR_OF_${target})
  get_property(_sources GLOBAL PROPERTY KV_SOURCES_OF_${target})
  get_property(_own GLOBAL PROPERTY KV_HEADERS_OF_${target})
  get_target_property(_type ${target} TYPE)
  _kv_links(${target} _all_links)
  set(_links "")
  foreach(_link IN LISTS _all_links)
    if(NOT _link MATCHES "^\\$<" AND NOT _link IN_LIST _links)
      list(APPEND _links ${_link})
    endif()
  endforeach()

  # What each linked library offers an #include: a unit its headers, an outside library
  # the pattern of its table entry.
  set(_report "")
  set(_unused "")
  foreach(_link IN LISTS _links)
    if(_link IN_LIST _units)
      list(APPEND _unused ${_link})
    else()
      _kv_outside_headers(${_link} _pattern)
      if(NOT _pattern)
        list(APPEND _report "${target} links ${_link}, which KV_OUTSIDE_LIBRARY_HEADERS lacks")
      elseif(_pattern STREQUAL "MAIN")
        if(NOT _type STREQUAL "EXECUTABLE")
          list(APPEND _unused ${_link})
        endif()
      else()
        string(MAKE_C_IDENTIFIER "${_link}" _id)
        set(_pattern_of_${_id} "^(${_pattern})$")
        list(APPEND _unused ${_link})
      endif()
    endif()
  endforeach()

  # The files read: the sources, a unit's headers, and a program's headers of its own
  # folder that they include.
  set(_pending ${_sources})
  if(NOT _type STREQUAL "EXECUTABLE")
    foreach(_header IN LISTS _own)
      list(APPEND _pending ${PROJECT_SOURCE_DIR}/${_header})
    endforeach()
  endif()
  set(_read "")
  while(_pending AND _unused)
    list(POP_FRONT _pending _file)
    if(_file IN_LIST _read)
      continue()
    endif()
    list(APPEND _read ${_file})
    _kv_includes_of(${_file} _includes)
    get_filename_component(_here ${_file} DIRECTORY)
    foreach(_include IN LISTS _includes)
      _kv_included(${_here} "${_include}" _name _open _path)
      if(_open STREQUAL "<")
        foreach(_link IN LISTS _unused)
          string(MAKE_C_IDENTIFIER "${_link}" _id)
          if(DEFINED _pattern_of_${_id} AND _name MATCHES "${_pattern_of_${_id}}")
            list(REMOVE_ITEM _unused ${_link})
          endif()
        endforeach()
        continue()
      endif()
      set(_of_a_link FALSE)
      foreach(_link IN LISTS _links)
        if(_link IN_LIST _units)
          get_property(_offered GLOBAL PROPERTY KV_HEADERS_OF_${_link})
          if(_path IN_LIST _offered)
            list(REMOVE_ITEM _unused ${_link})
            set(_of_a_link TRUE)
          endif()
        endif()
      endforeach()
      string(FIND "${_path}" "${_dir}/" _in_own_folder)
      if(NOT _of_a_link AND _type STREQUAL "EXECUTABLE" AND _in_own_folder EQUAL 0
         AND EXISTS ${PROJECT_SOURCE_DIR}/${_path})
        list(APPEND _pending ${PROJECT_SOURCE_DIR}/${_path})
      endif()
    endforeach()
  endwhile()

  foreach(_link IN LISTS _unused)
    list(APPEND _report "${target} links ${_link}, whose headers none of its files includes")
  endforeach()
  set(${out} "${_report}" PARENT_SCOPE)
endfunction()

# Fails the configuration for every link of a unit or program that is not a use (above).
function(kv_check_links)
  get_property(_units GLOBAL PROPERTY KV_UNITS)
  get_property(_programs GLOBAL PROPERTY KV_PROGRAMS)
  set(_report "")
  foreach(_target IN LISTS _units _programs)
    _kv_unused_links(${_target} _lines)
    list(APPEND _report ${_lines})
  endforeach()
  if(_report)
    list(JOIN _report "\n  " _text)
    message(FATAL_ERROR "Links that are not uses (link each library only where a file of "
                        "the target includes one of its headers; cmake/KvLinks.cmake):\n  "
                        "${_text}")
  endif()
endfunction()

# kv_forbid_include(<unit> <header> <why>): fails the configuration, naming the file and the
# chain of includes, when one of the unit's own files (its sources and the headers it
# publishes) includes <header> (relative to the project root), directly or through the
# project's own headers. So a unit that links a library may still be kept from one of its
# headers: the stages see the window's pages, never its whole view state.
function(kv_forbid_include target header why)
  get_property(_sources GLOBAL PROPERTY KV_SOURCES_OF_${target})
  get_property(_own GLOBAL PROPERTY KV_HEADERS_OF_${target})
  set(_queue ${_sources})
  foreach(_header IN LISTS _own)
    list(APPEND _queue ${PROJECT_SOURCE_DIR}/${_header})
  endforeach()
  # Breadth first over the project's headers, each read once; each file remembers the
  # chain that reached it, for the report.
  set(_seen ${_queue})
  foreach(_file IN LISTS _queue)
    file(RELATIVE_PATH _which ${PROJECT_SOURCE_DIR} ${_file})
    set(_chain_${_which} "${_which}")
  endforeach()
  set(_report "")
  while(_queue)
    list(POP_FRONT _queue _file)
    file(RELATIVE_PATH _which ${PROJECT_SOURCE_DIR} ${_file})
    _kv_includes_of(${_file} _includes)
    get_filename_component(_here ${_file} DIRECTORY)
    foreach(_include IN LISTS _includes)
      _kv_included(${_here} "${_include}" _name _open _path)
      if(_path STREQUAL header)
        list(APPEND _report "${_chain_${_which}} includes ${header}")
      elseif(EXISTS ${PROJECT_SOURCE_DIR}/${_path} AND NOT IS_DIRECTORY
                                                          ${PROJECT_SOURCE_DIR}/${_path})
        set(_next ${PROJECT_SOURCE_DIR}/${_path})
        if(NOT _next IN_LIST _seen)
          list(APPEND _seen ${_next})
          list(APPEND _queue ${_next})
          set(_chain_${_path} "${_chain_${_which}} -> ${_path}")
        endif()
      endif()
    endforeach()
  endwhile()
  if(_report)
    list(JOIN _report "\n  " _text)
    message(FATAL_ERROR "Includes that ${target} must not have (${why}):\n  ${_text}")
  endif()
endfunction()
