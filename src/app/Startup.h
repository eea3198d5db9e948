#pragma once

namespace quivvo {

/** Brings the program up in its fixed order, runs the message loop and returns the exit code. */
int runQuivvoPad(int argc, char** argv);

} // namespace quivvo
