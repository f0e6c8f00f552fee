# Runs vellmor --headless on a script in the data folder and checks that it
# ends well: exit code 0 and the title banner, then an empty line, last.
execute_process(COMMAND ${VELLMOR} --headless --seed 1 --script ${SCRIPT}
                WORKING_DIRECTORY ${DATA} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "vellmor ended with ${code}: ${err}")
endif()
string(REPLACE "." "\\." version "${VERSION}")
string(REGEX MATCH "Vellmor v${version}[^\n]*\n\n$" ending "${out}")
if(NOT ending)
  message(FATAL_ERROR "the closing banner is not the last output")
endif()
