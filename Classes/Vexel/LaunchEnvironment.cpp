#include "Classes/Vexel/LaunchEnvironment.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "Classes/Vexel/SystemLog.h"
#include "Classes/Vexel/UncaughtExceptionLogger.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Platform/Device/GameControllers.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/OSVersionFlags.h"
#include "Runtime/Platform/V4L2VideoCapture.h"

namespace
{
int SystemLogPrintHook(int /*printType*/, const char* format, va_list args)
{
    WriteSystemLogV(format, args);
    // Answer 1: the same text reaches standard output too.
    return 1;
}

// Standard output has a position when it is a file; a console or a pipe has none. Asked of
// the descriptor, so that nothing is written to find out.
bool StandardOutputIsFile()
{
    return lseek(STDOUT_FILENO, 0, SEEK_CUR) >= 0;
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
    SetVideoCaptureBackend(&GetV4L2CaptureBackend());
}
