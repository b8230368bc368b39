// The console on POSIX systems: standard output and error are the terminal's, or where they were sent.
#include "platform/Console.h"

void PrepareConsole() {}
