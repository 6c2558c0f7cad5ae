# Installed: the two programs in bin/, their manual pages and kescfg's bash completion (from their
# own folders), the example configuration in share/kestra/, and the copyright and changelog in
# share/doc/kestra-setup/. `cpack -G DEB` makes a Debian package of the same files; the lintian
# override installed with them says why kesback is linked statically.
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
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
