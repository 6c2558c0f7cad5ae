# GoogleTest and libvterm for the tests. A missing one stops the configure step with the name of
# the Debian package that brings it (scripts/test installs them all).

function(kes_missing what package)
    message(FATAL_ERROR
        "${what} is missing: install the Debian package ${package} "
        "(scripts/test installs every package the tests need), "
        "or configure with -DBUILD_TESTING=OFF to build the programs alone.")
endfunction()

find_package(GTest QUIET)
if(NOT GTest_FOUND)
    kes_missing("GoogleTest" libgtest-dev)
endif()
include(GoogleTest)
# Every gtest_discover_tests says NO_PRETTY_VALUES, so that the ctest name of a parameterized test
# is its GoogleTest name, which ends in the case's name; without it the printed parameter, often
# a dump of its bytes, is appended to the name and pads every line ctest prints.

find_package(PkgConfig QUIET)
if(NOT PkgConfig_FOUND)
    kes_missing("pkg-config" pkg-config)
endif()
pkg_check_modules(VTERM QUIET IMPORTED_TARGET vterm)
if(NOT VTERM_FOUND)
    kes_missing("libvterm" libvterm-dev)
endif()
