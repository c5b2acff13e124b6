#pragma once

// What the physics tests share: the start-up log, and a fixture whose time manager and
// physics manager are fresh for each test and published in the manager context.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Testing/RecordingPhysKit.h"
#include "Runtime/Player/TimeManager.h"

// The log of the module's start-up.
std::vector<std::string>& PhysicsStartupLog();
// Classes an executable's tests need, installed at start-up with the test classes; called
// from static initialisers.
void AddPhysicsTestClasses(void (*install)());

template <class T> T* CreateForTest(int32_t classID)
{
    return static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
}

// A fresh time manager and physics manager published in the manager context while it lives;
// a fixture on another base (a device's) holds one of its own.
struct PhysicsManagersInUse
{
    PhysicsManagersInUse()
    {
        SetManagerPtrInContext(kTimeManagerIndex, time);
        SetManagerPtrInContext(kPhysicsManagerIndex, manager);
        // The kit's scene outlives the test's manager: the defaults, gravity among them, go
        // to it again, so that no test inherits an earlier one's settings.
        manager->Reset();
        RecordingKit::Calls().clear();
    }
    ~PhysicsManagersInUse()
    {
        SetManagerPtrInContext(kPhysicsManagerIndex, nullptr);
        SetManagerPtrInContext(kTimeManagerIndex, nullptr);
        DeleteObject(manager);
        DeleteObject(time);
    }
    PhysicsManagersInUse(const PhysicsManagersInUse&) = delete;
    PhysicsManagersInUse& operator=(const PhysicsManagersInUse&) = delete;

    TimeManager* time = CreateForTest<TimeManager>(ClassID::TimeManager);
    PhysicsManager* manager = CreateForTest<PhysicsManager>(ClassID::PhysicsManager);
};

class PhysicsTest : public testing::Test, public PhysicsManagersInUse
{
};
