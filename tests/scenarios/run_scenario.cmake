# Runs one scenario script in a fresh program folder and compares what the
# runner prints, and its exit status, with the expected output. The folder's
# path is printed as <folder>.
#   -DSIM=... -DSCRIPT=... -DEXPECTED=... -DFOLDER=... [-DMESSAGES=...] [-DCATCHLOG=...]
#   [-DEMULATOR=... -DDRIVE=Z:]
# With DRIVE, SIM is a Windows program that EMULATOR (Wine) runs, and that
# sees this machine's / as that drive. It is handed Windows paths; it ends its
# lines with CR LF, names files in reports with backslashes and the bite sound
# with slashes, so each of those counts as the folder.
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
if(DEFINED MESSAGES AND NOT MESSAGES STREQUAL "")
  file(COPY_FILE "${MESSAGES}" "${FOLDER}/qelpin.mes")
endif()
if(DEFINED CATCHLOG AND NOT CATCHLOG STREQUAL "")
  file(COPY_FILE "${CATCHLOG}" "${FOLDER}/qelpin.dat")
endif()
set(folder "${FOLDER}")
set(script "${SCRIPT}")
if(DEFINED DRIVE AND NOT DRIVE STREQUAL "")
  string(REPLACE "/" "\\" folder "${DRIVE}${FOLDER}")
  string(REPLACE "/" "\\" script "${DRIVE}${SCRIPT}")
endif()
execute_process(
  COMMAND ${EMULATOR} "${SIM}" --folder "${folder}" "${script}"
  WORKING_DIRECTORY "${FOLDER}"
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(DEFINED DRIVE AND NOT DRIVE STREQUAL "")
  foreach(stream output errors)
    string(REPLACE "\r\n" "\n" ${stream} "${${stream}}")
    string(REPLACE "${folder}\\" "<folder>/" ${stream} "${${stream}}")
    string(REPLACE "${DRIVE}${FOLDER}" "<folder>" ${stream} "${${stream}}")
  endforeach()
endif()
string(REPLACE "${FOLDER}" "<folder>" output "${output}")
string(REPLACE "${FOLDER}" "<folder>" errors "${errors}")
set(actual "${output}${errors}exit ${status}\n")
file(READ "${EXPECTED}" expected)
string(REPLACE "\r\n" "\n" expected "${expected}")
if(NOT actual STREQUAL expected)
  file(WRITE "${FOLDER}/actual.txt" "${actual}")
  message(FATAL_ERROR "output differs from ${EXPECTED}\n--- expected\n${expected}--- actual\n${actual}")
endif()
