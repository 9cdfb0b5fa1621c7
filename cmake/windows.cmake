# The Windows build, cross-built with cmake/mingw-w64.cmake (tools/windows-build).
# Until the host has a Windows back-end it holds what builds for Windows
# without one: the game's rooms and the board as a library, the board tests
# and the probes that the tests in tests/windows/ run under Wine, and the
# zip with the pictures, the README and the licence.
add_compile_options(-Wall -Wextra)
# Each function and variable in a section of its own, so that a program
# links only what it reaches (the board tests reach two of the game's
# render states, not its console).
add_compile_options(-ffunction-sections -fdata-sections)

# The stb header library (Debian's libstb-dev) writes and reads PNG files
# here: Debian ships no libpng for MinGW. Only its own folder is added, never
# the system's include folder.
find_path(QTX_STB_INCLUDE_DIR stb_image_write.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH)
if(NOT QTX_STB_INCLUDE_DIR)
  message(FATAL_ERROR "stb_image_write.h not found: install libstb-dev (tools/setup)")
endif()
add_library(qtx_stb INTERFACE)
target_include_directories(qtx_stb SYSTEM INTERFACE ${QTX_STB_INCLUDE_DIR})

# The pictures come from the native build's pictures tool.
set(QTX_NATIVE_PICTURES_DIR "" CACHE PATH "The native build's data folder with the twelve pictures")

# The game's rooms and the platform's parts that need no window system.
file(GLOB QTX_WIN_GAME_SOURCES CONFIGURE_DEPENDS
  shell/*.cpp world/*.cpp render/*.cpp assets/*.cpp input/*.cpp)
list(REMOVE_ITEM QTX_WIN_GAME_SOURCES "${CMAKE_SOURCE_DIR}/shell/main.cpp")
file(GLOB QTX_WIN_BOARD_SOURCES CONFIGURE_DEPENDS board/*.cpp)
add_library(qtxgame STATIC ${QTX_WIN_GAME_SOURCES} ${QTX_WIN_BOARD_SOURCES}
  host/clock.cpp host/dinput.cpp events/record.cpp events/script_input.cpp
  host/program_folder.cpp host/win32/png_write.cpp)
target_include_directories(qtxgame PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(qtxgame PRIVATE
  QTX_VERSION="${PROJECT_VERSION}"
  QTX_BUILD_DATA_DIR="${QTX_NATIVE_PICTURES_DIR}"
  QTX_INSTALL_DATA_DIR="data")
target_link_libraries(qtxgame PRIVATE qtx_stb)
# As natively: no multiply-add contraction in the board, and its eight-wide
# loop built for AVX2 and chosen at run time.
set_source_files_properties(${QTX_WIN_BOARD_SOURCES} PROPERTIES COMPILE_OPTIONS "-ffp-contract=off")
set_source_files_properties(board/spans_avx2.cpp PROPERTIES
  COMPILE_OPTIONS "-mavx2;-ffp-contract=off")

# GoogleTest from Debian's sources (libgtest-dev), built by this toolchain.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

# The board tests as a Windows program (run under Wine by tests/windows/).
file(GLOB QTX_WIN_BOARD_TESTS CONFIGURE_DEPENDS tests/board_*_test.cpp)
add_executable(qtx_board_tests ${QTX_WIN_BOARD_TESTS}
  tests/windows/png_stb.cpp tests/windows/display_nowhere.cpp)
target_link_libraries(qtx_board_tests PRIVATE qtxgame qtx_stb gtest gtest_main)
target_link_options(qtx_board_tests PRIVATE -Wl,--gc-sections)
target_compile_definitions(qtx_board_tests PRIVATE
  QTX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  QTX_BUILD_DATA_DIR="${QTX_NATIVE_PICTURES_DIR}")

# The screenshot writer on its own, and a window of the real Windows API.
add_executable(png_write_probe tests/windows/png_write_probe.cpp host/win32/png_write.cpp)
target_include_directories(png_write_probe PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(png_write_probe PRIVATE qtx_stb)
add_executable(window_probe WIN32 tests/windows/window_probe.cpp)
target_include_directories(window_probe PRIVATE ${CMAKE_SOURCE_DIR})

# The zip: the program (once the host's Windows back-end builds it) with its
# pictures in data/, where it looks first, the README and the licence.
if(TARGET quibbletronix)
  install(TARGETS quibbletronix RUNTIME DESTINATION .)
endif()
file(GLOB QTX_WIN_PICTURES "${QTX_NATIVE_PICTURES_DIR}/*.pcx")
install(FILES ${QTX_WIN_PICTURES} DESTINATION data)
install(FILES README.md DESTINATION .)
if(EXISTS "${CMAKE_SOURCE_DIR}/LICENSE")
  install(FILES LICENSE DESTINATION .)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "quibbletronix-${PROJECT_VERSION}-windows-x64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
include(CPack)
