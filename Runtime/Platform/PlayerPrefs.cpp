/*
 * Forwards the preference calls to whichever store GetPreferenceStore returns at that moment,
 * after rewriting the key. It holds no state of its own, and changes reach the disk only when Sync
 * is called on a store that saves.
 */
#include "Runtime/Platform/PlayerPrefs.h"

#include <algorithm>

#include "Runtime/Platform/PreferenceStore.h"

namespace
{
// "a@b" becomes "a_b", so these two keys name the same entry. Every function here that takes a key
// must go through this, or it would miss what the others stored.
core::string StoredKey(core::string_view key)
{
    core::string stored(key);
    std::replace(stored.begin(), stored.end(), '@', '_');
    return stored;
}
} // namespace

namespace PlayerPrefs
{
int32_t GetInt(core::string_view key, int32_t defaultValue)
{
    // The store overwrites the local parameter only when it finds an int, so returning it gives
    // either the stored value or the default.
    GetPreferenceStore().GetInt(StoredKey(key), defaultValue);
    return defaultValue;
}

float GetFloat(core::string_view key, float defaultValue)
{
    GetPreferenceStore().GetFloat(StoredKey(key), defaultValue);
    return defaultValue;
}

core::string GetString(core::string_view key, core::string_view defaultValue)
{
    core::string value(defaultValue);
    GetPreferenceStore().GetString(StoredKey(key), value);
    return value;
}

bool SetInt(core::string_view key, int32_t value)
{
    GetPreferenceStore().SetInt(StoredKey(key), value);
    return true;
}

bool SetFloat(core::string_view key, float value)
{
    GetPreferenceStore().SetFloat(StoredKey(key), value);
    return true;
}

bool SetString(core::string_view key, core::string_view value)
{
    GetPreferenceStore().SetString(StoredKey(key), value);
    return true;
}

bool HasKey(core::string_view key)
{
    return GetPreferenceStore().HasKey(StoredKey(key));
}

void DeleteKey(core::string_view key)
{
    GetPreferenceStore().DeleteKey(StoredKey(key));
}

void DeleteAll()
{
    GetPreferenceStore().DeleteAll();
}

void Sync()
{
    GetPreferenceStore().Sync();
}
} // namespace PlayerPrefs
