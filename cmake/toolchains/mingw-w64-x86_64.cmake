# Cross-compiling for 64-bit Windows with Debian's MinGW-w64. The posix-thread flavour: Qt and the program use
# std::thread and std::mutex, which the win32-thread flavour lacks.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUIVVO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUIVVO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUIVVO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUIVVO_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${QUIVVO_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${QUIVVO_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "Archive indexer")

# Libraries and headers come from the MinGW sysroot and the cross-built prefixes only; programs run during the
# build (moc, rcc, uic) are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${QUIVVO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

