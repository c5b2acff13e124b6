#include <gtest/gtest.h>

#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

namespace
{
NullGfxDevice g_ScreenDevice;
} // namespace

TEST(InitializeGfxDevice, MakesThePlatformsDeviceCurrentAndAnswersWhetherThereWasOne)
{
    EXPECT_FALSE(InitializeGfxDevice());
    EXPECT_EQ(GetGfxDevice(), nullptr);
    {
        ScopedHookOverride<ScreenGfxDeviceHooks> hooks(
            ScreenGfxDeviceHooks{.createScreenGfxDevice = []() -> GfxDevice* { return &g_ScreenDevice; }});
        EXPECT_TRUE(InitializeGfxDevice());
        EXPECT_EQ(GetGfxDevice(), &g_ScreenDevice);
    }
    {
        ScopedHookOverride<ScreenGfxDeviceHooks> hooks(
            ScreenGfxDeviceHooks{.createScreenGfxDevice = []() -> GfxDevice* { return nullptr; }});
        EXPECT_FALSE(InitializeGfxDevice());
        EXPECT_EQ(GetGfxDevice(), nullptr);
    }
}
