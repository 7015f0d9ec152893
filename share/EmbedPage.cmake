# Writes PageFiles.cpp (OUT) from the page's files in DIR: each file as a byte array, so that the
# program serves its page from memory and needs no file beside it.
# cmake -DDIR=<share/page> -DOUT=<PageFiles.cpp> -P EmbedPage.cmake
set(code "// Made by share/EmbedPage.cmake from share/page/.\n#include \"share/PageFiles.h\"\n\nnamespace vesk {\n\nnamespace {\n")
set(functions "")
foreach(pair "Html:index.html" "Css:page.css" "Script:page.js" "Icon:icon.svg")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 file)
  file(READ "${DIR}/${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND code "const unsigned char k${name}[] = {${bytes}};\n")
  string(APPEND functions "std::string_view Page${name}() {\n    return {reinterpret_cast<const char*>(k${name}), sizeof k${name}};\n}\n\n")
endforeach()
string(APPEND code "\n}  // namespace\n\n${functions}}  // namespace vesk\n")
file(WRITE "${OUT}.new" "${code}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
