# Installed: the two programs in bin/, their manual pages, and the example configuration in
# share/kestra/. `cpack -G DEB` makes a Debian package of the same files.
install(FILES examples/KESTRA.CFG DESTINATION ${CMAKE_INSTALL_DATADIR}/kestra)

set(CPACK_PACKAGE_NAME kestra-setup)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "KESTRA setup maintainers <kestra-setup@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "KESTRA configuration editor (kescfg) and back-annotation launcher (kesback)")
set(CPACK_PACKAGE_DESCRIPTION
    "kescfg is the full-screen, function-key-driven editor of a KESTRA configuration file, \
seven menu screens on an 80 x 25 terminal. kesback starts back annotation of a drawing.")
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}_${CPACK_PACKAGE_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
