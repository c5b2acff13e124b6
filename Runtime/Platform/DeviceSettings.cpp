#include "Runtime/Platform/DeviceSettings.h"

#include "Runtime/Core/Utilities/NeverDestroyed.h"

namespace
{
// Main thread: written once at launch.
core::string& SystemVersion()
{
    static NeverDestroyed<core::string> version("8.0");
    return version.Get();
}
} // namespace

core::string GetSystemVersion()
{
    return SystemVersion();
}

void SetSystemVersion(core::string_view version)
{
    SystemVersion().assign(version.data(), version.size());
}

float GetScreenDPI()
{
    return 0.0f;
}
