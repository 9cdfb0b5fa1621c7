# The Windows build, cross-built with cmake/mingw-w64.cmake (tools/windows-build):
# the same rooms as natively with the host's Windows back-end (host/win32/),
# the game, the board tests that tests/wine/ runs under Wine, and the zip
# with the pictures, the README and the licence.
add_compile_options(-Wall -Wextra)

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

file(GLOB QTX_BOARD_SOURCES CONFIGURE_DEPENDS board/*.cpp)
add_library(qtx_board STATIC ${QTX_BOARD_SOURCES})
# As natively: no multiply-add contraction, and the eight-wide loop built
# for AVX2 and chosen at run time.
target_compile_options(qtx_board PRIVATE -ffp-contract=off)
set_source_files_properties(board/spans_avx2.cpp PROPERTIES COMPILE_OPTIONS "-mavx2")
target_include_directories(qtx_board PUBLIC ${CMAKE_SOURCE_DIR})

# The host with its Windows back-end in place of SDL's and the stb PNG
# writer in place of libpng's.
file(GLOB QTX_HOST_SOURCES CONFIGURE_DEPENDS host/*.cpp host/win32/*.cpp events/*.cpp)
list(REMOVE_ITEM QTX_HOST_SOURCES "${CMAKE_SOURCE_DIR}/host/png_write.cpp")
add_library(qtx_host STATIC ${QTX_HOST_SOURCES})
target_include_directories(qtx_host PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qtx_host PRIVATE qtx_stb PUBLIC qtx_board user32 gdi32 winmm)
target_link_libraries(qtx_board PUBLIC qtx_host)

file(GLOB QTX_GAME_SOURCES CONFIGURE_DEPENDS
  shell/*.cpp world/*.cpp render/*.cpp assets/*.cpp input/*.cpp)
list(REMOVE_ITEM QTX_GAME_SOURCES "${CMAKE_SOURCE_DIR}/shell/main.cpp")
add_library(qtxcore STATIC ${QTX_GAME_SOURCES})
target_include_directories(qtxcore PUBLIC ${CMAKE_SOURCE_DIR})
# The pictures are looked for beside the program, in data/.
target_compile_definitions(qtxcore PRIVATE
  QTX_VERSION="${PROJECT_VERSION}"
  QTX_BUILD_DATA_DIR="${QTX_NATIVE_PICTURES_DIR}"
  QTX_INSTALL_DATA_DIR="data")
target_link_libraries(qtxcore PUBLIC qtx_host qtx_board)

# A program of the windows subsystem: no console window opens beside it.
add_executable(quibbletronix WIN32 shell/main.cpp)
target_link_libraries(quibbletronix PRIVATE qtxcore)

# GoogleTest from Debian's sources (libgtest-dev), built by this toolchain.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

# The board tests as a Windows program, with the tests' PNG reading and
# writing on the stb headers.
file(GLOB QTX_WIN_BOARD_TESTS CONFIGURE_DEPENDS tests/board_*_test.cpp)
add_executable(qtx_board_tests ${QTX_WIN_BOARD_TESTS} tests/windows/png_stb.cpp)
target_link_libraries(qtx_board_tests PRIVATE qtxcore qtx_stb gtest gtest_main)
target_compile_definitions(qtx_board_tests PRIVATE
  QTX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  QTX_BUILD_DATA_DIR="${QTX_NATIVE_PICTURES_DIR}")

# The zip: the program with its pictures in data/, where it looks first
# beside itself, the README and the licence.
install(TARGETS quibbletronix RUNTIME DESTINATION .)
install(DIRECTORY "${QTX_NATIVE_PICTURES_DIR}/" DESTINATION data FILES_MATCHING PATTERN "*.pcx")
install(FILES README.md DESTINATION .)
if(EXISTS "${CMAKE_SOURCE_DIR}/LICENSE")
  install(FILES LICENSE DESTINATION .)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "quibbletronix-${PROJECT_VERSION}-windows-x64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
include(CPack)
