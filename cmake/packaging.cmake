# Installing the game, and its packages: a .deb on Linux; a zip and an
# installer (NSIS, built on Linux with makensis) from the Windows cross build.
#
# Linux (GNUInstallDirs): bin/tq316-speed; share/tq316-speed/ with res/ and the
# default TQ316_ini.txt, where the game looks when its working directory has
# no res; the desktop entry, the icon theme's sizes, the AppStream metainfo, the
# manual page and the licence. Windows: one folder with tq316-speed.exe, res\,
# TQ316_ini.txt and LICENSE.txt, as the game reads them beside its .exe.
if(NOT TARGET tq316-speed)
  return()
endif()

set(TQ_RELEASE_DATE 2026-12-24)
set(TQ_SCREENSHOT_URL "" CACHE STRING
    "Public address of the folder holding deal.png and deal-large.png (docs/images), for the AppStream screenshots; none when empty")
set(TQ_PACKAGE_CONTACT "TQ-316 SPEED developers <maintainers@users.noreply.c-seed-9f0b8daa.example>" CACHE STRING
    "Maintainer of the packages")
set(pack ${CMAKE_BINARY_DIR}/packaging)

if(WIN32)
  install(TARGETS tq316-speed RUNTIME DESTINATION .)
  install(DIRECTORY ${TQ_HOST_GAME_DIR}/res DESTINATION .)
  install(FILES ${TQ_HOST_GAME_DIR}/TQ316_ini.txt DESTINATION .)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
