# The one-definition check: every program holds at most one class of each name.
#
# Two classes of one name in one program are the same class to the linker: it keeps one copy
# of their inline members (destructors, say) for both, and the other class's objects run it.
# Neither the compiler nor an ordinary link sees it; GCC's link-time optimiser does, as the
# -Wodr warning. With KV_CHECK_ODR (CI), every object also carries GCC's intermediate code
# (-flto -ffat-lto-objects; the ordinary links, -fno-lto, still use the machine code beside
# it), and target kv_odr_check, part of the build, merges each program's intermediate code
# once more in a relocatable link (-r), which reads every type of the program and generates
# no code, with -Werror=odr.
#
#   kv_enable_odr_check()    before the first target: the compile options
#   kv_add_odr_check()       after the last program: the check of every kv_program

function(kv_enable_odr_check)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "KV_CHECK_ODR needs GCC (its link-time optimiser reports -Wodr)")
  endif()
  add_compile_options(-flto -ffat-lto-objects)
  # GCC optimises at link time whenever the objects carry intermediate code; the
  # ordinary links take the machine code as it is.
  add_link_options(-fno-lto)
endfunction()

# The units `target` links, directly or through other units, that are static libraries.
function(_kv_static_units target out)
  get_property(_units GLOBAL PROPERTY KV_UNITS)
  set(_seen "")
  set(_pending ${target})
  set(_static "")
  while(_pending)
    list(POP_FRONT _pending _current)
    _kv_links(${_current} _links)
    foreach(_link IN LISTS _links)
      if(_link IN_LIST _units AND NOT _link IN_LIST _seen)
        list(APPEND _seen ${_link})
        list(APPEND _pending ${_link})
        get_target_property(_link_type ${_link} TYPE)
        if(_link_type STREQUAL "STATIC_LIBRARY")
          list(APPEND _static ${_link})
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} ${_static} PARENT_SCOPE)
endfunction()

function(kv_add_odr_check)
  get_property(_programs GLOBAL PROPERTY KV_PROGRAMS)
  set(_dir ${PROJECT_BINARY_DIR}/odr)
  file(MAKE_DIRECTORY ${_dir})
  set(_stamps "")
  foreach(_program IN LISTS _programs)
    _kv_static_units(${_program} _units)
    set(_archives "")
    foreach(_unit IN LISTS _units)
      list(APPEND _archives $<TARGET_FILE:${_unit}>)
    endforeach()
    # The archives are read as the program's link reads them: only the members it uses. A
    # precompiled header is listed among the objects (GCC's .gch) but is none.
    set(_objects "$<FILTER:$<TARGET_OBJECTS:${_program}>,EXCLUDE,\\.gch$>")
    add_custom_command(OUTPUT ${_dir}/${_program}.checked
      COMMAND ${CMAKE_CXX_COMPILER} -flto -Werror=odr -r -nostdlib -o ${_dir}/${_program}.o
              ${_objects} -Wl,--start-group ${_archives} -Wl,--end-group
      COMMAND ${CMAKE_COMMAND} -E rm -f ${_dir}/${_program}.o
      COMMAND ${CMAKE_COMMAND} -E touch ${_dir}/${_program}.checked
      DEPENDS ${_program}
      COMMENT "One definition per class name in ${_program}"
      COMMAND_EXPAND_LISTS VERBATIM)
    list(APPEND _stamps ${_dir}/${_program}.checked)
  endforeach()
  add_custom_target(kv_odr_check ALL DEPENDS ${_stamps})
endfunction()
