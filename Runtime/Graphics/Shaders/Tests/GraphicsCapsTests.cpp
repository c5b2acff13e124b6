/*
 * Checks the graphics capability record: its defaults, the rule that decides deferred lighting,
 * and the refusal of shader levels below 20. The deferred test starts each row from a record that
 * meets the conditions, lets the row break at most one of them, and runs the update under a chosen
 * memory size.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Testing/ScopedPhysicalMemory.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// Fills in what deferred lighting needs apart from memory, which each row sets separately. A row
// that spoils one field therefore shows the effect of that field alone.
GraphicsCaps DeferredCapable()
{
    GraphicsCaps caps;
    caps.shaderLevel = 30;
    caps.hasRenderToTexture = true;
    caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
    caps.hasStencilInDepthTexture = true;
    caps.hasTwoSidedStencil = true;
    return caps;
}
} // namespace

TEST(GraphicsCaps, DefaultsOfStaticConstruction)
{
    const GraphicsCaps caps;
    for (const core::string* text : {&caps.rendererName, &caps.vendorName, &caps.versionString,
                                     &caps.fullVersionString, &caps.driverVersion})
        EXPECT_TRUE(text->empty());
    EXPECT_EQ(caps.shaderLevel, 20);
    EXPECT_EQ(caps.videoMemoryMB, 16.0f);
    EXPECT_EQ(caps.maxLights, 8);
    EXPECT_EQ(caps.maxAnisoLevel, 1);
    EXPECT_EQ(caps.maxTexUnits, 8);
    EXPECT_EQ(caps.maxTexImageUnits, 1);
    EXPECT_EQ(caps.maxTexCoords, 1);
    EXPECT_EQ(caps.maxTextureSize, 256);
    EXPECT_EQ(caps.maxCubeMapSize, 64);
    EXPECT_EQ(caps.maxRenderTextureSize, 128);
    EXPECT_EQ(caps.maxMRTs, 1);
    EXPECT_TRUE(caps.hasFixedFunction);
    for (int format = 0; format < kTextureFormatCount; ++format)
        EXPECT_EQ(caps.supportsTextureFormat[format], format <= 14) << format;
    for (int format = 0; format < kRenderTextureFormatCount; ++format)
        EXPECT_EQ(caps.supportsRenderTextureFormat[format], format == 7 || format == 9) << format;
    // Joined into one expression, so a failure tells that some flag is set but not which.
    EXPECT_FALSE(caps.hasRenderToTexture || caps.hasStencilInDepthTexture || caps.hasTwoSidedStencil ||
                 caps.supportsDeferredLighting || caps.hasComputeShaders || caps.hasInstancing ||
                 caps.hasNativeShadowMap || caps.hasHalfFloatVertices);
    EXPECT_TRUE(caps.shadowKeywordFlag && caps.lightingPassFlag && caps.hasImageEffects);
    EXPECT_EQ(caps.maxVaryingVectors, 0);
}

TEST(GraphicsCaps, DeferredLightingNeedsEveryConditionAndMoreThan449MegabytesOrAFailedQuery)
{
    struct Case
    {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, which lets each row
        // carry its own edit.
        void (*change)(GraphicsCaps&);
        // The machine's memory for this row; 0 stands for a failed query, which counts as enough.
        int32_t memoryMB;
        bool expected;
    };
    // 450 and 449 pin both sides of the limit. The rows that break a field use 1024, so memory
    // cannot be the reason they come out false.
    const Case cases[] = {
        {"all", [](GraphicsCaps&) {}, 450, true},
        {"memory query failed", [](GraphicsCaps&) {}, 0, true},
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
        ScopedPhysicalMemory machine(c.memoryMB);
        GraphicsCaps caps = DeferredCapable();
        // Starts as the opposite of the expected answer, so an update that writes nothing fails on
        // the true rows as well as on the false ones.
        caps.supportsDeferredLighting = !c.expected;
        c.change(caps);
        caps.UpdateDeferredLightingSupport();
        EXPECT_EQ(caps.supportsDeferredLighting, c.expected) << c.what;
    }
}

TEST(GraphicsCaps, EveryGPUIsSupported)
{
    // An empty text means supported. This asks the process-wide record rather than a local one.
    EXPECT_EQ(GetGraphicsCaps().CheckGPUSupported(), "");
}

TEST(GraphicsCaps, ARecordBelowShaderLevel20IsRefusedWithItsLevel)
{
    // 20 and 19 are the two sides of the limit, and the row with 0 shows that the message prints
    // the record's own level.
    const struct
    {
        int32_t shaderLevel;
        const char* reason;
    } cases[] = {
        {30, ""},
        {20, ""},
        {19, "shader level 19 is below the 20 the engine's shaders need"},
        {0, "shader level 0 is below the 20 the engine's shaders need"},
    };
    for (const auto& c : cases)
    {
        GraphicsCaps caps;
        caps.shaderLevel = c.shaderLevel;
        EXPECT_EQ(caps.CheckGPUSupported(), c.reason) << c.shaderLevel;
    }
}
