# The Windows build (cross-compiled with MinGW-w64; see scripts/windows-build). The port is read
# through the Windows communications API (src/acquisition/WindowsSerialDevice) and Windows-1251
# is our own table, so Qt Core is all the library needs.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core)
# The program's icon and version resource (src/app/vezha.rc.in).
enable_language(RC)

# The benchmark, the fuzzer and the Debian package are Linux matters.
set(VEZHA_BUILD_BENCH OFF CACHE BOOL "" FORCE)
