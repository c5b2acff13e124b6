#include "Runtime/Platform/ScreenSleep.h"

namespace
{
// Main thread.
bool g_ScreenCanSleep = true;
} // namespace

bool GetScreenCanSleep()
{
    return g_ScreenCanSleep;
}

void SetScreenCanSleep(bool canSleep)
{
    g_ScreenCanSleep = canSleep;
}
