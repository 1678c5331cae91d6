# The runner's command line: a script named "-", or none, is read from
# standard input, as the README says; --check takes exactly one file, and
# anything more or less, like an option it does not know, is a usage error
# with status 2 and the usage on standard error.
#   -DSIM=... -DFOLDER=... -DMESSAGES=... [-DEMULATOR=... -DDRIVE=Z:]
set(failures "")
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
file(COPY_FILE "${MESSAGES}" "${FOLDER}/qelpin.mes")
set(script "${FOLDER}/script.sim")
file(WRITE "${script}" "seed 1\ndraws 0.5\ntick\nprint state\n")
set(folder "${FOLDER}")
set(messages "${FOLDER}/qelpin.mes")
set(given "${script}")
if(DEFINED DRIVE AND NOT DRIVE STREQUAL "")
  string(REPLACE "/" "\\" folder "${DRIVE}${FOLDER}")
  string(REPLACE "/" "\\" messages "${DRIVE}${FOLDER}/qelpin.mes")
  string(REPLACE "/" "\\" given "${DRIVE}${script}")
endif()
set(state "state shown=Idle next=Bored delay=100 anim=1 fight=0 tension=0 bored=0 fish=0 top=32,0 bottom=24 swing=0 line=32,0,24,152\n")

# Runs the runner with the arguments after `name`, the script on its standard
# input, and holds what it printed and its status to what is expected.
function(expect name status output errors_start)
  execute_process(COMMAND ${EMULATOR} "${SIM}" ${ARGN}
    INPUT_FILE "${script}" WORKING_DIRECTORY "${FOLDER}"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE got)
  string(REPLACE "\r\n" "\n" out "${out}")
  string(REPLACE "\r\n" "\n" err "${err}")
  string(FIND "${err}" "${errors_start}" at)
  if(NOT got STREQUAL "${status}" OR NOT out STREQUAL "${output}" OR NOT at EQUAL 0)
    set(failures "${failures}--- ${name}: exit ${got}, not ${status}\n--- output\n${out}--- errors\n${err}\n" PARENT_SCOPE)
  endif()
endfunction()

expect("the script from standard input, named -" 0 "${state}" "" --folder "${folder}" -)
expect("the script from standard input, none named" 0 "${state}" "" --folder "${folder}")
expect("a script file" 0 "${state}" "" --folder "${folder}" "${given}")
expect("--check and one more word" 2 "" "usage: pelorin-sim" --check "${messages}" extra)
expect("--check without its file" 2 "" "usage: pelorin-sim" --check)
expect("--folder without its folder" 2 "" "usage: pelorin-sim" --folder)
expect("an option it does not know" 2 "" "usage: pelorin-sim" --bogus)

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
