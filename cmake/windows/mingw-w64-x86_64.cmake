# Cross compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads
# variant: Qt 6 and std::jthread need the winpthreads-backed std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VEZHA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VEZHA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VEZHA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VEZHA_MINGW_TRIPLE}-windres)
set(CMAKE_AR /usr/bin/${VEZHA_MINGW_TRIPLE}-ar)
set(CMAKE_RANLIB /usr/bin/${VEZHA_MINGW_TRIPLE}-ranlib)

# The cross-built Qt prefix is passed in CMAKE_PREFIX_PATH; searching happens
# only inside the MinGW sysroot and that prefix, never in the host's /usr.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${VEZHA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
