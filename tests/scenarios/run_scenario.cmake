# Runs one scenario script in a fresh program folder and compares what the
# runner prints, and its exit status, with the expected output. The folder's
# path is printed as <folder>.
#   -DSIM=... -DSCRIPT=... -DEXPECTED=... -DFOLDER=... [-DMESSAGES=...] [-DCATCHLOG=...]
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
if(DEFINED MESSAGES AND NOT MESSAGES STREQUAL "")
  file(COPY_FILE "${MESSAGES}" "${FOLDER}/qelpin.mes")
endif()
if(DEFINED CATCHLOG AND NOT CATCHLOG STREQUAL "")
  file(COPY_FILE "${CATCHLOG}" "${FOLDER}/qelpin.dat")
endif()
execute_process(
  COMMAND "${SIM}" --folder "${FOLDER}" "${SCRIPT}"
  WORKING_DIRECTORY "${FOLDER}"
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
string(REPLACE "${FOLDER}" "<folder>" output "${output}")
string(REPLACE "${FOLDER}" "<folder>" errors "${errors}")
set(actual "${output}${errors}exit ${status}\n")
file(READ "${EXPECTED}" expected)
string(REPLACE "\r\n" "\n" expected "${expected}")
if(NOT actual STREQUAL expected)
  file(WRITE "${FOLDER}/actual.txt" "${actual}")
  message(FATAL_ERROR "output differs from ${EXPECTED}\n--- expected\n${expected}--- actual\n${actual}")
endif()
