# `cmake --install` and the Debian package: the game in bin/, its assets in share/grubble/,
# the desktop entry, icons, AppStream metainfo and man page where a Linux desktop looks for them.
include(GNUInstallDirs)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging/games-link)

install(TARGETS grubble RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Debian keeps games in games/; a link there keeps bin/ (on every user's PATH, root's too) the home.
file(CREATE_LINK ../${CMAKE_INSTALL_BINDIR}/grubble ${PROJECT_BINARY_DIR}/packaging/games-link/grubble SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/packaging/games-link/grubble DESTINATION games)
# The game looks for ../share/grubble/assets from its own executable.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/grubble/assets)

set(GRUBBLE_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(GRUBBLE_APP_ID io.github.grubble.Grubble)
install(FILES ${GRUBBLE_PACKAGING}/${GRUBBLE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GRUBBLE_PACKAGING}/${GRUBBLE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256 512)
  if(EXISTS ${GRUBBLE_PACKAGING}/icons/${size}x${size}/grubble.png)
    install(FILES ${GRUBBLE_PACKAGING}/icons/${size}x${size}/grubble.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endif()
endforeach()

# Man page and changelog compressed as Debian wants them (gzip -9n: no name, no time stamp).
find_program(GZIP gzip REQUIRED)
set(GRUBBLE_GZ ${PROJECT_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${GRUBBLE_GZ}/grubble.6.gz
                   COMMAND ${GZIP} -9n -c ${GRUBBLE_PACKAGING}/grubble.6 > ${GRUBBLE_GZ}/grubble.6.gz
                   DEPENDS ${GRUBBLE_PACKAGING}/grubble.6)
add_custom_command(OUTPUT ${GRUBBLE_GZ}/changelog.gz
                   COMMAND ${GZIP} -9n -c ${GRUBBLE_PACKAGING}/changelog > ${GRUBBLE_GZ}/changelog.gz
                   DEPENDS ${GRUBBLE_PACKAGING}/changelog)
add_custom_target(grubble_packaging_files ALL DEPENDS ${GRUBBLE_GZ}/grubble.6.gz ${GRUBBLE_GZ}/changelog.gz)
install(FILES ${GRUBBLE_GZ}/grubble.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${GRUBBLE_PACKAGING}/copyright ${GRUBBLE_GZ}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB: a Debian package whose dependencies come from the libraries the game links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grubble)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Grubble developers <grubble@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D hide-and-seek game: hide among the workers or hunt them as a monster")
# The summary above is the synopsis; this is the long description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pick a side in the lobby: hide in first person among the little workers, or
hunt them as Grubble, the big furry monster. Seekers catch hiders in vision
cones laid on the ground; a caught worker waits in a cage until another one
frees it. Gold earned in matches buys skins in the shop.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/grubble/grubble)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# The tests, tools and benchmarks stay out of the package: only the components installed above.
set(CPACK_COMPONENTS_ALL Unspecified)
include(CPack)
