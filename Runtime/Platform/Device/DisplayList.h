#pragma once

// Tells the scripts which displays exist: raises the deferred displays-updated event, then
// calls the script method Display.RecreateDisplayList with an array of native pointers, one
// per display, each the display's screen handle, in the platform's screen order. Nothing is
// called before the scripting host exists or when the engine assembly has no Display class;
// an exception the method throws is discarded. Main thread.

#include <span>

void UpdateDisplayList(std::span<void* const> screens);
