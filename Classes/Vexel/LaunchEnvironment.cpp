#include "Classes/Vexel/LaunchEnvironment.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "Runtime/Platform/OSVersionFlags.h"
#include "Classes/Vexel/SystemLog.h"
#include "Classes/Vexel/UncaughtExceptionLogger.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/Device/GameControllers.h"

namespace
{
int SystemLogPrintHook(int /*printType*/, const char* format, va_list args)
{
    WriteSystemLogV(format, args);
    // Answer 1: the same text reaches standard output too.
    return 1;
}

// Standard output has a position when it is a file; a console or a pipe has none. The
// newline makes the stream write before it is asked.
bool StandardOutputIsFile()
{
    std::fputc('\n', stdout);
    return std::ftell(stdout) >= 0;
}
} // namespace

void PrepareLaunchEnvironment()
{
    InstallUncaughtExceptionLogger();
    SetOSVersionFlags(ComputeOSVersionFlags(GetSystemVersion().c_str()));
    if (!StandardOutputIsFile())
        SetLogPrintHook(&SystemLogPrintHook);
    setenv("XDG_CONFIG_HOME", AppendPathName(GetPlatformHomeFolder(), "Documents").c_str(), 1);
    ProbeGameControllerSupport();
}
