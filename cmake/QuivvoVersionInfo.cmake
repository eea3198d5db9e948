# The program's version information, in one place: the ELF record on Linux is generated from these variables
# (and a Windows VERSIONINFO block is to be generated from the same ones). Values are UTF-8.
include_guard(DIRECTORY)

set(QUIVVO_COMPANY "Brambleworth")
set(QUIVVO_PRODUCT_NAME "quivvoPad")
set(QUIVVO_FILE_DESCRIPTION "quivvoPad")
set(QUIVVO_ORIGINAL_FILENAME "quivvoPad")
set(QUIVVO_FILE_VERSION "${PROJECT_VERSION}")
set(QUIVVO_PRODUCT_VERSION "${PROJECT_VERSION}")
set(QUIVVO_INTERNAL_NAME "${QUIVVO_PRODUCT_NAME} ${PROJECT_VERSION}")
set(QUIVVO_COPYRIGHT_YEAR "2024")
set(QUIVVO_COPYRIGHT "Copyright © ${QUIVVO_COPYRIGHT_YEAR} ${QUIVVO_COMPANY}")
set(QUIVVO_TRADEMARKS "${QUIVVO_PRODUCT_NAME} is a trademark of ${QUIVVO_COMPANY}")
set(QUIVVO_COMMENTS "${QUIVVO_COMPANY} - Keeping your desk awake while you step away")

# Each key of the record and the variable that holds its value, in the order the program numbers the fields.
set(QUIVVO_VERSION_INFO_KEYS
    CompanyName QUIVVO_COMPANY
    FileDescription QUIVVO_FILE_DESCRIPTION
    FileVersion QUIVVO_FILE_VERSION
    InternalName QUIVVO_INTERNAL_NAME
    LegalCopyright QUIVVO_COPYRIGHT
    LegalTrademarks QUIVVO_TRADEMARKS
    OriginalFilename QUIVVO_ORIGINAL_FILENAME
    ProductName QUIVVO_PRODUCT_NAME
    ProductVersion QUIVVO_PRODUCT_VERSION
    Comments QUIVVO_COMMENTS)

# quivvo_add_version_record(<name> [OMIT <key>...]): an OBJECT library whose one object carries the version
# record. Its object must be linked into an executable directly: in a static archive nothing would pull it in.
# OMIT leaves keys out (at least one must stay), for test programs whose record lacks them.
function(quivvo_add_version_record name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "OMIT")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "quivvo_add_version_record(${name}): unexpected arguments '${arg_UNPARSED_ARGUMENTS}'")
    endif()
    set(keys "")
    set(entries "")
    set(pairs ${QUIVVO_VERSION_INFO_KEYS})
    while(pairs)
        list(POP_FRONT pairs key variable)
        list(APPEND keys ${key})
        if(key IN_LIST arg_OMIT)
            continue()
        endif()
        if(NOT DEFINED ${variable})
            message(FATAL_ERROR "quivvo_add_version_record(${name}): ${variable} (the value of ${key}) is not set")
        endif()
        # The value becomes a C++ string literal; the record itself separates entries with NUL bytes.
        set(value "${${variable}}")
        string(REPLACE "\\" "\\\\" value "${value}")
        string(REPLACE "\"" "\\\"" value "${value}")
        string(REPLACE "\n" "\\n" value "${value}")
        string(APPEND entries "    \"${key}=${value}\\0\"\n")
    endwhile()
    foreach(key IN LISTS arg_OMIT)
        if(NOT key IN_LIST keys)
            message(FATAL_ERROR "quivvo_add_version_record(${name}): OMIT names '${key}', which is no key of the record")
        endif()
    endforeach()
    if(entries STREQUAL "")
        message(FATAL_ERROR "quivvo_add_version_record(${name}): OMIT leaves no key in the record")
    endif()
    # An empty literal ends the list, so every entry's line looks the same.
    set(QUIVVO_RECORD_ENTRIES "${entries}    \"\"")
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src/platform/elf/ElfVersionRecord.cpp.in ${source} @ONLY)
    add_library(${name} OBJECT ${source})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src/platform)
    target_compile_features(${name} PRIVATE cxx_std_20)
    target_link_libraries(${name} PRIVATE quivvo_compile_options)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()
