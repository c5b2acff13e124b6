#pragma once

// What the player-manager tests share: a clock the test moves by hand, and managers made
// through the class registry and destroyed after the test.

#include <cmath>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/ManualClock.h"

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
