# A SheetLayout.json that is not what the art generator writes stops the
# build with the file and the entry at fault, and writes no header.
#   cmake -DGENERATOR=toolkit/SheetLayoutHeader.cmake -DLAYOUT=assets/SheetLayout.json
#         -DWORK=dir -P sheet_layout_header.cmake
file(READ "${LAYOUT}" good)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Each case: a name, the damage done to the good file, and what the error must say.
set(cases missing not_json text_number fraction no_field bad_name no_lines)
set(not_json_file "{\"sheets\": {")
string(JSON text_number_file SET "${good}" sheets sprite cells GullA x "\"left\"")
set(text_number_says "sheets.sprite.cells.GullA.x: is STRING, expected NUMBER")
string(JSON fraction_file SET "${good}" sheets card cells Card width 144.5)
set(fraction_says "sheets.card.cells.Card.width: 144.5 is no whole number")
string(JSON no_field_file REMOVE "${good}" sheets glyph cells Kana destY)
set(no_field_says "sheets.glyph.cells.Kana.destY: missing")
string(JSON bad_name_file SET "${good}" places Tackle-box "{\"x\": 0, \"y\": 0, \"width\": 1, \"height\": 1}")
set(bad_name_says "places: \"Tackle-box\" is no name for C\\+\\+")
string(JSON no_lines_file REMOVE "${good}" lines)
set(no_lines_says "lines.bottomY: missing")
set(missing_says "missing; run tools/make_art.py")
set(not_json_says "not JSON: .*Line 1, Column 13")

set(failures "")
foreach(case IN LISTS cases)
  set(json "${WORK}/${case}.json")
  set(header "${WORK}/${case}.h")
  if(DEFINED ${case}_file)
    file(WRITE "${json}" "${${case}_file}")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DJSON=${json} -DHEADER=${header} -P ${GENERATOR}
    RESULT_VARIABLE code ERROR_VARIABLE error)
  # CMake wraps its messages; the check reads them as one line.
  string(REGEX REPLACE "[ \n]+" " " error "${error}")
  string(REGEX REPLACE "[ \n]+" " " says "${json}: ${${case}_says}")
  if(code EQUAL 0)
    list(APPEND failures "${case}: the generator succeeded")
  elseif(NOT error MATCHES "${says}")
    list(APPEND failures "${case}: the error does not say \"${says}\": ${error}")
  endif()
  if(EXISTS "${header}")
    list(APPEND failures "${case}: a header was written")
  endif()
endforeach()

# The committed layout makes its header.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DJSON=${LAYOUT} -DHEADER=${WORK}/good.h -P ${GENERATOR}
  RESULT_VARIABLE code ERROR_VARIABLE error)
if(NOT code EQUAL 0)
  list(APPEND failures "the committed layout: ${error}")
endif()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
