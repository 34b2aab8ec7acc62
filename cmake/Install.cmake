# SPDX-License-Identifier: MIT
# `cmake --install <build> --prefix P`: nemori in a folder of its own, P/lib/nemori, with the
# bundled story beside it (the player reads dat/, img/, snd/ and tl/ beside its binary), a launcher
# script P/bin/nemori, a desktop entry, the icon, the manual page and the AppStream metadata.
#
# The folders are relative to the prefix and can be moved, as the Debian package does:
#   -DNEMORI_INSTALL_BINDIR=games -DNEMORI_INSTALL_PLAYERDIR=lib/games/nemori
#   -DNEMORI_INSTALL_DATADIR=share/games/nemori
# When the data has a folder of its own, the player's folder gets links to dat, img and snd.

set(NEMORI_INSTALL_BINDIR bin CACHE STRING "Folder of the launcher, relative to the prefix")
set(NEMORI_INSTALL_PLAYERDIR lib/nemori CACHE STRING "Folder of the player, relative to the prefix")
set(NEMORI_INSTALL_DATADIR ${NEMORI_INSTALL_PLAYERDIR} CACHE STRING
  "Folder of the bundled story's dat, img and snd, relative to the prefix")
set(NEMORI_INSTALL_MANDIR share/man CACHE STRING "Folder of the manual pages, relative to the prefix")
foreach(dir BINDIR PLAYERDIR DATADIR MANDIR)
  if(IS_ABSOLUTE "${NEMORI_INSTALL_${dir}}")
    # The launcher finds the player by the path between them, whatever the prefix.
    message(FATAL_ERROR "NEMORI_INSTALL_${dir} must be relative to the prefix")
  endif()
endforeach()

