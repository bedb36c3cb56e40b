# Configures the link check's small tree for one case (cmake -P, from tests/build):
#   -DCASE=<case> -DEXPECTED=<text> -DTREE=<source folder> -DBUILD=<build folder>
#   -DGENERATOR=<generator> -DKV_CMAKE_DIR=<the project's cmake folder>
# Without EXPECTED the configuration must succeed; with it, it must fail and its output
# hold EXPECTED.
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${TREE} -B ${BUILD} -G ${GENERATOR} -DCASE=${CASE}
          -DKV_CMAKE_DIR=${KV_CMAKE_DIR}
  RESULT_VARIABLE _result
  OUTPUT_VARIABLE _output
  ERROR_VARIABLE _output)
# The report's lines are wrapped by CMake's message(): compare them unwrapped.
string(REGEX REPLACE "[ \n]+" " " _flat "${_output}")
if(NOT EXPECTED)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "Case ${CASE}: the configuration failed:\n${_output}")
  endif()
elseif(_result EQUAL 0)
  message(FATAL_ERROR "Case ${CASE}: the configuration succeeded; expected \"${EXPECTED}\"")
else()
  string(FIND "${_flat}" "${EXPECTED}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "Case ${CASE}: the failure does not say \"${EXPECTED}\":\n${_output}")
  endif()
endif()
