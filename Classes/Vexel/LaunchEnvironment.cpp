#include "Classes/Vexel/LaunchEnvironment.h"

#include <syslog.h>

#include <cstdarg>
#include <cstdio>

#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
int SystemLogPrintHook(int /*printType*/, const char* format, va_list args)
{
    vsyslog(LOG_NOTICE, format, args);
    // Answer 1: the same text reaches standard output too.
    return 1;
}

// A file has a readable position; a terminal or a pipe does not.
bool StandardOutputIsFile()
{
    return ftell(stdout) != -1;
}
} // namespace

void PrepareLaunchEnvironment()
{
    if (!StandardOutputIsFile())
        SetLogPrintHook(&SystemLogPrintHook);
}
