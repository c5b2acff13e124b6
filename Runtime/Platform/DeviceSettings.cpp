#include "Runtime/Platform/DeviceSettings.h"

core::string GetSystemVersion()
{
    return "8.0";
}

float GetScreenDPI()
{
    return 0.0f;
}
