/*
 * Compares the typed manager accessors with the raw slots of the manager context. The slots
 * outlive a single test, so a test that fills one has to leave it empty again, or the check for
 * absent build settings would depend on the order of the tests.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/Testing/PlayerTestSupport.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
TEST(ManagerAccess, NoBuildSettingsBeforeMainDataIsRead)
{
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(kBuildSettingsIndex));
    EXPECT_EQ(nullptr, TryGetBuildSettings());
}

TEST(ManagerAccess, AccessorsReturnWhatTheContextHolds)
{
    // Declared first, so the clock is destroyed after the managers.
    ManualClock clock;
    ScopedManager<TimeManager> time(ClassID::TimeManager, kTimeManagerIndex);
    ScopedManager<InputManager> input(ClassID::InputManager, kInputManagerIndex);
    EXPECT_EQ(time.Get(), &GetTimeManager());
    EXPECT_EQ(input.Get(), &GetInputManager());

    BuildSettings settings(kMemBaseObject);
    SetManagerPtrInContext(kBuildSettingsIndex, &settings);
    EXPECT_EQ(&settings, TryGetBuildSettings());
    EXPECT_EQ(&settings, &GetBuildSettings());
    // The slot holds a plain pointer to a local object, so it is emptied while that object still
    // exists.
    SetManagerPtrInContext(kBuildSettingsIndex, nullptr);
    EXPECT_EQ(nullptr, TryGetBuildSettings());
}

TEST(ManagerAccess, DestroyingAManagerEmptiesItsSlot)
{
    {
        ManualClock clock;
        ScopedManager<TimeManager> time(ClassID::TimeManager, kTimeManagerIndex);
        EXPECT_EQ(time.Get(), GetManagerPtrFromContext(kTimeManagerIndex));
    }
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(kTimeManagerIndex));
}
} // namespace
