#pragma once

// What the core asks of the platform: the processor count, the physical memory, the
// device's generation and system version, the application's folders and a monotonic clock. The core calls the
// free functions below; they answer through the installed PlatformServices, the Linux one unless a test or
// the shell installs another.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

class PlatformServices
{
public:
    virtual ~PlatformServices() = default;

    // The hardware processor count; 0 when the query fails.
    virtual int GetProcessorCount() = 0;
    // The machine's physical memory in MB; 0 when the query fails.
    virtual int32_t GetPhysicalMemoryMB() = 0;
    // The generation code of the device's hardware model (10: "iPad2," models numbered
    // below 5); 0 for a model of no known generation.
    virtual int32_t DeviceGenerationFromModel() = 0;
    // Whether the system version is at least `minimum` and below `maximum`, comparing the
    // dot-separated numbers in turn ("4.3" < "4.10").
    virtual bool IsSystemVersionInRange(core::string_view minimum, core::string_view maximum) = 0;
    // The folder that holds the application.
    virtual core::string GetAppBundlePath() = 0;
    // The user's documents, caches and library folders for this application.
    virtual core::string GetDocumentsFolderPath() = 0;
    virtual core::string GetCachesFolderPath() = 0;
    virtual core::string GetLibraryFolderPath() = 0;
    // Seconds since the first call, from a monotonic clock.
    virtual double GetTimeSinceStartup() = 0;
};

// Null reinstalls the Linux services. The services must outlive their use; install them
// before other threads ask.
void SetPlatformServices(PlatformServices* services);
PlatformServices& GetPlatformServices();

int GetProcessorCount();
int32_t GetPhysicalMemoryMB();
int32_t DeviceGenerationFromModel();
bool IsSystemVersionInRange(core::string_view minimum, core::string_view maximum);
// Compares two versions by their dot-separated numbers (missing numbers count as 0, a
// number's non-digit tail is ignored): negative, 0 or positive.
int CompareVersionNumbers(core::string_view a, core::string_view b);
core::string GetAppBundlePath();
core::string GetDocumentsFolderPath();
core::string GetCachesFolderPath();
core::string GetLibraryFolderPath();
double GetTimeSinceStartup();
