# Installation into /usr and the Debian package that `make package` builds
# with CPack. The package's runtime dependencies are computed from the
# binaries by dpkg-shlibdeps, so that `apt install ./devyatik_*.deb` pulls in
# what the programs link; what no binary links is named below.

include(GNUInstallDirs)

set(DEVYATIK_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS devyatik devyatik-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${DEVYATIK_PACKAGING_DIR}/devyatik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${DEVYATIK_PACKAGING_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Debian keeps manual pages and the changelog compressed, without a
# timestamp in the gzip header so that two builds give the same package.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(manual_pages)
foreach(page devyatik.1 devyatik-cli.1)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
    COMMAND ${GZIP_PROGRAM} -9nc ${DEVYATIK_PACKAGING_DIR}/man/${page} > ${compressed}
    DEPENDS ${DEVYATIK_PACKAGING_DIR}/man/${page}
    VERBATIM)
  list(APPEND manual_pages ${compressed})
endforeach()
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${GZIP_PROGRAM} -9nc ${DEVYATIK_PACKAGING_DIR}/changelog > ${changelog}
  DEPENDS ${DEVYATIK_PACKAGING_DIR}/changelog
  VERBATIM)
add_custom_target(compressed_docs ALL DEPENDS ${manual_pages} ${changelog})
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME devyatik)
set(CPACK_PACKAGE_VENDOR "Devyatik developers")
set(CPACK_PACKAGE_CONTACT "Devyatik developers <devyatik@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sudoku assistant that finds and makes the next move")
set(CPACK_PACKAGE_DESCRIPTION
  "Devyatik is a small window that stays on top of the Sudoku game you play in
another program. Give it the puzzle, typed or read from a capture of the game's
board; each press of its move button finds one next cell by seven fixed
deductions, shows it, and can enter it in the game with the mouse.
The package also holds devyatik-cli, which solves, checks and reads boards
without the window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A helper beside a game rather than a game: Debian's games section is for
# programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs Qt's xcb platform plugin and, in Wayland sessions,
# PipeWire's library, both loaded at run time and so not seen by
# dpkg-shlibdeps. Tahoma's metrics, from fonts-wine, are what
# the window was laid out for, and other faces fit too; the icon theme's
# index lets menus and the window find the installed icon (the window has
# one built in). In Wayland sessions the mouse and the screen go through
# the desktop portal, which GNOME and KDE install with the desktop.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libpipewire-0.3-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, hicolor-icon-theme, xdg-desktop-portal")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
