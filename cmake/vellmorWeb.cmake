# The game as WebAssembly on a web page, built with emscripten (scripts/web):
# build/web/ gets index.html with its scripts and style, vellmor.js,
# vellmor.wasm, and vellmor.data (the data files, packed), the web app
# manifest with the icons, and the service worker that keeps it all offline.
set(VELLMOR_WEB_DATA "" CACHE PATH "The folder holding VELLMOR.IDF, VELLMOR.IMG and VELLMOR.TXT (a native build's data)")
set(VELLMOR_WEB_ICONS "" CACHE PATH "The folder holding the page's icons, vellmor-<size>.png (a native build's web-icons)")
set(VELLMOR_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is put together")
foreach(name VELLMOR.IDF VELLMOR.IMG VELLMOR.TXT)
  if(NOT EXISTS "${VELLMOR_WEB_DATA}/${name}")
    message(FATAL_ERROR "VELLMOR_WEB_DATA: no ${name} in '${VELLMOR_WEB_DATA}' (build the data natively first)")
  endif()
endforeach()
set(VELLMOR_WEB_ICON_SIZES 16 32 48 180 192 512)
foreach(size ${VELLMOR_WEB_ICON_SIZES})
  if(NOT EXISTS "${VELLMOR_WEB_ICONS}/vellmor-${size}.png")
    message(FATAL_ERROR "VELLMOR_WEB_ICONS: no vellmor-${size}.png in '${VELLMOR_WEB_ICONS}' (a native build draws them)")
  endif()
endforeach()

# The browser backend: the only code that sees emscripten's headers.
add_library(vellmor_web STATIC src/platform/web/webBackend.cpp src/platform/web/webInput.cpp src/platform/web/webPresent.cpp
                              src/platform/web/webAudio.cpp src/platform/web/webStorage.cpp src/platform/web/webPads.cpp
                              src/platform/web/webPage.cpp src/platform/web/webSettings.cpp)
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

# The page's own files beside the program, and its icons.
file(GLOB page_sources CONFIGURE_DEPENDS web/*.html web/*.js web/*.css web/*.webmanifest)
list(FILTER page_sources EXCLUDE REGEX "/vellmor-worker\\.js$")
set(page_files vellmor.js vellmor.wasm vellmor.data)
foreach(source ${page_sources})
  get_filename_component(file ${source} NAME)
  configure_file(${source} "${VELLMOR_WEB_OUT}/${file}" COPYONLY)
  list(APPEND page_files ${file})
endforeach()
set(page_icons)
foreach(size ${VELLMOR_WEB_ICON_SIZES})
  configure_file("${VELLMOR_WEB_ICONS}/vellmor-${size}.png" "${VELLMOR_WEB_OUT}/icons/vellmor-${size}.png" COPYONLY)
  list(APPEND page_files icons/vellmor-${size}.png)
  list(APPEND page_icons "${VELLMOR_WEB_ICONS}/vellmor-${size}.png")
endforeach()

# The build's version, a hash of all those files, written into the service
# worker (a new build is a new worker) and beside the files' sizes for the
# progress bar (vellmorWebVersion.cmake).
string(REPLACE ";" "," page_list "${page_files}")
add_custom_command(
  OUTPUT "${VELLMOR_WEB_OUT}/vellmor-worker.js" "${VELLMOR_WEB_OUT}/vellmor-build.js"
  COMMAND ${CMAKE_COMMAND} "-DPAGE=${VELLMOR_WEB_OUT}" "-DFILES=${page_list}"
          "-DWORKER=${PROJECT_SOURCE_DIR}/web/vellmor-worker.js" -P ${PROJECT_SOURCE_DIR}/cmake/vellmorWebVersion.cmake
  DEPENDS vellmor ${page_sources} ${page_icons} ${PROJECT_SOURCE_DIR}/web/vellmor-worker.js
          ${PROJECT_SOURCE_DIR}/cmake/vellmorWebVersion.cmake
  COMMENT "The page's version, for its service worker"
  VERBATIM)
add_custom_target(vellmor_page ALL DEPENDS "${VELLMOR_WEB_OUT}/vellmor-worker.js")
