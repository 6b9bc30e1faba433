# Runs the viewer program once and compares its exit code:
#   cmake -DEMULATOR=wine -DPROGRAM=vortview.exe "-DARGS=a|b" -DEXPECT=n -P smoke_test.cmake
string(REPLACE "|" ";" _args "${ARGS}")
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${_args} RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc STREQUAL "${EXPECT}")
    message(FATAL_ERROR "vortview ${_args}: exit code ${rc}, expected ${EXPECT}")
endif()
