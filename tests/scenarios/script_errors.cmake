# Script lines the runner cannot read. What ran before such a line stays
# printed; the line is reported on standard error as script:<n>: <what is
# wrong>, counting blank and comment lines; nothing after it runs, and the
# run ends with status 2. Each case is a script, what it prints to standard
# output, and its one line on standard error.
#   -DSIM=... -DFOLDER=... -DMESSAGES=... [-DEMULATOR=... -DDRIVE=Z:]
# With DRIVE, SIM is a Windows program run by EMULATOR, as in run_scenario.cmake.
set(failures "")
set(number 0)

function(script_error script expected_output expected_errors)
  math(EXPR n "${number} + 1")
  set(number ${n} PARENT_SCOPE)
  set(folder "${FOLDER}/case${n}")
  file(REMOVE_RECURSE "${folder}")
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${MESSAGES}" "${folder}/qelpin.mes")
  file(WRITE "${folder}/script.sim" "${script}")
  set(given "${folder}")
  if(DEFINED DRIVE AND NOT DRIVE STREQUAL "")
    string(REPLACE "/" "\\" given "${DRIVE}${folder}")
  endif()
  execute_process(
    COMMAND ${EMULATOR} "${SIM}" --folder "${given}" "${given}/script.sim"
    WORKING_DIRECTORY "${folder}"
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(DEFINED DRIVE AND NOT DRIVE STREQUAL "")
    string(REPLACE "\r\n" "\n" output "${output}")
    string(REPLACE "\r\n" "\n" errors "${errors}")
  endif()
  if(NOT output STREQUAL expected_output OR NOT errors STREQUAL "${expected_errors}\n"
     OR NOT status STREQUAL "2")
    set(failures "${failures}--- case ${n}:\n${script}--- expected\n${expected_output}${expected_errors}\nexit 2\n--- actual\n${output}${errors}exit ${status}\n" PARENT_SCOPE)
  endif()
endfunction()

script_error([[
# The clock takes a real date and time, local: there is no 30 February.
clock 2026-02-30 10:00:00
print state
]] "" "script:2: expected clock YYYY-MM-DD HH:MM:SS")

script_error([[
# Ticks are counted forward only.
seed 1
tick 2
tick -2
print state
]] "" "script:4: a count cannot be negative")

script_error([[
# A count is a whole number.
seed 1
tick two
print state
]] "" "script:3: 'two' is not a whole number")

script_error([[
# Virtual time runs forward only.
seed 1
run -100
print state
]] "" "script:3: time cannot run backwards")

script_error([[
# A draw must lie in [0, 1): 1.0 is refused.
seed 1
draws 0.25 1.0
tick
print state
]] "" "script:3: '1.0' is not a draw from 0 up to 1")

script_error([[
# The generator is seeded once, at the start; a later seed is a script error.
start
seed 3
print state
]] "" "script:3: seed must come before the start")

script_error([[
# A click needs both coordinates.
seed 1
click 100
print state
]] "" "script:3: wrong number of words for 'click'")

script_error([[
# Only what the runner knows how to print.
seed 1
print everything
]] "" "script:3: cannot print 'everything'")

script_error([[
# What ran before a line the runner cannot read stays printed; nothing after it runs.
seed 1
draws 0.5
tick

print state
jump 3
print state
]] "state shown=Idle next=Bored delay=100 anim=1 fight=0 tension=0 bored=0 fish=0 top=32,0 bottom=24 swing=0 line=32,0,24,152\n"
   "script:7: unknown command 'jump'")

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
