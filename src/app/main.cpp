/*
 * Passes the process arguments on with default StartupOptions, so updateDocumentUrl stays empty.
 */
#include "app/Startup.h"

int main(int argc, char** argv)
{
    return quivvo::runQuivvoPad(argc, argv);
}
