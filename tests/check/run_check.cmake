# Runs the message file checker on one file and compares what it prints and
# its exit status with the expected output; the file's folder shows as <dir>.
#   -DSIM=... -DFILE=... -DEXPECTED=...
get_filename_component(dir "${FILE}" DIRECTORY)
execute_process(COMMAND "${SIM}" --check "${FILE}" OUTPUT_VARIABLE output RESULT_VARIABLE status)
string(REPLACE "${dir}" "<dir>" output "${output}")
set(actual "${output}exit ${status}\n")
file(READ "${EXPECTED}" expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "output differs from ${EXPECTED}\n--- expected\n${expected}--- actual\n${actual}")
endif()
