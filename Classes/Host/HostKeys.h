#pragma once

// The keys a host reports, by the engine's key names ("escape", "up", "return", "a", "1",
// "left shift" ...): the window's X11 key symbols map to them, and the headless input script
// names them. The engine turns a name into its key code.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

// The engine's name of an X11 key symbol; null for a key the hosts do not report. Letters
// are reported by their lower-case names whatever the shift state.
const char* HostKeyNameForKeySym(uint64_t keySym);
// Whether a host reports the key of this name.
bool IsHostKeyName(core::string_view name);
