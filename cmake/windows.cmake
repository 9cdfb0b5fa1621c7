# The Windows build's own part, cross-built with cmake/mingw-w64.cmake
# (tools/windows-build): the rooms and the game are built as natively, with
# the host's Windows back-end (host/win32/); here the program becomes one of
# the windows subsystem, the board tests a Windows program that tests/wine/
# runs under Wine, and the zip and the installer are packed.

# No console window opens beside the game.
set_target_properties(quibbletronix PROPERTIES WIN32_EXECUTABLE ON)

# The program's resources (dist/windows/quibbletronix.rc.in): its icon, made
# of the Linux icons' sizes that Windows uses (drawn by the native build's
# icons tool, tools/make_icons.cpp) into one .ico by ImageMagick; its
# version information; its manifest.
enable_language(RC)
set(QTX_NATIVE_ICONS_DIR "" CACHE PATH "The native build's hicolor icon folder (icons/hicolor)")
find_program(QTX_CONVERT convert REQUIRED)
set(QTX_WINDOWS_ICON "${CMAKE_BINARY_DIR}/quibbletronix.ico")
set(QTX_WINDOWS_ICON_PNGS "")
foreach(size 16 24 32 48 64 128 256)
  list(APPEND QTX_WINDOWS_ICON_PNGS "${QTX_NATIVE_ICONS_DIR}/${size}x${size}/apps/org.quibbletronix.Quibbletronix.png")
endforeach()
add_custom_command(OUTPUT "${QTX_WINDOWS_ICON}"
  COMMAND "${QTX_CONVERT}" ${QTX_WINDOWS_ICON_PNGS} "${QTX_WINDOWS_ICON}"
  DEPENDS ${QTX_WINDOWS_ICON_PNGS}
  COMMENT "Packing the Windows icon")
set(QTX_WINDOWS_MANIFEST "${CMAKE_BINARY_DIR}/quibbletronix.manifest")
# The licence's name and copyright line name the licence, the year and the
# publisher.
file(STRINGS LICENSE QTX_LICENSE_HEAD LIMIT_COUNT 3)
list(GET QTX_LICENSE_HEAD 0 QTX_LICENCE)
string(REGEX REPLACE " License$" "" QTX_LICENCE "${QTX_LICENCE}")
list(GET QTX_LICENSE_HEAD 2 QTX_COPYRIGHT)
string(REGEX REPLACE "^Copyright \\(c\\) " "" QTX_COPYRIGHT "${QTX_COPYRIGHT}")
string(REGEX REPLACE "^[0-9, -]+ " "" QTX_PUBLISHER "${QTX_COPYRIGHT}")
set(QTX_DESCRIPTION "Quibbletronix, a 3D ball-and-paddle game")
configure_file(dist/windows/quibbletronix.manifest.in "${QTX_WINDOWS_MANIFEST}" @ONLY)
configure_file(dist/windows/quibbletronix.rc.in "${CMAKE_BINARY_DIR}/quibbletronix.rc" @ONLY)
target_sources(quibbletronix PRIVATE "${CMAKE_BINARY_DIR}/quibbletronix.rc")
set_source_files_properties("${CMAKE_BINARY_DIR}/quibbletronix.rc" PROPERTIES
  OBJECT_DEPENDS "${QTX_WINDOWS_ICON};${QTX_WINDOWS_MANIFEST}")

# GoogleTest from Debian's sources (googletest), built by this toolchain.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

# The board tests, with the tests' PNG reading on the stb headers.
add_executable(qtx_board_tests
  tests/board/board_bands_test.cpp
  tests/board/board_draw_test.cpp
  tests/board/board_fast_paths_test.cpp
  tests/board/board_frame_test.cpp
  tests/board/board_kept_bands_test.cpp
  tests/board/board_texture_test.cpp
  tests/windows/png_stb.cpp)
