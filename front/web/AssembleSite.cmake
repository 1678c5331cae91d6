# Copies the page's files into SITE beside the game that the link wrote there,
# then writes the service worker from sw.js.in: the list of every file of the
# site and a version made from their contents, so that a changed file brings
# a new cache and an unchanged site keeps its own.
#   cmake -DSITE=folder -DFILES="a|b|..." -P AssembleSite.cmake
string(REPLACE "|" ";" files "${FILES}")
file(MAKE_DIRECTORY ${SITE})
foreach(file ${files})
  file(COPY ${file} DESTINATION ${SITE})
endforeach()

file(GLOB names RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names sw.js)
list(SORT names)
set(listed "\"./\"")
set(fingerprints "")
foreach(name ${names})
  if(IS_DIRECTORY ${SITE}/${name})
    continue()
  endif()
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND fingerprints "${name} ${hash}\n")
  string(APPEND listed ",\n  \"./${name}\"")
endforeach()
string(SHA256 version "${fingerprints}")
string(SUBSTRING ${version} 0 16 VERSION)
set(FILES_LIST "${listed}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/sw.js.in ${SITE}/sw.js @ONLY)