# The project's page and the screenshot the software centre shows (packaging/screenshot.png
# published as screenshot.png there). The project has no public address yet: a reserved
# example address stands in until it has one.
set(NEMORI_HOMEPAGE https://nemori.example CACHE STRING "The project's page, for the metadata")

install(TARGETS nemori RUNTIME DESTINATION ${NEMORI_INSTALL_PLAYERDIR})
# The speech module goes beside the player, which loads it from its own folder.
if(TARGET nemori-speech)
  install(TARGETS nemori-speech LIBRARY DESTINATION ${NEMORI_INSTALL_PLAYERDIR})
endif()
# The copies the build made beside nemori: a data folder that git left out is there, empty.
install(DIRECTORY ${CMAKE_BINARY_DIR}/dat ${CMAKE_BINARY_DIR}/img ${CMAKE_BINARY_DIR}/snd
  DESTINATION ${NEMORI_INSTALL_DATADIR})
# The bundled translations, from the source: the build's tl/ may hold a translator's own.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/tl DESTINATION ${NEMORI_INSTALL_DATADIR})
if(NOT NEMORI_INSTALL_DATADIR STREQUAL NEMORI_INSTALL_PLAYERDIR)
  # Relative links, made here and installed as links, so a staged install keeps them right.
  file(RELATIVE_PATH to_data /${NEMORI_INSTALL_PLAYERDIR} /${NEMORI_INSTALL_DATADIR})
  set(links ${CMAKE_BINARY_DIR}/packaging/links)
  file(REMOVE_RECURSE ${links})
  file(MAKE_DIRECTORY ${links})
  foreach(folder dat img snd tl)
    file(CREATE_LINK ${to_data}/${folder} ${links}/${folder} SYMBOLIC)
  endforeach()
  install(DIRECTORY ${links}/ DESTINATION ${NEMORI_INSTALL_PLAYERDIR})
endif()

file(RELATIVE_PATH NEMORI_LAUNCHER_TO_PLAYER /${NEMORI_INSTALL_BINDIR} /${NEMORI_INSTALL_PLAYERDIR}/nemori)
configure_file(${CMAKE_SOURCE_DIR}/packaging/nemori.sh.in ${CMAKE_BINARY_DIR}/packaging/nemori @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/nemori DESTINATION ${NEMORI_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/art/icon.png
  DESTINATION share/icons/hicolor/64x64/apps RENAME nemori.png)
install(FILES ${CMAKE_SOURCE_DIR}/art/icon256.png
  DESTINATION share/icons/hicolor/256x256/apps RENAME nemori.png)

# The manual page names the installed folders of the configured prefix.
set(NEMORI_PLAYER_PATH ${CMAKE_INSTALL_PREFIX}/${NEMORI_INSTALL_PLAYERDIR}/nemori)
set(NEMORI_DATA_PATH ${CMAKE_INSTALL_PREFIX}/${NEMORI_INSTALL_DATADIR})
configure_file(${CMAKE_SOURCE_DIR}/packaging/nemori.6.in ${CMAKE_BINARY_DIR}/packaging/nemori.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/nemori.6 DESTINATION ${NEMORI_INSTALL_MANDIR}/man6)
configure_file(${CMAKE_SOURCE_DIR}/packaging/nemori.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/nemori.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/nemori.metainfo.xml DESTINATION share/metainfo)

# The desktop entry names the launcher by its full path, known only when installing (--prefix
# may differ from the configured prefix). The path is quoted and escaped as desktop entries want.
set(nemori_desktop_in ${CMAKE_SOURCE_DIR}/packaging/nemori.desktop.in)
set(nemori_desktop_out ${CMAKE_BINARY_DIR}/packaging/nemori.desktop)
install(CODE "
  set(exec \"\${CMAKE_INSTALL_PREFIX}/${NEMORI_INSTALL_BINDIR}/nemori\")
  # A backslash is escaped twice over (as a string, then inside the quotes): four stand for one.
  string(REPLACE \"\\\\\" \"\\\\\\\\\\\\\\\\\" exec \"\${exec}\")
  foreach(c \"\\\"\" \"`\" \"$\")
    string(REPLACE \"\${c}\" \"\\\\\\\\\${c}\" exec \"\${exec}\")
  endforeach()
  string(REPLACE \"%\" \"%%\" exec \"\${exec}\")
  set(NEMORI_EXEC \"\\\"\${exec}\\\"\")
  file(READ \"${nemori_desktop_in}\" entry)
  string(CONFIGURE \"\${entry}\" entry @ONLY)
  file(WRITE \"${nemori_desktop_out}\" \"\${entry}\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\" TYPE FILE
    FILES \"${nemori_desktop_out}\")
")

if(NEMORI_TESTS)
  # One version: the one project() gives, in the binary, the manual page, the metadata and
  # debian/changelog, which is written by hand.
  add_test(NAME release_version COMMAND ${CMAKE_COMMAND}
    -DVERSION=${PROJECT_VERSION} -DPLAYER=$<TARGET_FILE:nemori>
    -DCHANGELOG=${CMAKE_SOURCE_DIR}/debian/changelog
    -DMANPAGE=${CMAKE_BINARY_DIR}/packaging/nemori.6
    -DMETAINFO=${CMAKE_BINARY_DIR}/packaging/nemori.metainfo.xml
    -P ${CMAKE_SOURCE_DIR}/packaging/check-version.cmake)
  # The desktop entry as installed under the configured prefix.
  file(READ ${nemori_desktop_in} entry)
  set(NEMORI_EXEC "\"${CMAKE_INSTALL_PREFIX}/${NEMORI_INSTALL_BINDIR}/nemori\"")
  string(CONFIGURE "${entry}" entry @ONLY)
  file(WRITE ${CMAKE_BINARY_DIR}/packaging/check/nemori.desktop "${entry}")
  add_test(NAME metadata_valid COMMAND sh ${CMAKE_SOURCE_DIR}/packaging/check-metadata.sh
    ${CMAKE_BINARY_DIR}/packaging/nemori.metainfo.xml
    ${CMAKE_BINARY_DIR}/packaging/check/nemori.desktop
    ${CMAKE_BINARY_DIR}/packaging/nemori.6)
  set_tests_properties(metadata_valid PROPERTIES SKIP_RETURN_CODE 77)
endif()
