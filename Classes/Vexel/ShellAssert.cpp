/*
 * Reports a failed assertion on standard error and flushes all output streams first, because abort
 * need not.
 */
#include "Classes/Vexel/ShellAssert.h"

#include <cstdio>
#include <cstdlib>

void ShellAssertionFailed(const char* message)
{
    std::fprintf(stderr, "Assertion failure: %s\n", message);
    std::fflush(nullptr);
    std::abort();
}
