# Installing the game like any other program: the game and the data tools in
# bin/, the data in share/vellmor/ (where the game looks for it), a desktop
# entry with its icons, AppStream metadata and a man page; and a Debian
# package of the same tree (cpack -G DEB).
include(GNUInstallDirs)

# The icons, drawn from the game's own dragon (the data's pictures).
set(VELLMOR_ICONS_DIR ${CMAKE_BINARY_DIR}/icons)
set(VELLMOR_IMAGE_FILE ${VELLMOR_DATA_DIR}/VELLMOR.IMG)
add_custom_command(
  OUTPUT ${VELLMOR_ICONS_DIR}/256x256/apps/vellmor.png
  COMMAND vellmor-sheet ${VELLMOR_DATA_DIR} ${VELLMOR_ICONS_DIR} --icons
  DEPENDS vellmor-sheet ${VELLMOR_IMAGE_FILE}
  COMMENT "Drawing the icons"
  VERBATIM)
add_custom_target(vellmor_icons ALL DEPENDS ${VELLMOR_ICONS_DIR}/256x256/apps/vellmor.png)
add_dependencies(vellmor_icons vellmor_data)
# The web page's icons (favicons and the home screen's), drawn the same way;
# the web build takes them from here (VELLMOR_WEB_ICONS).
set(VELLMOR_WEB_ICONS_DIR ${CMAKE_BINARY_DIR}/web-icons)
add_custom_command(
  OUTPUT ${VELLMOR_WEB_ICONS_DIR}/vellmor-512.png
  COMMAND vellmor-sheet ${VELLMOR_DATA_DIR} ${VELLMOR_WEB_ICONS_DIR} --web-icons
  DEPENDS vellmor-sheet ${VELLMOR_IMAGE_FILE}
  COMMENT "Drawing the web page's icons"
  VERBATIM)
add_custom_target(vellmor_web_icons ALL DEPENDS ${VELLMOR_WEB_ICONS_DIR}/vellmor-512.png)
add_dependencies(vellmor_web_icons vellmor_data)

set(VELLMOR_APP_ID org.vellmor.Vellmor)
configure_file(dist/${VELLMOR_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/dist/${VELLMOR_APP_ID}.metainfo.xml @ONLY)
configure_file(dist/vellmor.6 ${CMAKE_BINARY_DIR}/dist/vellmor.6 @ONLY)
configure_file(dist/vellmor-tools.6 ${CMAKE_BINARY_DIR}/dist/vellmor-tools.6 @ONLY)
# `man vellmor-pack` and the others open the one page of the data tools.
set(VELLMOR_TOOLS vellmor-pack vellmor-idf vellmor-mapcheck vellmor-worldpic vellmor-sheet)
foreach(tool ${VELLMOR_TOOLS})
  file(WRITE ${CMAKE_BINARY_DIR}/dist/${tool}.6 ".so man6/vellmor-tools.6\n")
endforeach()

install(TARGETS vellmor ${VELLMOR_TOOLS}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VELLMOR_DATA_DIR}/VELLMOR.IDF ${VELLMOR_IMAGE_FILE} ${VELLMOR_DATA_DIR}/VELLMOR.TXT DESTINATION ${CMAKE_INSTALL_DATADIR}/vellmor)
install(FILES dist/${VELLMOR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${VELLMOR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${VELLMOR_ICONS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_BINARY_DIR}/dist/vellmor.6 ${CMAKE_BINARY_DIR}/dist/vellmor-tools.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(tool ${VELLMOR_TOOLS})
  install(FILES ${CMAKE_BINARY_DIR}/dist/${tool}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
install(FILES README.md LICENSE dist/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vellmor)

set(CPACK_PACKAGE_NAME vellmor)
set(CPACK_PACKAGE_VENDOR "The Vellmor Team")
set(CPACK_PACKAGE_CONTACT "The Vellmor Team <team@vellmor.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down action-adventure: bring the chalice home")
# One string: two would be joined as a CMake list, with a ";" between.
set(CPACK_PACKAGE_DESCRIPTION
    "Vellmor is a top-down action-adventure in the style of the DOS era: 16 x 16 rooms, keys and gates, \
one carried item, dragons, fires, skeletons, crawlers and bats, and a chalice to bring home.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://vellmor.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the programs link, found by dpkg-shlibdeps (libsdl2, libpng,
# the C and C++ libraries), with the versions this build needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
