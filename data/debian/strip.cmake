# Run by CPack on the files it is about to package: strips the programs and
# the sound module as Debian's dh_strip does, symbols and the compiler's notes
# alike. Debugging needs the build folder's unstripped copies.
file(GLOB_RECURSE candidates LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_DIRECTORY}/usr/games/*" "${CPACK_TEMPORARY_DIRECTORY}/usr/lib/*")
foreach(file ${candidates})
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")  # not ELF
    continue()
  endif()
  set(what --remove-section=.comment --remove-section=.note)
  if(file MATCHES "\\.so$")
    list(APPEND what --strip-unneeded)
  endif()
  execute_process(COMMAND "${CPACK_STRIP_COMMAND}" ${what} "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not strip ${file}")
  endif()
endforeach()
