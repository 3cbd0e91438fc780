# Installing: the program in bin/, everything it ships in share/quorvath/
# (read only; the player's own files go to the home folder at the first
# start), and what a desktop needs to list it: the desktop entry, the icon,
# the AppStream metadata. The program finds its share folder as
# ../share/quorvath from its own folder, so keep the two default
# directories (a prefix of your choice is fine).
include(GNUInstallDirs)

set(QUORVATH_SHARE ${CMAKE_INSTALL_DATADIR}/quorvath)
set(DESKTOP_DIR ${PROJECT_SOURCE_DIR}/data/desktop)

install(TARGETS quorvath RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/content/QEL1.DAT ${CMAKE_BINARY_DIR}/content/QEL2.DAT
              ${PROJECT_SOURCE_DIR}/data/QEL.ini
        DESTINATION ${QUORVATH_SHARE})
install(DIRECTORY ${CMAKE_BINARY_DIR}/content/music/ DESTINATION ${QUORVATH_SHARE}/music
        FILES_MATCHING PATTERN "*.mid")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/pictures/ DESTINATION ${QUORVATH_SHARE}/pictures
        FILES_MATCHING PATTERN "*.png")
install(FILES ${DESKTOP_DIR}/org.quorvath.Quorvath.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DESKTOP_DIR}/org.quorvath.Quorvath.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${DESKTOP_DIR}/quorvath.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${DESKTOP_DIR}/quorvath.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

# cpack -G DEB (from the build folder): a Debian package of the above.
set(CPACK_PACKAGE_NAME quorvath)
set(CPACK_PACKAGE_VENDOR "Quorvath")
set(CPACK_PACKAGE_CONTACT "Quorvath developers <quorvath@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "First-person dungeon-crawl RPG in Japanese")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries (Qt, the C++ runtime) are found by dpkg-shlibdeps; what the
# program loads without linking is named here: FluidSynth (loaded for the
# first tune), Qt's window-system plugins, a General MIDI SoundFont, the
# Japanese fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libfluidsynth3, qt6-qpa-plugins, timgm6mb-soundfont | fluid-soundfont-gm | musescore-general-soundfont, fonts-ipafont-gothic, fonts-ipafont-mincho")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
