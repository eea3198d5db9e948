# The Windows executable's resources, from the same texts as the Linux build's ELF record
# (cmake/QuivvoVersionInfo.cmake): the VERSIONINFO block, the application manifest and the main icon.
include_guard(DIRECTORY)
include(${CMAKE_CURRENT_LIST_DIR}/QuivvoVersionInfo.cmake)

# quivvo_add_windows_resources(<executable>): compiles the resource script into the executable.
function(quivvo_add_windows_resources target)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(resources ${PROJECT_SOURCE_DIR}/resources)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
    file(MAKE_DIRECTORY ${out})

    # The fixed version fields take four numbers; a shorter version is padded with zeros.
    set(numbers ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
    list(TRANSFORM numbers REPLACE "^$" "0")
    list(JOIN numbers "," QUIVVO_RC_VERSION_COMMAS)

    set(entries "")
    set(pairs ${QUIVVO_VERSION_INFO_KEYS})
    while(pairs)
        list(POP_FRONT pairs key variable)
        if(NOT DEFINED ${variable})
            message(FATAL_ERROR "quivvo_add_windows_resources(${target}): ${variable} (the value of ${key}) is not set")
        endif()
        # A resource-script string: backslashes escape, a quote is doubled; the script is UTF-8 (code_page).
        set(value "${${variable}}")
        string(REPLACE "\\" "\\\\" value "${value}")
        string(REPLACE "\"" "\"\"" value "${value}")
        if(value MATCHES "\n")
            message(FATAL_ERROR "quivvo_add_windows_resources(${target}): ${key} holds a line break")
        endif()
        string(APPEND entries "            VALUE \"${key}\", \"${value}\"\n")
    endwhile()
    string(REGEX REPLACE "\n$" "" QUIVVO_RC_ENTRIES "${entries}")

    configure_file(${resources}/windows/quivvoPad.manifest.in ${out}/${target}.manifest @ONLY)
    set(QUIVVO_RC_MANIFEST ${out}/${target}.manifest)
    set(QUIVVO_RC_ICON ${out}/${target}.ico)
    configure_file(${resources}/windows/quivvoPad.rc.in ${out}/${target}.rc @ONLY)

    set(pictures "")
    foreach(size 16 32 48 64 128 256)
        list(APPEND pictures ${resources}/icons/quivvoPad-${size}.png)
    endforeach()
    add_custom_command(
        OUTPUT ${out}/${target}.ico
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/png-to-ico.py ${out}/${target}.ico ${pictures}
        DEPENDS ${PROJECT_SOURCE_DIR}/cmake/png-to-ico.py ${pictures}
        COMMENT "Making the main icon of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${out}/${target}.rc)
    # windres does not see the files a script names; the rebuild must know them.
    set_source_files_properties(${out}/${target}.rc PROPERTIES
        OBJECT_DEPENDS "${out}/${target}.ico;${out}/${target}.manifest")
endfunction()
