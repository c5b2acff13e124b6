/*
 * Answers small questions about the application and the device, mostly by forwarding to the
 * platform services and the device description. Backup exclusion and the processor name go
 * straight to the system calls, and vibration is reduced to a log line and a counter.
 */
#include "Runtime/Platform/SystemServices.h"

#include <atomic>

#include <sys/utsname.h>
#include <sys/xattr.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Platform/DeviceSettings.h"

core::string GetApplicationContentsPath()
{
    return GetAppBundlePath();
}

core::string GetSearchPathFolder(int32_t kind)
{
    switch (kind)
    {
    case kSearchPathDocuments:
        return GetDocumentsFolderPath();
    case kSearchPathLibrary:
        return GetLibraryFolderPath();
    case kSearchPathCaches:
        return GetCachesFolderPath();
    default:
        return core::string();
    }
}

void SetNoBackupAttribute(const char* path)
{
    // Size 1 stores just this byte, without a terminator; flags 0 creates the attribute or
    // replaces one already there.
    const char one = 1;
    (void)setxattr(path, kNoBackupAttribute, &one, 1, 0);
}

void ResetNoBackupAttribute(const char* path)
{
    (void)removexattr(path, kNoBackupAttribute);
}

HeaderDictionary HeaderMapToDictionary(const core::map<core::string, core::string>& map)
{
    HeaderDictionary dictionary;
    dictionary.reserve(map.size());
    for (const auto& [name, value] : map)
        dictionary.emplace_back(name, value);
    return dictionary;
}

core::string GetProcessorType()
{
    utsname system;
    // An empty machine name is treated like a failed call, so callers get a non-empty text.
    if (uname(&system) != 0 || system.machine[0] == '\0')
        return "UNKNOWN";
    return system.machine;
}

core::string GetOperatingSystem()
{
    const DeviceDescription& device = GetDeviceDescription();
    return Format("%s %s", device.systemName.c_str(), device.systemVersion.c_str());
}

bool IsIPhone()
{
    // A prefix test: "iPhone5,1" passes, "iPad2,1" does not.
    return core::string_view(GetDeviceDescription().model).starts_with("iPhone");
}

namespace
{
// Relaxed order is enough because the count guards no other data.
std::atomic<int32_t> s_VibrateCount{0};
} // namespace

void Vibrate()
{
    s_VibrateCount.fetch_add(1, std::memory_order_relaxed);
    LogPrintf("Vibrate\n");
}

int32_t GetVibrateCount()
{
    return s_VibrateCount.load(std::memory_order_relaxed);
}
