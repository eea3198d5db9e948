# Configures the consumer project and compiles its source against quivvo_app's public headers and generated
# layouts (which compiles the libraries below quivvo_app too, for their generated headers); generating the
# build already checks that every target quivvo_app brings along resolves in the consumer's tree.
# Usage: cmake -DSOURCE=<consumer dir> -DBINARY=<build dir> -DQUIVVO_SOURCE_DIR=<checkout> -P check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/QuivvoBuildTree.cmake)
quivvo_build_tree(SOURCE ${SOURCE} BINARY ${BINARY}
    CONFIGURE -DQUIVVO_SOURCE_DIR=${QUIVVO_SOURCE_DIR}
    BUILD --target CMakeFiles/quivvo_consumer.dir/main.cpp.o)
