#pragma once

// The two-way table between key codes and key names. Keys, mouse buttons and joystick
// buttons share one code space, 0 to kKeyCodeCount - 1, where 0 means no key; people and
// stored input axes name them by lower-case key names ("left ctrl", "mouse 0",
// "joystick 2 button 5"). The maps are built once by InitKeyNameMaps (the input manager's
// class init callback) and freed by CleanupKeyNameMaps; both run on the main thread at
// start-up and shutdown, and the lookups are read-only in between.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

// Codes 0-569: the input manager's key-state bit sets cover exactly this range.
constexpr int32_t kKeyCodeCount = 570;
constexpr int32_t kMouseButtonKeyBase = 323;
constexpr int32_t kJoystickButtonKeyBase = 330;
constexpr int32_t kJoystickButtonsPerJoystick = 20;
// Joystick 0 stands for all joysticks together; 1-11 are single joysticks.
constexpr int32_t kJoystickCount = 12;

// Builds both maps; does nothing while they exist.
void InitKeyNameMaps();
void CleanupKeyNameMaps();

// The code of an exact (case-sensitive) name; 0 for an unknown name or before the maps exist.
int32_t StringToKey(core::string_view name);
// The name of a code; "" for a code without a name.
core::string KeyToString(int32_t key);
