#pragma once

// Engine values kept in the player preferences: texts, and booleans stored as the words "yes"
// and "no" (the hardware report's flags). Main thread.

#include "Runtime/Core/Utilities/CoreString.h"

// The stored text, empty when the key holds none.
core::string GetPreferenceString(core::string_view key);
void SetPreferenceString(core::string_view key, core::string_view value);
// True for a stored "yes", false for "no"; anything else (nothing, "", "Yes") gives the
// default.
bool GetPreferenceBool(core::string_view key, bool defaultValue);
void SetPreferenceBool(core::string_view key, bool value);
