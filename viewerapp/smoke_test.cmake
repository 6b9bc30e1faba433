# Runs the viewer program once and compares its exit code, and its standard output when OUTPUT
# (a regular expression for the whole output) is given:
#   cmake -DEMULATOR=wine -DPROGRAM=vortview.exe "-DARGS=a|b" -DEXPECT=n [-DOUTPUT=re] -P smoke_test.cmake
string(REPLACE "|" ";" _args "${ARGS}")
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${_args} RESULT_VARIABLE rc OUTPUT_VARIABLE out TIMEOUT 60)
if(NOT rc STREQUAL "${EXPECT}")
    message(FATAL_ERROR "vortview ${_args}: exit code ${rc}, expected ${EXPECT}; output: ${out}")
endif()
if(DEFINED OUTPUT AND NOT out MATCHES "^${OUTPUT}\r?\n$")
    message(FATAL_ERROR "vortview ${_args}: printed \"${out}\", expected \"${OUTPUT}\"")
endif()
