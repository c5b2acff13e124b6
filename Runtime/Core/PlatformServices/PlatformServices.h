#pragma once

// What the core asks of the platform: the processor count, the physical memory, the
// application's folders and a monotonic clock. The core calls the free functions below; they answer through
// the installed PlatformServices, the Linux one unless a test or the shell installs another.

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
core::string GetAppBundlePath();
core::string GetDocumentsFolderPath();
core::string GetCachesFolderPath();
core::string GetLibraryFolderPath();
double GetTimeSinceStartup();
