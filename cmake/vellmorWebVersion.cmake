# Run by the web build (cmake -P) once the game is linked: the page's
# version is a hash of every one of its files, so any change to the game, its
# data, the page or its icons makes a new one. It is written into the service
# worker (web/vellmor-worker.js, with the names of the files to keep) and into
# vellmor-build.js, with the sizes of the game's files for the progress bar.
#   -DPAGE=<the page's folder> -DFILES=<its files, comma-separated> -DWORKER=<the worker's source>
string(REPLACE "," ";" files "${FILES}")
list(SORT files)
set(hashes "")
set(names "")
foreach(file IN LISTS files)
  file(SHA256 "${PAGE}/${file}" hash)
  string(APPEND hashes "${hash}  ${file}\n")
  string(APPEND names "'${file}', ")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 VELLMOR_WEB_VERSION)
set(VELLMOR_WEB_FILES "${names}'vellmor-build.js'")

set(sizes "")
foreach(file vellmor.js vellmor.wasm vellmor.data)
  file(SIZE "${PAGE}/${file}" size)
  string(APPEND sizes "'${file}': ${size}, ")
endforeach()
string(REGEX REPLACE ", $" "" sizes "${sizes}")
file(WRITE "${PAGE}/vellmor-build.js"
     "// This build of the page (made by the build): its version and the sizes of the game's files.\n"
     "var vellmorBuild = { version: '${VELLMOR_WEB_VERSION}', sizes: { ${sizes} } };\n")
configure_file("${WORKER}" "${PAGE}/vellmor-worker.js" @ONLY)
