#pragma once

// The Linux answers of the platform layer. The per-user folders live under one home
// folder: the folder given to SetPlatformHomeFolder, else the environment variable
// VEXEL_HOME, else $XDG_DATA_HOME/Vexel, else $HOME/.local/share/Vexel. Under it:
// Documents/, Library/ and Library/Caches/.

#include "Runtime/Core/PlatformServices/PlatformServices.h"

constexpr const char* kPlatformHomeVariable = "VEXEL_HOME";

class LinuxPlatformServices : public PlatformServices
{
public:
    // sysconf's online processor count.
    int GetProcessorCount() override;
    // sysconf's physical page count times the page size, asked once.
    int32_t GetPhysicalMemoryMB() override;
    // No Linux machine is of a known device generation: 0.
    int32_t DeviceGenerationFromModel() override;
    // The system version is the kernel's release (uname).
    bool IsSystemVersionInRange(core::string_view minimum, core::string_view maximum) override;
    // The folder of /proc/self/exe, read once.
    core::string GetAppBundlePath() override;
    core::string GetDocumentsFolderPath() override;
    core::string GetCachesFolderPath() override;
    core::string GetLibraryFolderPath() override;
    // CLOCK_MONOTONIC.
    double GetTimeSinceStartup() override;

    static LinuxPlatformServices& Get();
};

// Overrides the home folder for every thread; "" returns to the environment and defaults.
void SetPlatformHomeFolder(core::string_view folder);
// "" when no home can be found.
core::string GetPlatformHomeFolder();
