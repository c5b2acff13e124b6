#pragma once

// The player preferences of the engine and the scripts over the platform's preference
// store (PreferenceStore.h). Keys are stored with every "@" replaced by "_". Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

namespace PlayerPrefs
{
// The stored value, or defaultValue when the key holds nothing or a value of another type.
int32_t GetInt(core::string_view key, int32_t defaultValue);
float GetFloat(core::string_view key, float defaultValue);
core::string GetString(core::string_view key, core::string_view defaultValue);
// The store reports success for every write; the setters answer true.
bool SetInt(core::string_view key, int32_t value);
bool SetFloat(core::string_view key, float value);
bool SetString(core::string_view key, core::string_view value);
bool HasKey(core::string_view key);
void DeleteKey(core::string_view key);
void DeleteAll();
// Writes the store to lasting storage (failures are logged by the store).
void Sync();
} // namespace PlayerPrefs
