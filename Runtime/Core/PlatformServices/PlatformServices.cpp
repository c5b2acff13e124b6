#include "Runtime/Core/PlatformServices/PlatformServices.h"

#include <atomic>

#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"

namespace
{
std::atomic<PlatformServices*> g_InstalledServices{nullptr};
}

void SetPlatformServices(PlatformServices* services)
{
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
