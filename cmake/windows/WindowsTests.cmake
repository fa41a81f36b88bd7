# The library's GoogleTest suite in the Windows build, run under wine by scripts/windows-check.
# Left out: what needs a pseudo-terminal or the simulated pyrometer (the Linux device's own
# tests), and what needs POSIX calls or Linux file systems (tmpfs, /dev/full, effective user).
# The window tests need QtTest, which the Windows toolchain does not build.

# GoogleTest from Debian's sources (package googletest), built with the cross compiler.
set(VEZHA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE) # Windows threads, as on MSVC
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VEZHA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
if(NOT TARGET GTest::gtest) # GoogleTest 1.12 names it so itself
    add_library(GTest::gtest ALIAS gtest)
endif()

add_library(vezha_test_support STATIC
    support/Cp1251Bytes.h
    support/FakeClock.h
    support/QtPrinters.h
    support/ReferenceDataFileReader.cpp support/ReferenceDataFileReader.h
    support/SessionRig.h
    support/ShownReadings.h
    support/TempDir.cpp support/TempDir.h
    support/TestLocale.h
    support/TextLineCursor.h)
target_include_directories(vezha_test_support PUBLIC support)
target_link_libraries(vezha_test_support PUBLIC vezha_core vezha_devtools_prompts GTest::gtest)

add_executable(core_tests core_main.cpp
    acquisition/ComPortNamesTest.cpp
    acquisition/FrameDecoderTest.cpp
    acquisition/PortReconnectTest.cpp
    acquisition/ReadingFreshnessTest.cpp
    acquisition/WindowsSerialDeviceTest.cpp
    cli/VezhaExportTest.cpp
    recording/Cp1251TextFileTest.cpp
    recording/CsvExportTest.cpp
    recording/DataFileLoaderTest.cpp
    recording/DataFileReaderTest.cpp
    recording/DateTimeNumberTest.cpp
    recording/GraphSeriesTest.cpp
    recording/KillDuringRecordingTest.cpp
    recording/RangeStatisticsTest.cpp
    recording/RecordLinesTest.cpp
    recording/RecordingSessionTest.cpp
    recording/SessionFilesTest.cpp
    recording/TextFormatsTest.cpp
    windows/Windows1251CodecTest.cpp)
target_link_libraries(core_tests PRIVATE vezha_test_support)
target_compile_definitions(core_tests PRIVATE VEZHA_EXPORT_PATH="$<TARGET_FILE:vezha-export>")
add_dependencies(core_tests vezha-export)

add_executable(record_tests core_main.cpp
    cli/DurationTextTest.cpp cli/RecordCommandLineTest.cpp cli/StatusOutputTest.cpp)
target_link_libraries(record_tests PRIVATE vezha_record_parts vezha_test_support)
