#pragma once

// What the player-manager tests share: a clock the test moves by hand, and managers made
// through the class registry and destroyed after the test.

#include <cmath>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"

// Installs itself as the platform services for its lifetime; only the clock answers.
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

// A manager made by its class's factory, optionally published in the manager context.
template <class T> class ScopedManager
{
public:
    explicit ScopedManager(int32_t classID, int32_t contextIndex = -1)
        : m_Manager(static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        if (contextIndex >= 0)
            SetManagerPtrInContext(contextIndex, m_Manager);
    }
    ~ScopedManager() { DeleteObject(m_Manager); }
    ScopedManager(const ScopedManager&) = delete;
    ScopedManager& operator=(const ScopedManager&) = delete;

    T* Get() const { return m_Manager; }
    T* operator->() const { return m_Manager; }
    T& operator*() const { return *m_Manager; }

private:
    T* m_Manager;
};
