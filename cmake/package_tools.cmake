# Read by cpack before it makes a package. A Debian package's Depends come from dpkg-shlibdeps,
# which CPack runs on the files that `file` says are programs: without `file` CPack stops with an
# error that names neither package, and without dpkg-shlibdeps it makes a package with no
# Depends. Either missing refuses the package, with the command that installs what it needs.
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(KES_FILE_PROGRAM file)
    find_program(KES_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
    set(missing)
    if(NOT KES_FILE_PROGRAM)
        list(APPEND missing file)
    endif()
    if(NOT KES_SHLIBDEPS_PROGRAM)
        list(APPEND missing dpkg-shlibdeps)
    endif()
    if(missing)
        execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(user STREQUAL "0")
            set(install "apt-get install ${CPACK_KES_PACKAGE_TOOLS}")
        else()
            string(CONCAT install "sudo apt-get install ${CPACK_KES_PACKAGE_TOOLS}\n"
                          "(where you have no sudo, ask an administrator to install them)")
        endif()
        list(JOIN missing " and " missing)
        message(FATAL_ERROR "No Debian package made: CPack needs the programs file and "
                            "dpkg-shlibdeps to find what the package depends on, and cannot find "
                            "${missing}. Install the packages that making the package needs, then "
                            "run cpack again:\n    ${install}\n")
    endif()
endif()
