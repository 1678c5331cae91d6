# Runs the message file checker on one file and compares what it prints and
# its exit status with the expected output; the file's folder shows as <dir>.
#   -DSIM=... -DFILE=... -DEXPECTED=... [-DEMULATOR=... -DDRIVE=Z:]
# With DRIVE, SIM is a Windows program run by EMULATOR, as in run_scenario.cmake.
get_filename_component(dir "${FILE}" DIRECTORY)
set(file "${FILE}")
if(DEFINED DRIVE AND NOT DRIVE STREQUAL "")
  string(REPLACE "/" "\\" file "${DRIVE}${FILE}")
endif()
execute_process(COMMAND ${EMULATOR} "${SIM}" --check "${file}" OUTPUT_VARIABLE output
                RESULT_VARIABLE status)
if(DEFINED DRIVE AND NOT DRIVE STREQUAL "")
  string(REPLACE "\r\n" "\n" output "${output}")
  string(REPLACE "/" "\\" native "${DRIVE}${dir}")
  string(REPLACE "${native}\\" "<dir>/" output "${output}")
endif()
string(REPLACE "${dir}" "<dir>" output "${output}")
set(actual "${output}exit ${status}\n")
file(READ "${EXPECTED}" expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "output differs from ${EXPECTED}\n--- expected\n${expected}--- actual\n${actual}")
endif()
