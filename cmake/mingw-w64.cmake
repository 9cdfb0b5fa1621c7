# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX
# threads flavour, for std::thread), linked statically so that the programs
# need no DLL that Windows does not ship.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QTX_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QTX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QTX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QTX_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QTX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and the threads library inside the program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
