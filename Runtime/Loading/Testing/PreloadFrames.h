#pragma once

// Runs frames of the loading thread's per-frame step until a condition holds, for tests of
// operations on the real loading thread.

#include <functional>

#include "Runtime/Serialize/PreloadManager.h"

// False after a bound that only a hang reaches.
inline bool FramesUntil(const std::function<bool()>& condition)
{
    for (int frame = 0; frame < 20000; ++frame)
    {
        if (condition())
            return true;
        GetPreloadManager().UpdatePreloading();
    }
    return condition();
}
