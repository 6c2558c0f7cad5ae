# Makes the screen pictures afresh in FRESH with PROGRAM and checks that COMMITTED holds the same
# .svg files, byte for byte. Run by ctest as pictures.match_committed.
cmake_minimum_required(VERSION 3.25)

set(refresh "Refresh them with: cmake --build --preset default --target pictures")

file(REMOVE_RECURSE "${FRESH}")
execute_process(COMMAND "${PROGRAM}" "${FRESH}" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "screen_pictures failed (${made})")
endif()

file(GLOB fresh_files RELATIVE "${FRESH}" "${FRESH}/*.svg")
file(GLOB committed_files RELATIVE "${COMMITTED}" "${COMMITTED}/*.svg")
list(SORT fresh_files)
list(SORT committed_files)

set(faults "")
foreach(name IN LISTS fresh_files)
    if(NOT name IN_LIST committed_files)
        string(APPEND faults "  missing from ${COMMITTED}: ${name}\n")
        continue()
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                            "${FRESH}/${name}" "${COMMITTED}/${name}"
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        string(APPEND faults "  differs: ${name} (diff ${COMMITTED}/${name} ${FRESH}/${name})\n")
    endif()
endforeach()
foreach(name IN LISTS committed_files)
    if(NOT name IN_LIST fresh_files)
        string(APPEND faults "  not made by screen_pictures (remove it): ${COMMITTED}/${name}\n")
    endif()
endforeach()

if(faults)
    message(FATAL_ERROR "The committed screen pictures are not what screen_pictures makes now:\n"
                        "${faults}${refresh}")
endif()
list(LENGTH fresh_files count)
message(STATUS "${count} screen pictures match ${COMMITTED}")
