# SPDX-License-Identifier: MIT
# `cmake --install <build> --prefix P`: nemori and the bundled story in a folder of their own,
# P/lib/nemori (the player reads dat/, img/ and snd/ beside its binary), a launcher script
# P/bin/nemori, a desktop entry and the icon.

set(NEMORI_INSTALL_DIR lib/nemori)
install(TARGETS nemori RUNTIME DESTINATION ${NEMORI_INSTALL_DIR})
# The copies the build made beside nemori: a data folder that git left out is there, empty.
install(DIRECTORY ${CMAKE_BINARY_DIR}/dat ${CMAKE_BINARY_DIR}/img ${CMAKE_BINARY_DIR}/snd
  DESTINATION ${NEMORI_INSTALL_DIR})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/nemori.sh DESTINATION bin RENAME nemori)
install(FILES ${CMAKE_SOURCE_DIR}/art/icon.png
  DESTINATION share/icons/hicolor/64x64/apps RENAME nemori.png)
install(FILES ${CMAKE_SOURCE_DIR}/art/icon256.png
  DESTINATION share/icons/hicolor/256x256/apps RENAME nemori.png)

# The desktop entry names the launcher by its full path, known only when installing (--prefix
# may differ from the configured prefix). The path is quoted and escaped as desktop entries want.
set(nemori_desktop_in ${CMAKE_SOURCE_DIR}/packaging/nemori.desktop.in)
set(nemori_desktop_out ${CMAKE_BINARY_DIR}/packaging/nemori.desktop)
install(CODE "
  set(exec \"\${CMAKE_INSTALL_PREFIX}/bin/nemori\")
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

