// The light pre-pass's rules that need no device: the layer stencil table, the base pass's
// stencil tags, how a light is drawn and how many passes it takes.

#include <gtest/gtest.h>

#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/RenderPaths/LightCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/PrePassRenderLoop.h"

namespace
{
// Excluded layers are handed the bits 0x08, 0x04, 0x02 and 0x01 in ascending layer order, and a
// layer that is lit or comes too late gets 0. With 0x3E, layers 1 to 4 use up the four bits and
// layer 5 is left without one.
TEST(PrePassLayerStencil, TheFourLowestExcludedLayersGetBitsThreeToZero)
{
    const struct
    {
        const char* what;
        uint32_t excluded;
        // Layer and stencil bit, 0 for none.
        std::vector<std::pair<int, uint8_t>> bits;
    } cases[] = {
        {"nothing excluded", 0u, {{0, 0}, {5, 0}, {31, 0}}},
        {"layer 5 alone", 1u << 5, {{5, 0x08}, {4, 0}, {6, 0}}},
        {"five layers", 0x3Eu, {{1, 0x08}, {2, 0x04}, {3, 0x02}, {4, 0x01}, {5, 0}}},
        {"the highest layers", 0xC0000000u, {{30, 0x08}, {31, 0x04}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const LayerStencilBits layers = MakeLayerStencilBits(c.excluded);
        // The full mask is kept even when it names more layers than there are bits.
        EXPECT_EQ(layers.excludedLayers, c.excluded);
        for (const auto& [layer, bit] : c.bits)
            EXPECT_EQ(layers.bits[layer], bit) << "layer " << layer;
    }
    // A light that leaves layers 1 to 5 unlit keeps the four stencil bits it can test.
    EXPECT_EQ(ExcludedLayerStencilBits(MakeLayerStencilBits(0x3Eu), ~0x3Eu), 0x0F);
    // A light whose mask holds all layers has none to leave out, so the result is 0 although the
    // table has assigned all four bits.
    EXPECT_EQ(ExcludedLayerStencilBits(MakeLayerStencilBits(0x3Eu), ~0u), 0);
}

// The value starts at 0xC0. Lightmaps or probes take away 0x40, lying beyond the shadow distance
// adds 0x20, and an excluded layer adds its own bit from the table. The last row combines them:
// 0x80 + 0x20 + 0x08 = 0xA8.
TEST(PrePassLayerStencil, ObjectsAreTaggedByLightmapShadowDistanceAndLayer)
{
    const LayerStencilBits layers = MakeLayerStencilBits(1u << 5);
    const struct
    {
        const char* what;
        PrePassStencilInput input;
        uint8_t expected;
    } cases[] = {
        {"plain", {false, false, false, 0}, 0xC0},
        {"lightmapped", {true, false, false, 0}, 0x80},
        {"lit by probes", {false, true, false, 0}, 0x80},
        {"beyond the shadow distance", {false, false, true, 0}, 0xE0},
        {"on the excluded layer", {false, false, false, 5}, 0xC8},
        {"all of it", {true, false, true, 5}, 0xA8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrePassStencilValue(layers, c.input), c.expected) << c.what;
}

// A directional light is a quad whatever its clipping, and a point or spot light becomes one only
// when it reaches both the near and the far plane. Otherwise a spot is a pyramid, and a point
// picks its sphere by screen height, with the switch somewhere between 0.2 and 0.3.
TEST(PrePassLights, AreDrawnAsQuadsOrVolumesByKindReachAndScreenHeight)
{
    const struct
    {
        const char* what;
        int32_t type;
        bool nearClipped;
        bool farClipped;
        float screenHeight;
        PrePassLightShape expected;
    } cases[] = {
        {"directional", Light::kDirectional, false, false, 1.0f, PrePassLightShape::kQuad},
        {"point around the camera reaching the far plane", Light::kPoint, true, true, 1.0f,
         PrePassLightShape::kQuad},
        {"point of screen height 0.3", Light::kPoint, false, false, 0.3f, PrePassLightShape::kIcosphere},
        {"point of screen height 0.2", Light::kPoint, false, false, 0.2f, PrePassLightShape::kIcosahedron},
        {"point around the camera", Light::kPoint, true, false, 0.2f, PrePassLightShape::kIcosahedron},
        {"spot", Light::kSpot, false, true, 0.5f, PrePassLightShape::kPyramid},
        {"spot reaching both planes", Light::kSpot, true, true, 0.5f, PrePassLightShape::kQuad},
    };
    for (const auto& c : cases)
    {
        CulledLight light;
        light.type = c.type;
        light.nearClipped = c.nearClipped;
        light.farClipped = c.farClipped;
        // The width stays at 0.5 in all rows, so only the height can account for the two different
        // point meshes.
        light.screenRect = Rectf{0.0f, 0.0f, 0.5f, c.screenHeight};
        EXPECT_EQ(ChoosePrePassLightShape(light), c.expected) << c.what;
    }
    EXPECT_STREQ(PrePassLightMeshName(PrePassLightShape::kIcosphere), "icosphere.fbx");
    EXPECT_STREQ(PrePassLightMeshName(PrePassLightShape::kIcosahedron), "icosahedron.fbx");
    EXPECT_STREQ(PrePassLightMeshName(PrePassLightShape::kPyramid), "pyramid.fbx");
}

// Kind 0 needs one pass with no extra bits. Kind 1 needs one pass with 0x40, and dual lightmaps
// add a second with 0. Kind 2 takes both passes either way. 0x40 is the bit that lightmapped and
// probe-lit objects lack in the tagging test above.
TEST(PrePassLights, LightmappedLightsTakeAPassPerLightingClass)
{
    const struct
    {
        int32_t kind;
        bool dual;
        int32_t count;
        uint8_t first;
        // In the one-pass rows this is only filler, since the second entry is compared only when
        // the count is 2.
        uint8_t second;
    } cases[] = {{0, false, 1, 0, 0},   {0, true, 1, 0, 0},     {1, false, 1, 0x40, 0},
                 {1, true, 2, 0x40, 0}, {2, false, 2, 0x40, 0}, {2, true, 2, 0x40, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.dual ? ", dual lightmaps" : ""));
        const PrePassLightPasses passes = GetPrePassLightPasses(c.kind, c.dual);
        EXPECT_EQ(passes.count, c.count);
        EXPECT_EQ(passes.extraBits[0], c.first);
        if (c.count == 2)
        {
            EXPECT_EQ(passes.extraBits[1], c.second);
        }
    }
}
} // namespace
