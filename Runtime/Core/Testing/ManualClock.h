#pragma once

// A clock that a test moves by hand, installed as the platform services for its lifetime.
// Only the clock answers: folders are empty, the processor count is 1. A test that needs more
// of the platform derives from it.

#include "Runtime/Core/PlatformServices/PlatformServices.h"

class ManualClock : public PlatformServices
{
public:
    explicit ManualClock(double start = 100.0) : m_Now(start) { SetPlatformServices(this); }
    ~ManualClock() override { SetPlatformServices(nullptr); }

    void Advance(double seconds) { m_Now += seconds; }
    void Set(double now) { m_Now = now; }
    double Now() const { return m_Now; }

    int GetProcessorCount() override { return 1; }
    int32_t GetPhysicalMemoryMB() override { return 0; }
    int32_t DeviceGenerationFromModel() override { return 0; }
    bool IsSystemVersionInRange(core::string_view, core::string_view) override { return false; }
    core::string GetAppBundlePath() override { return core::string(); }
    core::string GetDocumentsFolderPath() override { return core::string(); }
    core::string GetCachesFolderPath() override { return core::string(); }
    core::string GetLibraryFolderPath() override { return core::string(); }
    double GetTimeSinceStartup() override { return m_Now; }

private:
    double m_Now;
};
