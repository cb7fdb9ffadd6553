#pragma once

#include "standalonelib/Wiring.h"

/// The whole life of the program. Returns its exit code: 0 when all went well, 1 after a failure that has been
/// reported, 2 for an invalid command line, -1 after an unexpected error, and 128 plus the number of a signal.
int RunApplication(int& argc, char** argv, Wiring wiring);
