# Warnings and sanitizers shared by every target of ours.
add_library(quivvo_compile_options INTERFACE)
target_compile_options(quivvo_compile_options INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow>
    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU,Clang>>:-Wnon-virtual-dtor>
    $<$<AND:$<BOOL:${QUIVVO_WERROR}>,$<CXX_COMPILER_ID:GNU,Clang>>:-Werror>)
target_compile_definitions(quivvo_compile_options INTERFACE QT_NO_CONTEXTLESS_CONNECT QT_NO_KEYWORDS)
if(QUIVVO_SANITIZE)
    target_compile_options(quivvo_compile_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(quivvo_compile_options INTERFACE -fsanitize=address,undefined)
endif()
# MinGW's linker writes PE files, which know no RELRO, and its checked functions would need libssp.
if(NOT QUIVVO_SANITIZE AND NOT WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # Hardening as Debian builds its packages: checked string and memory functions, and relocations bound
    # and made read-only at start-up.
    target_compile_definitions(quivvo_compile_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    target_link_options(quivvo_compile_options INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()
