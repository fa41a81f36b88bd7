# GoogleTest for the Windows build, whose library suites (tests/CMakeLists.txt) run under wine
# from scripts/windows-check.

# GoogleTest from Debian's sources (package googletest), built with the cross compiler.
set(VEZHA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE) # Windows threads, as on MSVC
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VEZHA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
if(NOT TARGET GTest::gtest) # GoogleTest 1.12 names it so itself
    add_library(GTest::gtest ALIAS gtest)
endif()