target_include_directories(qtx_board_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(qtx_board_tests SYSTEM PRIVATE ${QTX_STB_INCLUDE_DIR})
target_link_libraries(qtx_board_tests PRIVATE qtxcore gtest gtest_main)
target_compile_definitions(qtx_board_tests PRIVATE
  QTX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  QTX_BUILD_DATA_DIR="${QTX_BUILD_DATA_DIR}")

# The Windows back-end's own tests: the gamepad through a stand-in of
# XInput, the message box's text.
add_executable(qtx_win32_tests
  tests/windows/demo_lines.cpp
  tests/windows/message_text_test.cpp
  tests/windows/pad_xinput_test.cpp)
target_include_directories(qtx_win32_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(qtx_win32_tests PRIVATE qtxcore qtx_host_win32 gtest gtest_main)
# A stand-in of xinput1_4.dll with a pad of its own (tests/wine/wine_pad_test.cpp).
add_library(qtx_xinput_standin SHARED tests/windows/xinput_standin.cpp)
set_target_properties(qtx_xinput_standin PROPERTIES PREFIX "" OUTPUT_NAME xinput1_4)

# The zip: the program with its pictures in data/, where it looks first
# beside itself, the player's manual as plain text that Notepad opens
# (pandoc, lines ended CR LF) and the licence likewise.
set(QTX_README "${CMAKE_BINARY_DIR}/readme.txt")
find_program(QTX_PANDOC pandoc REQUIRED)
add_custom_command(OUTPUT "${QTX_README}"
  COMMAND "${QTX_PANDOC}" --from=markdown --to=plain --columns=76 --eol=crlf
    --output="${QTX_README}" "${CMAKE_SOURCE_DIR}/docs/manual.md"
  DEPENDS docs/manual.md
  COMMENT "Writing readme.txt from the player's manual")
add_custom_target(qtx_readme ALL DEPENDS "${QTX_README}")
configure_file(LICENSE "${CMAKE_BINARY_DIR}/LICENSE.txt" @ONLY NEWLINE_STYLE CRLF)
install(TARGETS quibbletronix RUNTIME DESTINATION .)
install(DIRECTORY "${QTX_NATIVE_PICTURES_DIR}/" DESTINATION data FILES_MATCHING PATTERN "*.pcx")
install(FILES "${QTX_README}" "${CMAKE_BINARY_DIR}/LICENSE.txt" DESTINATION .)
set(QTX_ZIP_NAME "quibbletronix-${PROJECT_VERSION}-windows-x64")
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "${QTX_ZIP_NAME}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
include(CPack)

# The installer (dist/windows/installer.nsi), beside the zip (made first,
# by cpack): the zip's very files, listed one by one for the installer and
# its uninstaller (dist/windows/file_lists.cmake).
find_program(QTX_MAKENSIS makensis REQUIRED)
set(QTX_STAGE "${CMAKE_BINARY_DIR}/installer/${QTX_ZIP_NAME}")
set(QTX_INSTALLER "${CMAKE_BINARY_DIR}/${QTX_ZIP_NAME}-setup.exe")
add_custom_target(qtx_installer
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${CMAKE_BINARY_DIR}/installer"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/installer"
  COMMAND "${CMAKE_COMMAND}" -E chdir "${CMAKE_BINARY_DIR}/installer"
    "${CMAKE_COMMAND}" -E tar xf "${CMAKE_BINARY_DIR}/${QTX_ZIP_NAME}.zip"
  COMMAND "${CMAKE_COMMAND}" -DSTAGE=${QTX_STAGE} -DOUT=${CMAKE_BINARY_DIR}/installer
    -P "${CMAKE_SOURCE_DIR}/dist/windows/file_lists.cmake"
  COMMAND "${QTX_MAKENSIS}" -V2 -DVERSION=${PROJECT_VERSION} -DPUBLISHER=${QTX_PUBLISHER}
    -DLICENCE=${QTX_LICENCE} -DSTAGE=${QTX_STAGE}
    -DFILES=${CMAKE_BINARY_DIR}/installer -DICON=${QTX_WINDOWS_ICON} -DOUTFILE=${QTX_INSTALLER}
    "${CMAKE_SOURCE_DIR}/dist/windows/installer.nsi"
  DEPENDS "${QTX_WINDOWS_ICON}"
  COMMENT "Making the installer of the zip's files"
  VERBATIM)
