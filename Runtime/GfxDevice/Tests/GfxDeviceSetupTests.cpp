#include <gtest/gtest.h>

#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/Tests/ScopedGraphicsCaps.h"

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

namespace
{
void MakeDeferredCapable(GraphicsCaps& caps)
{
    caps.shaderLevel = 30;
    caps.hasRenderToTexture = true;
    caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
    caps.hasStencilInDepthTexture = true;
    caps.hasTwoSidedStencil = true;
}
} // namespace

TEST(FinishGraphicsCaps, DeferredLightingNeedsEveryConditionAndEnoughOrUnknownMemory)
{
    struct Case
    {
        const char* what;
        void (*change)(GraphicsCaps&);
        int32_t memoryMB;
        bool expected;
    };
    const Case cases[] = {
        {"all", [](GraphicsCaps&) {}, 450, true},
        {"memory unknown", [](GraphicsCaps&) {}, 0, true},
        {"too little memory", [](GraphicsCaps&) {}, 449, false},
        {"shader level", [](GraphicsCaps& c) { c.shaderLevel = 20; }, 1024, false},
        {"render textures", [](GraphicsCaps& c) { c.hasRenderToTexture = false; }, 1024, false},
        {"depth format", [](GraphicsCaps& c) { c.supportsRenderTextureFormat[kRTFormatDepth] = false; }, 1024,
         false},
        {"stencil in depth", [](GraphicsCaps& c) { c.hasStencilInDepthTexture = false; }, 1024, false},
        {"two-sided stencil", [](GraphicsCaps& c) { c.hasTwoSidedStencil = false; }, 1024, false},
    };
    for (const Case& c : cases)
    {
        ScopedGraphicsCaps caps;
        MakeDeferredCapable(GetGraphicsCaps());
        c.change(GetGraphicsCaps());
        FinishGraphicsCaps(c.memoryMB);
        EXPECT_EQ(caps->hasDeferredLighting, c.expected) << c.what;
    }
}

TEST(FinishGraphicsCaps, RunsWhenTheDeviceIsMadeWithThePlatformsMemory)
{
    ScopedGraphicsCaps caps;
    MakeDeferredCapable(GetGraphicsCaps());
    {
        ScopedHookOverride<ScreenGfxDeviceHooks> hooks(
            ScreenGfxDeviceHooks{.createScreenGfxDevice = []() -> GfxDevice* { return &g_ScreenDevice; },
                                 .getPhysicalMemoryMB = []() -> int32_t { return 256; }});
        caps->hasDeferredLighting = true;
        EXPECT_TRUE(InitializeGfxDevice());
        EXPECT_FALSE(caps->hasDeferredLighting);
    }
    {
        ScopedHookOverride<ScreenGfxDeviceHooks> hooks(
            ScreenGfxDeviceHooks{.createScreenGfxDevice = []() -> GfxDevice* { return &g_ScreenDevice; }});
        EXPECT_TRUE(InitializeGfxDevice());
        EXPECT_TRUE(caps->hasDeferredLighting);
    }
    SetGfxDevice(nullptr);
}

TEST(GraphicsCaps, DefaultsOfStaticConstruction)
{
    const GraphicsCaps caps;
    EXPECT_EQ(caps.shaderLevel, 20);
    EXPECT_EQ(caps.maxLights, 8);
    EXPECT_EQ(caps.maxTexImageUnits, 1);
    EXPECT_EQ(caps.maxRenderTextureSize, 128);
    for (int32_t format = 0; format < kRenderTextureFormatCount; ++format)
        EXPECT_EQ(caps.supportsRenderTextureFormat[format], format == 7 || format == 9) << format;
}
