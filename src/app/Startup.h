#pragma once

#include <QUrl>

namespace quivvo {

/** What a build of the program may choose when it starts it; the shipped program leaves everything as it is. */
struct StartupOptions {
    /** Where "Check for updates" looks; the maker's own address when empty. */
    QUrl updateDocumentUrl;
};

/** Brings the program up in its fixed order, runs the message loop and returns the exit code. */
int runQuivvoPad(int argc, char** argv, const StartupOptions& options = {});

} // namespace quivvo
