# kes_gzip(TARGET SOURCE OUTPUT): OUTPUT is SOURCE compressed with `gzip -9n`, made at build time
# by TARGET, which is built by default. -n keeps the file name and time stamp out of the gzip
# header, so the same source always gives the same bytes. OUTPUT's folder is made first, since
# Make, unlike Ninja, does not make it.
include_guard(GLOBAL)
find_program(KES_GZIP gzip REQUIRED)

function(kes_gzip target source output)
    get_filename_component(folder ${output} DIRECTORY)
    add_custom_command(OUTPUT ${output}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                       COMMAND ${KES_GZIP} -9n -c ${source} > ${output}
                       DEPENDS ${source}
                       VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
