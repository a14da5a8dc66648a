# Runs PROGRAM with ARGS (a ;-list) and checks its exit code and that its
# output contains TEXT. Used as: cmake -DPROGRAM=... -DARGS=... -DCODE=... -DTEXT=... -P expect_run.cmake
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "${CODE}")
  message(FATAL_ERROR "exit code ${code}, expected ${CODE}\n${out}${err}")
endif()
string(FIND "${out}${err}" "${TEXT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "output lacks '${TEXT}':\n${out}${err}")
endif()
