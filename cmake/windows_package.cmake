# The Windows release, `cpack -G ZIP` in the windows build: the two programs, the example
# configuration, the manuals as text and the licence, side by side in one folder, every text
# with DOS line ends.
set(KES_TEXTS ${PROJECT_BINARY_DIR}/texts)
find_program(KES_GROFF groff REQUIRED)

# A text file with CR LF line ends, made at build time by the command given, whose standard
# output it is; the command is run by sh with the words that follow it.
function(kes_dos_text output script)
    add_custom_command(OUTPUT ${output}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${KES_TEXTS}
                       COMMAND sh -c "${script} | sed 's/$/\\r/' > \"$0\"" ${output} ${ARGN}
                       DEPENDS ${ARGN}
                       VERBATIM)
endfunction()

# The manuals as a terminal shows them, in UTF-8 (as Notepad reads a text), without the
# overstrikes that make bold and underlined.
foreach(page kescfg kesback)
    kes_dos_text(${KES_TEXTS}/${page}.txt "${KES_GROFF} -man -Tutf8 -P-cbuo \"$1\""
                 ${PROJECT_SOURCE_DIR}/man/${page}.1)
    list(APPEND KES_TEXT_FILES ${KES_TEXTS}/${page}.txt)
endforeach()
kes_dos_text(${KES_TEXTS}/LICENSE.txt "cat \"$1\"" ${PROJECT_SOURCE_DIR}/LICENSE)
list(APPEND KES_TEXT_FILES ${KES_TEXTS}/LICENSE.txt)
add_custom_target(windows_texts ALL DEPENDS ${KES_TEXT_FILES})

install(FILES ${KES_TEXT_FILES} ${PROJECT_SOURCE_DIR}/examples/KESTRA.CFG DESTINATION .)

set(CPACK_PACKAGE_NAME kestra-setup)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-windows-x64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)