else()
  set(data_dir ${CMAKE_INSTALL_DATADIR}/tq316-speed)
  set(TQ_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/tq316-speed)
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tq316-speed)
  install(TARGETS tq316-speed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${CMAKE_BINARY_DIR}/game/res DESTINATION ${data_dir})
  install(FILES ${CMAKE_SOURCE_DIR}/resources/TQ316_ini.txt DESTINATION ${data_dir})
  # The menu entry names the executable by its full path: a game installed in
  # /usr/games (as Debian keeps them) is not on every desktop's search path.
  configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/tq316-speed.desktop.in ${pack}/tq316-speed.desktop @ONLY)
  install(FILES ${pack}/tq316-speed.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(side ${TQ_ICON_SIZES})
    install(FILES ${CMAKE_BINARY_DIR}/icons/hicolor/${side}x${side}/apps/tq316-speed.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps)
  endforeach()
  install(FILES ${CMAKE_BINARY_DIR}/icons/hicolor/scalable/apps/tq316-speed.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

  set(TQ_METAINFO_URLS "")
  if(TQ_SCREENSHOT_URL)
    string(CONCAT TQ_METAINFO_URLS
      "  <screenshots>\n"
      "    <screenshot type=\"default\">\n"
      "      <caption>A deal in the small window</caption>\n"
      "      <image>${TQ_SCREENSHOT_URL}/deal.png</image>\n"
      "    </screenshot>\n"
      "    <screenshot>\n"
      "      <caption>The large window, with the whole device</caption>\n"
      "      <image>${TQ_SCREENSHOT_URL}/deal-large.png</image>\n"
      "    </screenshot>\n"
      "  </screenshots>\n")
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/tq316-speed.metainfo.xml.in
                 ${pack}/tq316-speed.metainfo.xml @ONLY)
  install(FILES ${pack}/tq316-speed.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # Manual pages and the changelog travel compressed, without a time stamp, so
  # that two builds of one revision give the same package.
  configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/tq316-speed.6.in ${pack}/tq316-speed.6 @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/changelog.in ${pack}/changelog @ONLY)
  find_program(GZIP gzip REQUIRED)
  foreach(doc tq316-speed.6 changelog)
    add_custom_command(OUTPUT ${pack}/${doc}.gz
      COMMAND ${GZIP} -9nkf ${pack}/${doc}
      DEPENDS ${pack}/${doc}
      VERBATIM)
  endforeach()
  add_custom_target(tq_packaging_docs ALL DEPENDS ${pack}/tq316-speed.6.gz ${pack}/changelog.gz)
  install(FILES ${pack}/tq316-speed.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

  # The room server of the game against a friend, its manual page and the
  # balancer's configuration for more than one node.
  if(TARGET tq316-speed-server)
    install(TARGETS tq316-speed-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/tq316-speed-server.6.in ${pack}/tq316-speed-server.6 @ONLY)
    add_custom_command(OUTPUT ${pack}/tq316-speed-server.6.gz
      COMMAND ${GZIP} -9nkf ${pack}/tq316-speed-server.6
      DEPENDS ${pack}/tq316-speed-server.6
      VERBATIM)
    add_custom_target(tq_server_manual ALL DEPENDS ${pack}/tq316-speed-server.6.gz)
    add_dependencies(tq_packaging_docs tq_server_manual)
    install(FILES ${pack}/tq316-speed-server.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/haproxy/haproxy.cfg DESTINATION ${doc_dir}/examples)
  endif()
  install(FILES ${pack}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/linux/copyright DESTINATION ${doc_dir})
endif()

# CPack: `cmake --build <dir> --target package`. Its settings reach it as they
# are written here (the installer's texts hold quotes and backslashes).
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME tq316-speed)
set(CPACK_PACKAGE_VENDOR "The TQ-316 SPEED developers")
set(CPACK_PACKAGE_CONTACT "${TQ_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "card game Speed on a pocket computer's display")
set(CPACK_PACKAGE_DESCRIPTION
    "Play the card game Speed against the computer on the 20 by 4 character\n"
    "display of the TQ-316 pocket computer, drawn in one window: five levels,\n"
    "a computer that gets faster at each, scores that add up, and beeps.\n"
    "With tq316-speed-server, the room server of the game against a friend:\n"
    "two people play each other from two devices through its rooms.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
# Reproducible packages: the file times of the last commit (cmake/package_times.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${pack}/package_config.cmake)
file(WRITE ${pack}/package_config.cmake
     "set(TQ_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")\ninclude(\"${CMAKE_SOURCE_DIR}/cmake/package_times.cmake\")\n")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_touch.cmake)

if(WIN32)
  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_PACKAGE_FILE_NAME tq316-speed-${PROJECT_VERSION}-win64)
  # The zip holds one folder, named like the package.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY "TQ-316 SPEED")
  set(CPACK_NSIS_PACKAGE_NAME "TQ-316 SPEED")
  set(CPACK_NSIS_DISPLAY_NAME "TQ-316 SPEED")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
  set(CPACK_NSIS_INSTALLED_ICON_NAME "tq316-speed.exe")
  set(CPACK_NSIS_MUI_ICON "${TQ_WIN32_ICON_DIR}/icon101.ico")
  set(CPACK_NSIS_MUI_UNIICON "${TQ_WIN32_ICON_DIR}/icon101.ico")
  # A 64-bit installer, like the game: it then runs where only 64-bit programs do.
  # The finish page says where a player's own settings go: the install folder
  # needs administrator rights to edit. The text goes as it is into the page's
  # InstallOptions file, whose values are one line each: a line break is
  # written \r\n there and a backslash \\ (a real line break would end the
  # text after its first line, and \t would be a tab).
  string(CONCAT finish_text
    "TQ-316 SPEED is installed: start it from the Start menu.\\r\\n\\r\\n"
    "Settings: a file TQ316_ini.txt holds two numbers, for example 1,1: the large "
    "window (1) or the small one (0), then the beeps on (any number but 0) or silent (0). "
    "Put yours in %APPDATA%\\\\tq316-speed: the install folder needs administrator "
    "rights to edit.\\r\\n\\r\\n"
    "The game reads the first it finds of: TQ316_ini.txt in the folder it is started "
    "in, unless that is the install folder (as for the Start menu entry); "
    "%APPDATA%\\\\tq316-speed\\\\TQ316_ini.txt; the installed default in the "
    "install folder, 0,1 (the small window, with sound).")
  set(CPACK_NSIS_DEFINES "Target amd64-unicode\n!define MUI_FINISHPAGE_TEXT \"${finish_text}\"")
  # The uninstaller removes the keys the installer wrote, its maker's key too
  # (when nothing else is in it).
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "tq316-speed ${PROJECT_VERSION}")
  set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
      "DeleteRegKey SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"\n"
      "  DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"")
  string(REPLACE ";" "" CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "${CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS}")
  # The Start menu entry; its working directory is the install folder.
  set(CPACK_PACKAGE_EXECUTABLES tq316-speed "TQ-316 SPEED")
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The libraries the game opens itself (the picture codecs), beside those
  # dpkg-shlibdeps finds.
  if(TQ_LOADED_LIBRARY_PACKAGES)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${TQ_LOADED_LIBRARY_PACKAGES}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The system's certificates, which an https:// friend server's is checked against.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ca-certificates)
  # The package installs where the build was configured for (-DCMAKE_INSTALL_PREFIX=/usr
  # for a system package), so the paths in the manual page are the package's own.
  set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
  set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
      OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
include(CPack)
