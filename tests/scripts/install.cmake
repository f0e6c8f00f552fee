# The game installed like any other program: `cmake --install` into a scratch
# prefix, the tree it makes, the desktop entry, AppStream data and man page
# checked by their own tools; then the Debian package, installed into a
# throwaway root. In both, the installed game is run headless by an ordinary
# user from a folder without data: it must find its data, read-only, and
# save into the player's XDG folder. The build in ${BUILD}, a scratch folder
# ${WORK}, the run's keys in ${KEYS}.
include(${CMAKE_CURRENT_LIST_DIR}/expect.cmake)

# An ordinary user: root runs the game as nobody.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(asPlayer "")
if(uid EQUAL 0)
  set(asPlayer setpriv --reuid=nobody --regid=nogroup --clear-groups)
  # The build may lie in a folder only its owner may enter (a fresh clone in
  # a private temporary folder): the installs go where everyone may look.
  string(MD5 key "${WORK}")
  set(WORK /tmp/vellmor-install-${key})
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(CHMOD ${WORK} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                        WORLD_READ WORLD_EXECUTE)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${ARGN} ended with ${code}:\n${out}${err}")
  endif()
  set(out "${out}${err}" PARENT_SCOPE)
endfunction()

# Runs <prefix>/bin/vellmor headless from an empty folder with a fresh home.
function(playInstalled prefix name)
  set(home ${WORK}/${name}-home)
  set(here ${WORK}/${name}-here)
  file(MAKE_DIRECTORY ${home} ${here})
  file(COPY ${KEYS} DESTINATION ${here})
  get_filename_component(keys ${KEYS} NAME)
  if(asPlayer)
    run(chown -R nobody:nogroup ${home} ${here})
  endif()
  execute_process(COMMAND ${asPlayer} env -u XDG_DATA_HOME -u VELLMOR_DATA HOME=${home}
                          ${prefix}/bin/vellmor --headless --script ${keys}
                  WORKING_DIRECTORY ${here} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the installed game (${prefix}) ended with ${code}:\n${out}${err}")
  endif()
  set(save ${home}/.local/share/vellmor/VELLMOR.SAV)
  if(NOT EXISTS ${save} OR EXISTS ${here}/VELLMOR.SAV)
    message(FATAL_ERROR "the saved game is not in ${home}/.local/share/vellmor/")
  endif()
  file(SIZE ${save} size)
  if(NOT size EQUAL 8032)
    message(FATAL_ERROR "the saved game holds ${size} bytes")
  endif()
endfunction()

# ---- cmake --install ------------------------------------------------------------
set(prefix ${WORK}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})
foreach(file bin/vellmor bin/vellmor-pack bin/vellmor-idf bin/vellmor-mapcheck bin/vellmor-worldpic bin/vellmor-sheet
             share/vellmor/VELLMOR.IDF share/vellmor/VELLMOR.IMG share/vellmor/VELLMOR.TXT
             share/applications/org.vellmor.Vellmor.desktop share/metainfo/org.vellmor.Vellmor.metainfo.xml
             share/man/man6/vellmor.6 share/man/man6/vellmor-tools.6 share/man/man6/vellmor-pack.6
             share/doc/vellmor/README.md share/doc/vellmor/LICENSE share/doc/vellmor/copyright)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()
foreach(size 16 22 24 32 48 64 128 256)
  set(icon ${prefix}/share/icons/hicolor/${size}x${size}/apps/vellmor.png)
  file(READ ${icon} header LIMIT 24 HEX)
  # The PNG signature, then IHDR's width and height.
  math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" hex ${hex})
  string(LENGTH ${hex} digits)
  while(digits LESS 8)
    string(PREPEND hex 0)
    math(EXPR digits "${digits} + 1")
  endwhile()
  if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452${hex}${hex}$")
    message(FATAL_ERROR "${icon} is not a ${size} x ${size} PNG")
  endif()
endforeach()
run(desktop-file-validate ${prefix}/share/applications/org.vellmor.Vellmor.desktop)
# The window's class is the desktop file's name (the window test reads it).
file(READ ${prefix}/share/applications/org.vellmor.Vellmor.desktop entry)
expect("StartupWMClass=org.vellmor.Vellmor\n" "${entry}")
run(appstreamcli validate --no-net ${prefix}/share/metainfo/org.vellmor.Vellmor.metainfo.xml)
run(${CMAKE_COMMAND} -E env MANWIDTH=80 man -l ${prefix}/share/man/man6/vellmor.6)
expect("--data DIR" "${out}")
expect("EXIT STATUS" "${out}")
# The data folder as the game looks for it: under the program's own prefix,
# whichever that is (a path fixed at configure time was wrong for the package).
string(REGEX REPLACE "[ \n]+" " " flowing "${out}")
expect("/usr/share/vellmor for /usr/bin/vellmor" "${flowing}")
run(${CMAKE_COMMAND} -E env MANWIDTH=80 man -l ${prefix}/share/man/man6/vellmor-tools.6)
foreach(tool vellmor-pack vellmor-idf vellmor-mapcheck vellmor-worldpic vellmor-sheet)
  expect("${tool}" "${out}")
endforeach()
playInstalled(${prefix} install)

# ---- the Debian package ---------------------------------------------------------
run(cpack --config ${BUILD}/CPackConfig.cmake -G DEB -B ${WORK}/package)
file(GLOB packages ${WORK}/package/vellmor_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages")
endif()
# The long description is one paragraph, without a list's ";" in it.
run(dpkg-deb --field ${packages} Description)
expect("dragons, fires, skeletons, crawlers and bats" "${out}")
if(out MATCHES ";")
  message(FATAL_ERROR "the package's description holds a \";\":\n${out}")
endif()
run(dpkg-deb --field ${packages} Depends)
foreach(library libsdl2 libpng libc6 libstdc++)
  expect("${library}" "${out}")
endforeach()
set(root ${WORK}/root)
if(uid EQUAL 0)
  file(MAKE_DIRECTORY ${root}/var/lib/dpkg/info ${root}/var/lib/dpkg/updates)
  file(TOUCH ${root}/var/lib/dpkg/status)
  # The throwaway root has no libraries of its own: the machine's serve.
  run(dpkg --root=${root} --force-depends --force-script-chrootless --install ${packages})
  run(dpkg --root=${root} --listfiles vellmor)
  expect("/usr/bin/vellmor" "${out}")
  expect("/usr/share/doc/vellmor/copyright" "${out}")
else()
  run(dpkg-deb --extract ${packages} ${root})
endif()
playInstalled(${root}/usr deb)
file(REMOVE_RECURSE ${WORK})
