# Writes the C++ header of the sheets' layout from the SheetLayout.json that
# tools/make_art.py puts beside the pictures:
#
#   cmake -DJSON=assets/SheetLayout.json -DHEADER=out/toolkit/SheetLayout.h -P SheetLayoutHeader.cmake
#
# Plain CMake, so that a build (a cross build for Windows too) needs no Python.
# A file that is not what the art generator writes stops the build with the
# file and the entry at fault.
cmake_minimum_required(VERSION 3.22)

if(NOT DEFINED JSON OR NOT DEFINED HEADER)
  message(FATAL_ERROR "usage: cmake -DJSON=SheetLayout.json -DHEADER=SheetLayout.h -P SheetLayoutHeader.cmake")
endif()
if(NOT EXISTS "${JSON}")
  message(FATAL_ERROR "${JSON}: missing; run tools/make_art.py to write it beside the pictures")
endif()
file(READ "${JSON}" layout)
string(JSON ignored ERROR_VARIABLE error TYPE "${layout}")
if(error)
  message(FATAL_ERROR "${JSON}: not JSON: ${error}")
endif()

function(fail where why)
  string(REPLACE ";" "." where "${where}")
  message(FATAL_ERROR "${JSON}: ${where}: ${why}")
endfunction()

# The value at the path of keys, which must be of the given JSON type.
function(json_get out type)
  string(JSON kind ERROR_VARIABLE error TYPE "${layout}" ${ARGN})
  if(error MATCHES "not found")
    fail("${ARGN}" "missing")
  elseif(error)
    fail("${ARGN}" "${error}")
  endif()
  if(NOT kind STREQUAL type)
    fail("${ARGN}" "is ${kind}, expected ${type}")
  endif()
  string(JSON value GET "${layout}" ${ARGN})
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(json_int out)
  json_get(value NUMBER ${ARGN})
  if(NOT value MATCHES "^-?[0-9]+$")
    fail("${ARGN}" "${value} is no whole number")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The keys of an object, each a name that C++ can take.
function(json_keys out pattern)
  json_get(ignored OBJECT ${ARGN})
  string(JSON count LENGTH "${layout}" ${ARGN})
  set(keys "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON key MEMBER "${layout}" ${ARGN} ${i})
      if(NOT key MATCHES "${pattern}")
        fail("${ARGN}" "\"${key}\" is no name for C++")
      endif()
      list(APPEND keys "${key}")
    endforeach()
  endif()
  set(${out} "${keys}" PARENT_SCOPE)
endfunction()

# "x, y, ..." of the named whole numbers of one entry.
function(json_ints out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "AT;FIELDS")
  set(values "")
  foreach(field IN LISTS arg_FIELDS)
    json_int(value ${arg_AT} ${field})
    list(APPEND values "${value}")
  endforeach()
  list(JOIN values ", " joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

set(cell_name "^[A-Z][A-Za-z0-9]*$")
set(body "")
macro(emit line)
  string(APPEND body "${line}\n")
endmacro()

json_keys(sheets "^[a-z][a-z0-9_]*$" sheets)
foreach(sheet IN LISTS sheets)
  emit("")
  emit("namespace ${sheet} {")
  json_int(width sheets ${sheet} width)
  json_int(height sheets ${sheet} height)
  emit("inline constexpr int kWidth = ${width};")
  emit("inline constexpr int kHeight = ${height};")
  json_keys(cells "${cell_name}" sheets ${sheet} cells)
  foreach(cell IN LISTS cells)
    set(at sheets ${sheet} cells ${cell})
    json_ints(rect AT ${at} FIELDS x y width height destX destY)
    string(JSON columns ERROR_VARIABLE no_grid GET "${layout}" ${at} columns)
    if(no_grid)
      emit("inline constexpr SheetRect k${cell}{${rect}};")
    else()
      json_ints(grid AT ${at} FIELDS columns rows)
      emit("inline constexpr SheetGrid k${cell}{{${rect}}, ${grid}};")
    endif()
    string(JSON first_code ERROR_VARIABLE no_code GET "${layout}" ${at} firstCode)
    if(NOT no_code)
      json_int(first_code ${at} firstCode)
      emit("inline constexpr int k${cell}FirstCode = ${first_code};")
    endif()
  endforeach()
  json_keys(regions "${cell_name}" sheets ${sheet} regions)
  foreach(region IN LISTS regions)
    json_ints(rect AT sheets ${sheet} regions ${region} FIELDS x y width height)
    emit("inline constexpr PixelRect k${region}{${rect}};")
  endforeach()
  emit("}  // namespace ${sheet}")
endforeach()

emit("")
emit("// What every scene keeps in the same place of the window.")
emit("namespace place {")
json_keys(places "${cell_name}" places)
foreach(place IN LISTS places)
  json_ints(rect AT places ${place} FIELDS x y width height)
  emit("inline constexpr PixelRect k${place}{${rect}};")
endforeach()
emit("}  // namespace place")

emit("")
emit("namespace line {")
json_int(bottom_y lines bottomY)
emit("inline constexpr int kBottomY = ${bottom_y};")
json_keys(scenes "${cell_name}" lines scenes)
foreach(scene IN LISTS scenes)
  json_ints(anchors AT lines scenes ${scene} FIELDS topX topY bottomX)
  emit("inline constexpr SceneLine k${scene}{${anchors}};")
endforeach()
emit("}  // namespace line")

file(RELATIVE_PATH source "${CMAKE_CURRENT_LIST_DIR}/.." "${JSON}")
if(source MATCHES "^\\.\\./")
  set(source "${JSON}")
endif()
set(header "// Written from ${source} by toolkit/SheetLayoutHeader.cmake at build time.
// The numbers come from tools/art/sheet_layout.py: change them there and run
// tools/make_art.py.
#pragma once

#include \"toolkit/SheetGeometry.h\"

namespace pelorin::sheet_layout {
${body}
}  // namespace pelorin::sheet_layout
")

# Written only when it changes, so that a new run rebuilds nothing else.
if(EXISTS "${HEADER}")
  file(READ "${HEADER}" old)
  if(old STREQUAL header)
    return()
  endif()
endif()
file(WRITE "${HEADER}" "${header}")
