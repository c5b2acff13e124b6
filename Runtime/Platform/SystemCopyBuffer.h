#pragma once

// The text behind the scripts' system copy buffer: one process-wide string, empty at start,
// not connected to any system clipboard. Main thread.

#include "Runtime/Core/Utilities/CoreString.h"

core::string GetSystemCopyBuffer();
void SetSystemCopyBuffer(core::string_view text);
