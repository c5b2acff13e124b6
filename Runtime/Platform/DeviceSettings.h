#pragma once

// What the device says about itself: its system version and its screen's density. Until the
// device profile is read, the answers are those of the default device. Main thread.

#include "Runtime/Core/Utilities/CoreString.h"

// The operating system's version, "8.0" for the default device.
core::string GetSystemVersion();
// The shell sets the version of the device profile it runs, before the launch environment
// reads it.
void SetSystemVersion(core::string_view version);
// Dots per inch of the main screen; 0 while no device profile gives it.
float GetScreenDPI();
