# The game is built as one library per layer. A layer's code sees the headers
# of its own folders and of the layers it uses, and no others: each layer gets
# an include tree in the build folder holding links to its own folders only,
# so an include against the direction of the layers fails to compile.
#
# vellmor_layer(<name> FOLDERS <folders under src/> [USES <layers>]
#               [EXTRA_SOURCES <files>] [EXCLUDE <regex>])
function(vellmor_layer name)
  cmake_parse_arguments(LAYER "" "EXCLUDE" "FOLDERS;USES;EXTRA_SOURCES" ${ARGN})
  set(tree ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${tree})
  set(sources ${LAYER_EXTRA_SOURCES})
  foreach(folder ${LAYER_FOLDERS})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${tree}/${folder} SYMBOLIC)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(LAYER_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${LAYER_EXCLUDE}")
  endif()
  add_library(vellmor_${name} STATIC ${sources})
  target_include_directories(vellmor_${name} PUBLIC ${tree})
  target_compile_options(vellmor_${name} PRIVATE ${VELLMOR_STRICT_WARNINGS})
  list(TRANSFORM LAYER_USES PREPEND vellmor_)
  target_link_libraries(vellmor_${name} PUBLIC ${LAYER_USES})
  set_property(GLOBAL APPEND PROPERTY VELLMOR_LAYERS vellmor_${name})
endfunction()
