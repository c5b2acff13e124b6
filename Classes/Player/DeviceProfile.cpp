/*
 * Reads a device profile from a property list and converts it into the platform layer's device
 * description. ReadDeviceProfile parses the file and passes its keys to ReadInteger and
 * ReadString, which write to the caller's profile only when a key is present and valid; an absent
 * key leaves the field as the caller set it. The first bad value stops the reading, and fields
 * read before it keep their new values.
 */
#include "Classes/Player/DeviceProfile.h"

#include "Classes/Vexel/PropertyList.h"
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
bool ReadInteger(const PropertyListValue& profile, const char* key, int32_t minimum, int32_t maximum,
                 int32_t& value)
{
    const PropertyListValue* entry = profile.Find(key);
    if (entry == nullptr)
        return true;
    // The range is tested before the cast, so the narrowing to int32_t cannot change the number. A
    // Scale of 5 fails here and leaves value untouched.
    if (entry->kind != PropertyListValue::Kind::kInteger || entry->integer < minimum ||
        entry->integer > maximum)
    {
        ErrorString(Format("Device profile: %s must be an integer from %d to %d", key, minimum, maximum));
        return false;
    }
    value = static_cast<int32_t>(entry->integer);
    return true;
}

bool ReadString(const PropertyListValue& profile, const char* key, core::string& value)
{
    const PropertyListValue* entry = profile.Find(key);
    if (entry == nullptr)
        return true;
    if (entry->kind != PropertyListValue::Kind::kString)
    {
        ErrorString(Format("Device profile: %s must be a string", key));
        return false;
    }
    value = entry->string;
    return true;
}
} // namespace

bool ReadDeviceProfile(const core::string& path, DeviceProfile& profile)
{
    core::string text;
    if (!ReadFileToString(&text, path, kMaxPropertyListFileSize))
    {
        ErrorString(Format("Device profile %s could not be read", path.c_str()));
        return false;
    }
    PropertyListValue root;
    if (!ParsePropertyList(text, path, root))
        return false;
    // Keys can be looked up only in a dictionary; a list or a bare string may parse well and still
    // be no profile.
    if (root.kind != PropertyListValue::Kind::kDictionary)
    {
        ErrorString(Format("Device profile %s: not a dictionary", path.c_str()));
        return false;
    }
    return ReadInteger(root, "PixelWidth", 1, 16384, profile.pixelWidth) &&
           ReadInteger(root, "PixelHeight", 1, 16384, profile.pixelHeight) &&
           ReadInteger(root, "Scale", 1, 4, profile.scale) && ReadString(root, "Idiom", profile.idiom) &&
           ReadString(root, "DeviceName", profile.deviceName) && ReadString(root, "Model", profile.model) &&
           ReadString(root, "SystemName", profile.systemName) &&
           ReadString(root, "SystemVersion", profile.systemVersion);
}

DeviceDescription DescribeDevice(const DeviceProfile& profile)
{
    // Only the exact text "pad" makes a tablet; other idioms, misspelt ones included, count as a
    // phone.
    return {.name = profile.deviceName,
            .systemName = profile.systemName,
            .systemVersion = profile.systemVersion,
            .model = profile.model,
            .screenScale = static_cast<float>(profile.scale),
            .isTablet = profile.idiom == "pad"};
}
