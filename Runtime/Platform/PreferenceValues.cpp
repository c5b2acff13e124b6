#include "Runtime/Platform/PreferenceValues.h"

#include "Runtime/Platform/PlayerPrefs.h"

namespace
{
constexpr const char* kYes = "yes";
constexpr const char* kNo = "no";
} // namespace

core::string GetPreferenceString(core::string_view key)
{
    return PlayerPrefs::GetString(key, "");
}

void SetPreferenceString(core::string_view key, core::string_view value)
{
    PlayerPrefs::SetString(key, value);
}

bool GetPreferenceBool(core::string_view key, bool defaultValue)
{
    const core::string value = GetPreferenceString(key);
    if (value == kYes)
        return true;
    if (value == kNo)
        return false;
    return defaultValue;
}

void SetPreferenceBool(core::string_view key, bool value)
{
    SetPreferenceString(key, value ? kYes : kNo);
}
