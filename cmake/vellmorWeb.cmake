# The game as WebAssembly on a web page, built with emscripten (scripts/web):
# build/web/ gets index.html with its script and style, vellmor.js,
# vellmor.wasm, and vellmor.data (the data files, packed).
set(VELLMOR_WEB_DATA "" CACHE PATH "The folder holding VELLMOR.IDF, VELLMOR.IMG and VELLMOR.TXT (a native build's data)")
set(VELLMOR_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is put together")
foreach(name VELLMOR.IDF VELLMOR.IMG VELLMOR.TXT)
  if(NOT EXISTS "${VELLMOR_WEB_DATA}/${name}")
    message(FATAL_ERROR "VELLMOR_WEB_DATA: no ${name} in '${VELLMOR_WEB_DATA}' (build the data natively first)")
  endif()
endforeach()

# The browser backend: the only code that sees emscripten's headers.
add_library(vellmor_web STATIC src/platform/web/webBackend.cpp src/platform/web/webInput.cpp src/platform/web/webPresent.cpp
                              src/platform/web/webAudio.cpp src/platform/web/webStorage.cpp src/platform/web/webPads.cpp
                              src/platform/web/webPage.cpp)
target_link_libraries(vellmor_web PUBLIC vellmor_platform)
target_compile_options(vellmor_web PRIVATE ${VELLMOR_STRICT_WARNINGS})

add_executable(vellmor src/flow/webMain.cpp src/flow/webSavedGames.cpp)
target_link_libraries(vellmor PRIVATE vellmor_flow vellmor_web)
target_compile_options(vellmor PRIVATE ${VELLMOR_STRICT_WARNINGS})
set_target_properties(vellmor PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${VELLMOR_WEB_OUT}")
target_link_options(vellmor PRIVATE
  # The game's own waiting loops hand the thread back to the browser.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  # The saved game lives in the browser's IndexedDB.
  -lidbfs.js -sFORCE_FILESYSTEM=1
  # What the page calls is marked EMSCRIPTEN_KEEPALIVE (or VELLMOR_PAGE_EXPORT)
  # where it is defined, and exported from there.
  "-sEXPORTED_FUNCTIONS=_main"
  # callMain: the page plays again without reloading; stackSave and
  # stackRestore put the stack back as it was before the first run.
  "-sEXPORTED_RUNTIME_METHODS=FS,callMain,stackSave,stackRestore,UTF8ToString"
  # (SHELL: keeps CMake from folding the repeated option into one)
  "SHELL:--preload-file ${VELLMOR_WEB_DATA}/VELLMOR.IDF@/data/VELLMOR.IDF"
  "SHELL:--preload-file ${VELLMOR_WEB_DATA}/VELLMOR.IMG@/data/VELLMOR.IMG"
  "SHELL:--preload-file ${VELLMOR_WEB_DATA}/VELLMOR.TXT@/data/VELLMOR.TXT")
set_property(TARGET vellmor APPEND PROPERTY LINK_DEPENDS
  "${VELLMOR_WEB_DATA}/VELLMOR.IDF" "${VELLMOR_WEB_DATA}/VELLMOR.IMG" "${VELLMOR_WEB_DATA}/VELLMOR.TXT")

# The page's own files beside the program.
foreach(file index.html vellmor-page.js vellmor-page.css page-present.js page-layout.js page-touch.js page-pads.js
             page-touch.css page-life.js page-saves.js page-life.css)
  configure_file(web/${file} "${VELLMOR_WEB_OUT}/${file}" COPYONLY)
endforeach()
