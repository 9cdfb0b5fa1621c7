# The Windows build's own part, cross-built with cmake/mingw-w64.cmake
# (tools/windows-build): the rooms and the game are built as natively, with
# the host's Windows back-end (host/win32/); here the program becomes one of
# the windows subsystem, the board tests a Windows program that tests/wine/
# runs under Wine, and the zip is packed.

# No console window opens beside the game.
set_target_properties(quibbletronix PROPERTIES WIN32_EXECUTABLE ON)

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

# The zip: the program with its pictures in data/, where it looks first
# beside itself, the player's manual and the licence.
install(TARGETS quibbletronix RUNTIME DESTINATION .)
install(DIRECTORY "${QTX_NATIVE_PICTURES_DIR}/" DESTINATION data FILES_MATCHING PATTERN "*.pcx")
install(FILES docs/manual.md DESTINATION .)
if(EXISTS "${CMAKE_SOURCE_DIR}/LICENSE")
  install(FILES LICENSE DESTINATION .)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "quibbletronix-${PROJECT_VERSION}-windows-x64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
include(CPack)
