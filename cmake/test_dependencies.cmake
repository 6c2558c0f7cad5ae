# GoogleTest and libvterm for the tests. A missing one stops the configure step with the name of
# the Debian package that brings it (scripts/test installs them all).

function(kes_missing what package)
    message(FATAL_ERROR
        "${what} is missing: install the Debian package ${package} "
        "(scripts/test installs every package the tests need), "
        "or configure with -DBUILD_TESTING=OFF to build the programs alone.")
endfunction()

# A cross build (Windows) builds GoogleTest from the source that Debian's googletest package
# installs, with the build's own compiler; it needs no libvterm, as its tests drive no terminal.
if(CMAKE_CROSSCOMPILING)
    set(KES_GTEST_SOURCE /usr/src/googletest)
    if(NOT EXISTS ${KES_GTEST_SOURCE}/CMakeLists.txt)
        kes_missing("The GoogleTest source" googletest)
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    # Its build defines GTest::gtest and GTest::gtest_main, as the installed package does.
    add_subdirectory(${KES_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
    find_package(GTest QUIET)
    if(NOT GTest_FOUND)
        kes_missing("GoogleTest" libgtest-dev)
    endif()
endif()
include(GoogleTest)

# The tests of a GoogleTest program, each a ctest test. NO_PRETTY_VALUES: the ctest name of a
# parameterized test is its GoogleTest name, which ends in the case's name; without it the
# printed parameter, often a dump of its bytes, is appended to the name and pads every line ctest
# prints. Under wine the listing of the first program of a run waits for wine to wake up, longer
# than discovery's default 5 s on a prefix that has just been made.
function(kes_discover_tests target)
    gtest_discover_tests(${target} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 ${ARGN})
endfunction()

if(CMAKE_CROSSCOMPILING)
    return()
endif()

find_package(PkgConfig QUIET)
if(NOT PkgConfig_FOUND)
    kes_missing("pkg-config" pkg-config)
endif()
pkg_check_modules(VTERM QUIET IMPORTED_TARGET vterm)
if(NOT VTERM_FOUND)
    kes_missing("libvterm" libvterm-dev)
endif()
