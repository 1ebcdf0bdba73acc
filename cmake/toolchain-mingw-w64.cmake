# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 toolchain
# (package g++-mingw-w64-x86-64-posix):
#   cmake -S ... -B ... -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake
#
# The -posix compilers, not the -win32 ones: only their C++ library has
# std::thread, std::mutex and std::this_thread::sleep_for.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DEVYATIK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DEVYATIK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DEVYATIK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DEVYATIK_MINGW_TRIPLE}-windres)

# Headers, libraries and CMake packages come from the MinGW tree only, so
# that nothing built for Linux is picked up by mistake; programs run during
# the build (code generators, ...) are the build machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${DEVYATIK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
