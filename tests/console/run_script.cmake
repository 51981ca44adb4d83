# Runs one console script (SCRIPT) through the console of BIN and compares the
# answers with SCRIPT's .expected file, line by line.
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
execute_process(COMMAND ${BIN} console INPUT_FILE ${SCRIPT} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc)
file(READ ${dir}/${name}.expected expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "console answers differ for ${name}\n--- got:\n${out}\n--- expected:\n${expected}\n--- stderr:\n${err}")
endif()
if(EXISTS ${dir}/${name}.status)
  file(READ ${dir}/${name}.status want)
  string(STRIP "${want}" want)
else()
  set(want 0)
endif()
if(NOT rc STREQUAL want)
  message(FATAL_ERROR "console exit status ${rc}, expected ${want}\n${err}")
endif()
