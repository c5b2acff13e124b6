/*
 * Forwards the free platform queries to the installed services, found through one atomic pointer
 * on each call, so an exchange takes effect at the next query. While the pointer is null the Linux
 * services answer, so no set-up is needed first. The version comparison works on its arguments
 * alone and asks no services.
 */
#include "Runtime/Core/PlatformServices/PlatformServices.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"

namespace
{
std::atomic<PlatformServices*> g_InstalledServices{nullptr};
}

void SetPlatformServices(PlatformServices* services)
{
    // Pairs with the acquire load below: a thread that sees the pointer also sees the object as it
    // was before the install.
    g_InstalledServices.store(services, std::memory_order_release);
}

PlatformServices& GetPlatformServices()
{
    PlatformServices* services = g_InstalledServices.load(std::memory_order_acquire);
    return services != nullptr ? *services : LinuxPlatformServices::Get();
}

int GetProcessorCount()
{
    return GetPlatformServices().GetProcessorCount();
}

core::string GetAppBundlePath()
{
    return GetPlatformServices().GetAppBundlePath();
}

core::string GetDocumentsFolderPath()
{
    return GetPlatformServices().GetDocumentsFolderPath();
}

core::string GetCachesFolderPath()
{
    return GetPlatformServices().GetCachesFolderPath();
}

core::string GetLibraryFolderPath()
{
    return GetPlatformServices().GetLibraryFolderPath();
}

int32_t GetPhysicalMemoryMB()
{
    return GetPlatformServices().GetPhysicalMemoryMB();
}

double GetTimeSinceStartup()
{
    return GetPlatformServices().GetTimeSinceStartup();
}

int32_t DeviceGenerationFromModel()
{
    return GetPlatformServices().DeviceGenerationFromModel();
}

bool IsSystemVersionInRange(core::string_view minimum, core::string_view maximum)
{
    return GetPlatformServices().IsSystemVersionInRange(minimum, maximum);
}

int CompareVersionNumbers(core::string_view a, core::string_view b)
{
    // One number of a version and the rest after its dot.
    const auto next = [](core::string_view& version)
    {
        uint64_t number = 0;
        size_t at = 0;
        // Capped at every digit, so a long run of digits stays at UINT32_MAX instead of wrapping
        // round.
        for (; at < version.size() && version[at] >= '0' && version[at] <= '9'; ++at)
            number = std::min<uint64_t>(number * 10 + static_cast<uint64_t>(version[at] - '0'), UINT32_MAX);
        // The search starts after the digits: "15-rc1.2" gives 15, skips "-rc1" and leaves "2".
        const size_t dot = version.find('.', at);
        version = dot == core::string_view::npos ? core::string_view() : version.substr(dot + 1);
        return number;
    };
    // Runs until both are used up: "4.3" and "4.3.0" end equal, while "4.3" and "4.10" stop at 3
    // against 10 with -1.
    while (!a.empty() || !b.empty())
    {
        const uint64_t left = next(a);
        const uint64_t right = next(b);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}
