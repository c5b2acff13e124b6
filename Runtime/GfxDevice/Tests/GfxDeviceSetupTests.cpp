/*
 * Runs InitializeGfxDevice against a screen device hook that is replaced for one scope at a time.
 * Whatever the hook returns becomes the current device, null included, and the result says whether
 * there was one. Deferred lighting support is then worked out from the graphics caps and the
 * machine's memory.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Core/Testing/ScopedPhysicalMemory.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/Tests/ScopedGraphicsCaps.h"

namespace
{
// At namespace scope because the hook lambdas capture nothing and can still name it.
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
        // The device of the block before is still current, so null has to replace it.
        EXPECT_FALSE(InitializeGfxDevice());
        EXPECT_EQ(GetGfxDevice(), nullptr);
    }
}

TEST(InitializeGfxDevice, DerivesDeferredLightingFromTheMadeDeviceAndThePlatformsMemory)
{
    ScopedGraphicsCaps caps;
    caps->shaderLevel = 30;
    caps->hasRenderToTexture = true;
    caps->supportsRenderTextureFormat[kRTFormatDepth] = true;
    caps->hasStencilInDepthTexture = true;
    caps->hasTwoSidedStencil = true;
    ScopedHookOverride<ScreenGfxDeviceHooks> hooks(
        ScreenGfxDeviceHooks{.createScreenGfxDevice = []() -> GfxDevice* { return &g_ScreenDevice; }});
    {
        ScopedPhysicalMemory machine(256);
        // Starts as true, so false afterwards shows that the value is computed anew. The second
        // block changes only the memory, from 256 to 1024, and the answer turns to true.
        caps->supportsDeferredLighting = true;
        EXPECT_TRUE(InitializeGfxDevice());
        EXPECT_FALSE(caps->supportsDeferredLighting);
    }
    {
        ScopedPhysicalMemory machine(1024);
        EXPECT_TRUE(InitializeGfxDevice());
        EXPECT_TRUE(caps->supportsDeferredLighting);
    }
    SetGfxDevice(nullptr);
}
