# Writes the bytes of the pictures as C++ arrays, for PictureFiles.h, so that
# the program carries its PNG files inside itself on every platform.
#
#   cmake -DFILES=a.png|b.png -DOUTPUT=PictureBytes.cpp -P EmbedPictures.cmake
#
# The files are listed with | between them, which no command line splits.
string(REPLACE "|" ";" files "${FILES}")
set(arrays "")
set(table "")
set(index 0)
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  if(size EQUAL 0)
    message(FATAL_ERROR "${file} is empty")
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "// ${name}\nconst unsigned char kFile${index}[] = {\n    ${bytes}\n};\n\n")
  string(APPEND table "    {\"${name}\", {kFile${index}, ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUTPUT}.new"
  "// Written by front/pictures/EmbedPictures.cmake from the pictures compiled in.\n"
  "#include \"front/pictures/PictureFiles.h\"\n\n"
  "namespace pelorin {\n\n"
  "namespace {\n\n"
  "${arrays}"
  "const PictureFile kFiles[] = {\n${table}};\n\n"
  "}  // namespace\n\n"
  "std::span<const PictureFile> pictureFiles() { return kFiles; }\n\n"
  "}  // namespace pelorin\n")
# Only a change rebuilds what depends on it.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
