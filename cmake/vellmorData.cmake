# The game's data files, packed by vellmor-pack from the editable sources in
# assets/ into ${CMAKE_BINARY_DIR}/data, the folder the game runs from. Any
# edit of a source repacks; a source added or removed reconfigures.
set(VELLMOR_ASSETS_DIR ${PROJECT_SOURCE_DIR}/assets)
set(VELLMOR_DATA_DIR ${CMAKE_BINARY_DIR}/data)
file(GLOB_RECURSE VELLMOR_ASSET_FILES CONFIGURE_DEPENDS ${VELLMOR_ASSETS_DIR}/*.txt)

# The packer needs every source: without one there is no game to build or
# test, so configuring stops and names what is missing.
set(VELLMOR_IMAGE_TABLES portraits hero floors walls pads gates trophy dragon fire skeleton bat crawler items
    decor lightMasks darkMasks)
set(missing "")
foreach(source ${VELLMOR_IMAGE_TABLES})
  if(NOT EXISTS ${VELLMOR_ASSETS_DIR}/images/${source}.txt)
    list(APPEND missing images/${source}.txt)
  endif()
endforeach()
if(NOT EXISTS ${VELLMOR_ASSETS_DIR}/map/world.txt)
  list(APPEND missing map/world.txt)
endif()
if(missing)
  list(JOIN missing ", " missingText)
  message(FATAL_ERROR "Vellmor: the game's data cannot be built: assets/ lacks ${missingText}")
endif()

set(VELLMOR_DATA_FILES ${VELLMOR_DATA_DIR}/VELLMOR.IDF ${VELLMOR_DATA_DIR}/VELLMOR.IMG ${VELLMOR_DATA_DIR}/VELLMOR.TXT)
add_custom_command(
  OUTPUT ${VELLMOR_DATA_FILES}
  COMMAND vellmor-pack ${VELLMOR_ASSETS_DIR} ${VELLMOR_DATA_DIR}
  DEPENDS vellmor-pack ${VELLMOR_ASSET_FILES}
  COMMENT "Packing VELLMOR.IDF, VELLMOR.IMG and VELLMOR.TXT from assets/"
  VERBATIM)
add_custom_target(vellmor_data ALL DEPENDS ${VELLMOR_DATA_FILES})
add_dependencies(vellmor vellmor_data)

# Contact sheets of the packed data, on request: cmake --build <dir> --target vellmor_sheet
add_custom_target(vellmor_sheet
  COMMAND vellmor-sheet ${VELLMOR_DATA_DIR} ${CMAKE_BINARY_DIR}/sheet
  DEPENDS vellmor_data vellmor-sheet
  COMMENT "Writing contact sheets of the data to ${CMAKE_BINARY_DIR}/sheet"
  VERBATIM)
