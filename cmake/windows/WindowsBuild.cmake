# The Windows build (cross-compiled with MinGW-w64; see scripts/windows-build).
#
# Qt's serial port and Qt 5 compatibility modules are optional here: the port is read through
# the Windows communications API (src/acquisition/WindowsSerialDevice), and without the
# compatibility module its one codec, Windows-1251, comes from src/windows/compat.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core)
find_package(Qt6 6.4 QUIET OPTIONAL_COMPONENTS SerialPort Core5Compat)

if(NOT TARGET Qt6::SerialPort)
    add_library(Qt6::SerialPort INTERFACE IMPORTED)
endif()
if(NOT TARGET Qt6::Core5Compat)
    message(STATUS "Qt Core5Compat not found: Windows-1251 from src/windows/compat")
    add_library(Qt6::Core5Compat INTERFACE IMPORTED)
    set_target_properties(Qt6::Core5Compat PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/src/windows/compat)
endif()

# The benchmark, the fuzzer and the Debian package are Linux matters.
set(VEZHA_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# The serial device of the Windows build replaces the QSerialPort one in the core library.
function(vezha_windows_core target)
    target_sources(${target} PRIVATE
        ${PROJECT_SOURCE_DIR}/src/acquisition/WindowsSerialDevice.cpp
        ${PROJECT_SOURCE_DIR}/src/acquisition/WindowsSerialDevice.h)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/src/acquisition/QSerialPortDevice.cpp
        TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()
