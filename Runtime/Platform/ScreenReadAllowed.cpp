#include "Runtime/Platform/ScreenReadAllowed.h"

namespace
{
// Main thread.
bool g_ScreenReadAllowed = true;
} // namespace

bool GetScreenReadAllowed()
{
    return g_ScreenReadAllowed;
}

void SetScreenReadAllowed(bool allowed)
{
    g_ScreenReadAllowed = allowed;
}
