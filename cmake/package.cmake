# Installed: the two programs in bin/, their manual pages and kescfg's bash completion (from their
# own folders), the example configuration in share/kestra/, and the copyright and changelog in
# share/doc/kestra-setup/. `cpack -G DEB` makes a Debian package of the same files; the lintian
# override installed with them says why lintian's notes on them do not apply.
include(${PROJECT_SOURCE_DIR}/cmake/gzip.cmake)

set(CPACK_PACKAGE_NAME kestra-setup)

install(FILES ${PROJECT_SOURCE_DIR}/examples/KESTRA.CFG DESTINATION ${CMAKE_INSTALL_DATADIR}/kestra)
kes_gzip(package_changelog ${PROJECT_SOURCE_DIR}/package/changelog
         ${PROJECT_BINARY_DIR}/package/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/package/copyright ${PROJECT_BINARY_DIR}/package/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
install(FILES ${PROJECT_SOURCE_DIR}/package/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${CPACK_PACKAGE_NAME})

# A stripped install (cmake --install --strip, and cpack) also drops the compilers' notes in the
# .comment section, which strip keeps. Runs after the programs' own install rules.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(program kescfg kesback)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section .comment
                                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                            COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")

set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "kestra-setup authors <kestra-setup@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "KESTRA configuration editor (kescfg) and back-annotation launcher (kesback)")
# One line of the control file per line here; lintian wants each at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "kescfg is the full-screen, function-key-driven editor of a KESTRA configuration
file: printer, graphics adapter, plotter, mouse, the drawing editor's options,
title block, libraries and bill of materials, on seven menu screens of 80 x 25
characters. kesback starts back annotation of a drawing: it runs the KESTRA
programs kespass and back one after the other.")
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}_${CPACK_PACKAGE_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# kescfg's completion is a file that only bash-completion reads.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
# The Debian packages that making the package needs, from their one list; cpack refuses to make
# it when their programs are missing (package_tools.cmake).
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/debian-packages CPACK_KES_PACKAGE_TOOLS
     REGEX "^package:")
string(REGEX REPLACE "^package: *" "" CPACK_KES_PACKAGE_TOOLS "${CPACK_KES_PACKAGE_TOOLS}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_tools.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
