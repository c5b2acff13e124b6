#pragma once

// Which operating-system versions the device's system version reaches, computed once at
// launch (before anything reads them) and read by the whole platform layer: the OpenGL ES
// 3.0 context and launch images from 7.0, the screens' native scale from 8.0, and so on.
// Versions compare numerically, component by component ("10.2" is later than "9.0"; a
// missing component counts as 0). Main thread writes once; any thread reads after.

struct OSVersionFlags
{
    bool iOS42 = false;
    bool iOS43 = false;
    bool iOS5 = false;
    bool iOS6 = false;
    bool iOS7 = false;
    bool iOS8 = false;
};

// Each flag is set unless the system version orders before its version.
OSVersionFlags ComputeOSVersionFlags(const char* systemVersion);
void SetOSVersionFlags(const OSVersionFlags& flags);
const OSVersionFlags& GetOSVersionFlags();
