// The null device's lost-device reports and its recovery.

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/NullGfxDevice.h"

TEST(NullGfxDevice, IsRendererKindFourAndUsable)
{
    NullGfxDevice device;
    EXPECT_EQ(device.GetRenderer(), 4);
    EXPECT_TRUE(device.IsValidState());
    EXPECT_TRUE(device.PresentsOutsidePlayerLoop());
}

TEST(NullGfxDevice, FrameBracketSetsAndClearsInsideFrame)
{
    NullGfxDevice device;
    device.BeginFrame();
    EXPECT_TRUE(device.IsInsideFrame());
    device.EndFrame();
    EXPECT_FALSE(device.IsInsideFrame());
}

TEST(NullGfxDevice, LostDeviceRecoversOnlyWhenRecoverable)
{
    NullGfxDevice device;
    // With the second argument left out the loss is permanent: HandleInvalidState reports failure
    // and the device stays invalid.
    device.SetLost(true);
    EXPECT_FALSE(device.IsValidState());
    EXPECT_FALSE(device.HandleInvalidState());
    EXPECT_FALSE(device.IsValidState());

    // Marked recoverable, the same loss is cleared by a single HandleInvalidState call.
    device.SetLost(true, true);
    EXPECT_TRUE(device.HandleInvalidState());
    EXPECT_TRUE(device.IsValidState());
}

TEST(GfxDeviceSlot, HoldsTheStoredDevice)
{
    // The slot is shared by the process, so this expects no earlier test to have left a device in
    // it.
    EXPECT_FALSE(IsGfxDevice());
    NullGfxDevice device;
    SetGfxDevice(&device);
    EXPECT_EQ(GetGfxDevice(), &device);
    // Emptied before the local device goes out of scope, or the slot would keep a dangling
    // pointer.
    SetGfxDevice(nullptr);
    EXPECT_EQ(GetGfxDevice(), nullptr);
}
