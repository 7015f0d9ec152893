# vesk_page_files(<var>): the rule that makes PageFiles.cpp in the current build folder from the
# page's files in share/page/, and <var> set to its path.
function(vesk_page_files var)
  set(page ${PROJECT_SOURCE_DIR}/share/page)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/PageFiles.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DDIR=${page} -DOUT=${out} -P ${PROJECT_SOURCE_DIR}/share/EmbedPage.cmake
    DEPENDS ${page}/index.html ${page}/page.css ${page}/page.js ${page}/icon.svg
            ${PROJECT_SOURCE_DIR}/share/EmbedPage.cmake
    COMMENT "Embedding the players' page")
  set(${var} ${out} PARENT_SCOPE)
endfunction()
