# One static library per folder, linked in one direction: engine, then reports and storage, then
# actions, then ui. Each folder compiles against an include root of its own, made here, that
# holds links to the folders it may see and no others, so that an include against the grain (the
# engine reaching into reports/, storage into actions/) does not compile.
function(vesk_library name folder)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${folder})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(seen ${folder} ${ARGN})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${seen} ${root}/${seen} SYMBOLIC)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root})
  set_target_properties(${name} PROPERTIES VESK_LAYER_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY VESK_LAYERS ${name})
  vesk_warnings(${name})
endfunction()

# The include roots alone leave two ways through: a ".." (or absolute) path, which climbs out of
# the root, and a header that reaches up but is only ever included from a folder that may see
# that far. Both checks run at the end of the configure, when every target and its links exist.
cmake_language(DEFER CALL vesk_layer_checks)

function(vesk_layer_checks)
  vesk_include_path_check()
  if(VESK_CHECK_HEADERS)
    get_property(layers GLOBAL PROPERTY VESK_LAYERS)
    foreach(layer IN LISTS layers)
      vesk_header_check(${layer})
    endforeach()
  endif()
endfunction()

# Every target of the project, in this folder and below.
function(vesk_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    vesk_targets_below(${subdir} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# A build step reads every include of every C++ file in a source folder of any target (headers
# beside the sources included), so that a new folder, library, test or tool is covered unasked.
function(vesk_include_path_check)
  vesk_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(folders)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      continue()
    endif()
    get_target_property(base ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${base} NORMALIZE OUTPUT_VARIABLE path)
      cmake_path(GET path PARENT_PATH folder)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${folder} NORMALIZE in_sources)
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${folder} NORMALIZE in_build)
      if(in_sources AND NOT in_build)
        list(APPEND folders ${folder})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES folders)

  set(patterns)
  foreach(folder IN LISTS folders)
    foreach(extension h hh hpp hxx inl ipp c cc cpp cxx)
      list(APPEND patterns ${folder}/*.${extension})
    endforeach()
  endforeach()
  file(GLOB files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${patterns})
  list(SORT files)
  list(JOIN files "\n" listing)
  set(dir ${PROJECT_BINARY_DIR}/layer-checks)
  file(CONFIGURE OUTPUT ${dir}/include-paths.txt CONTENT "${listing}\n" @ONLY)

  list(TRANSFORM files PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE depends)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check-includes.sh)
  add_custom_command(
    OUTPUT ${dir}/include-paths.stamp
    COMMAND ${script} ${dir}/include-paths.txt
    COMMAND ${CMAKE_COMMAND} -E touch ${dir}/include-paths.stamp
    DEPENDS ${script} ${dir}/include-paths.txt ${depends}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Checking that every include stays inside its folder's include root"
    VERBATIM)
  add_custom_target(vesk_include_paths ALL DEPENDS ${dir}/include-paths.stamp)
endfunction()

# Each header of a layer compiles on its own (and twice over, for its include guard) against
# its folder's include root alone, with only the outside libraries the layer links, such as Qt.
function(vesk_header_check layer)
  get_target_property(folder ${layer} VESK_LAYER_FOLDER)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  if(NOT headers)
    return()
  endif()
  set(sources)
  foreach(header IN LISTS headers)
    cmake_path(GET header FILENAME file)
    set(source ${PROJECT_BINARY_DIR}/layer-checks/${folder}/${file}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${folder}/${file}\"\n#include \"${folder}/${file}\"\n"
         @ONLY)
    list(APPEND sources ${source})
  endforeach()

  set(outside)
  get_target_property(links ${layer} LINK_LIBRARIES)
  if(NOT links)
    set(links)
  endif()
  foreach(link IN LISTS links)
    if(link MATCHES "\\$<")
      continue()
    endif()
    if(TARGET ${link})
      get_target_property(imported ${link} IMPORTED)
      if(NOT imported)
        continue()
      endif()
    endif()
    list(APPEND outside ${link})
  endforeach()

  add_library(${layer}_headers OBJECT ${sources})
  target_include_directories(${layer}_headers PRIVATE ${PROJECT_BINARY_DIR}/include-roots/${folder})
  target_link_libraries(${layer}_headers PRIVATE ${outside})
  set_target_properties(${layer}_headers PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  vesk_warnings(${layer}_headers)
endfunction()
