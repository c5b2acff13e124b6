// Shadow maps: splits, cascade counts and tiles, map sizes and formats under the device's
// limits and memory, the caster sort keys, the shadow keywords and the cascade values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowMaps.h"
#include "Runtime/Graphics/Camera/Tests/SceneLighting/SceneLightingTestSupport.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Image/RenderTextureFormat.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// A device that can draw every kind of shadow map, restored afterwards.
class ShadowMapsTest : public testing::Test
{
protected:
    // The saved copy is made in the initialiser list, before the body overwrites the caps. The
    // limits are high enough not to interfere, so each test lowers just the one it studies. Native
    // shadow maps and screen-space collection start switched off. Renderer kind 4 is the one that
    // gets several cascades in CascadeCountsAndTiles.
    ShadowMapsTest() : m_Saved(GetGraphicsCaps())
    {
        caps.videoMemoryMB = 8192.0f;
        caps.maxRenderTextureSize = 8192;
        caps.maxCubeMapSize = 8192;
        caps.hasRenderToCubemap = true;
        caps.hasNativeShadowMap = false;
        caps.hasNativeDepthTexture = false;
        caps.hasScreenSpaceShadows = false;
        caps.noNativeSpotShadows = false;
        caps.rendererKind = 4;
    }
    ~ShadowMapsTest() override { GetGraphicsCaps() = m_Saved; }

    // A reference to the live global caps, not a copy. Functions without a caps parameter, such as
    // SetShadowKeywords, therefore see the changes too.
    GraphicsCaps& caps = GetGraphicsCaps();

private:
    const GraphicsCaps m_Saved;
};

// Each cascade is twice as deep as the one before: depths 1, 2, 4 and 8 add up to 15, so the
// boundaries lie at 1/15, 3/15, 7/15 and 1. Distances spread the same fractions between near and
// far; the first boundary is 0.3 + 49.7 / 15, about 3.61.
TEST(ShadowCascadeSplits, FourCascadesCrowdTowardsTheCamera)
{
    // Four cascades have five boundaries, so both arrays need count + 1 entries, and all five are
    // filled whatever the count once padding has run.
    float distances[5] = {};
    float fractions[5] = {};
    ComputeCascadeSplits(0.3f, 50.0f, 4, distances, fractions);
    const float expected[5] = {0.0f, 1.0f / 15.0f, 3.0f / 15.0f, 7.0f / 15.0f, 1.0f};
    for (int32_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(fractions[i], expected[i], 1e-6f) << i;
        EXPECT_NEAR(distances[i], 0.3f + 49.7f * expected[i], 1e-4f) << i;
    }

    struct Case
    {
        int32_t count;
        std::vector<float> fractions;
    };
    // Padding: 10% more per missing cascade.
    const Case cases[] = {{1, {0.0f, 1.0f, 1.1f, 1.21f, 1.331f}},
                          {2, {0.0f, 1.0f / 3.0f, 1.0f, 1.1f, 1.21f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        ComputeCascadeSplits(0.3f, 50.0f, c.count, distances, fractions);
        // Padding continues from the last computed boundary, so it has to follow
        // ComputeCascadeSplits. With two cascades the depths 1 and 2 give 1/3 and 1, and the
        // unused entries become 1.1 and 1.21.
        PadCascadeSplits(c.count, distances, fractions);
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_NEAR(fractions[i], c.fractions[static_cast<size_t>(i)], 1e-5f) << i;
        // Distances are padded by the same factor as fractions: the far end at 50 is followed by
        // 55.
        EXPECT_NEAR(distances[c.count + 1], distances[c.count] * 1.1f, 1e-4f);
    }
}

TEST_F(ShadowMapsTest, CascadeCountsAndTiles)
{
    QualitySetting quality;
    quality.shadowCascades = 4;
    struct Case
    {
        int32_t lightType;
        bool orthographic;
        int32_t rendererKind;
        int32_t cascades;
    };
    // Four cascades need all of these at once: a directional light, a perspective camera and a
    // suitable renderer kind. Changing any one of them in the rows below brings the count down to
    // 1, though the quality level still asks for 4.
    const Case cases[] = {
        {Light::kDirectional, false, 4, 4},  {Light::kDirectional, true, 4, 1},
        {Light::kSpot, false, 4, 1},         {Light::kDirectional, false, 8, 1},
        {Light::kDirectional, false, 11, 1}, {Light::kDirectional, false, 12, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.lightType << " " << c.orthographic << " " << c.rendererKind);
        caps.rendererKind = c.rendererKind;
        EXPECT_EQ(GetShadowCascadeCount(c.lightType, c.orthographic, quality, caps), c.cascades);
    }

    // Two cascades side by side in a map half as high; four in a 2 x 2 grid; one with a
    // border of a pixel.
    const ShadowMapSize two =
        CalculateShadowMapSize(Light::kDirectional, 1024.0f, 768.0f, Rectf{0, 0, 1, 1}, 0, 2, caps);
    EXPECT_EQ(two.width, 4096);
    EXPECT_EQ(two.height, 2048);
    // Cascade 1 of 2 is a 2048 square starting at x = 2048, so the two tiles fill the 4096 x 2048
    // map exactly.
    const RectInt second = GetCascadeViewport(1, 2, 4096, 2048);
    EXPECT_EQ((std::vector<int32_t>{second.x, second.y, second.width, second.height}),
              (std::vector<int32_t>{2048, 0, 2048, 2048}));
    // Four tiles run along the row first: index 3 is column 1, row 1, hence the offset (512, 512)
    // in a 1024 map.
    const RectInt fourth = GetCascadeViewport(3, 4, 1024, 1024);
    EXPECT_EQ((std::vector<int32_t>{fourth.x, fourth.y, fourth.width, fourth.height}),
              (std::vector<int32_t>{512, 512, 512, 512}));
    // The border is taken from both sides, so 256 x 128 leaves 254 x 126 starting at (1, 1).
    const RectInt single = GetCascadeViewport(0, 1, 256, 128);
    EXPECT_EQ((std::vector<int32_t>{single.x, single.y, single.width, single.height}),
              (std::vector<int32_t>{1, 1, 254, 126}));
}

TEST_F(ShadowMapsTest, MapSizesFollowTheViewAndTheDevice)
{
    struct Case
    {
        const char* name;
        int32_t lightType;
        float viewWidth;
        float viewHeight;
        Rectf rect;
        int32_t shift;
        float memoryMB;
        int32_t side;
    };
    // Sides are powers of two, and each step of the shift halves them: the quarter-wide spot light
    // drops from 512 to 512 >> 3 = 64. Small results stop at a floor, 32 for directional and 16
    // for spot lights. At 256 MB the sides end at 2048 for directional, 1024 for spot and 512 for
    // point lights. The area light gets 128.
    const Case cases[] = {
        {"directional, 512 MB", Light::kDirectional, 1024, 768, Rectf{0, 0, 1, 1}, 0, 512.0f, 4096},
        {"directional, 256 MB", Light::kDirectional, 1024, 768, Rectf{0, 0, 1, 1}, 0, 256.0f, 2048},
        {"directional, lowest", Light::kDirectional, 32, 32, Rectf{0, 0, 1, 1}, 3, 512.0f, 32},
        {"spot, a quarter wide", Light::kSpot, 640, 480, Rectf{0, 0, 0.25f, 0.25f}, 0, 512.0f, 512},
        {"spot, lowest resolution", Light::kSpot, 640, 480, Rectf{0, 0, 0.25f, 0.25f}, 3, 512.0f, 64},
        {"spot, never below 16", Light::kSpot, 640, 480, Rectf{0, 0, 0.01f, 0.01f}, 3, 512.0f, 16},
        {"spot, 256 MB cap", Light::kSpot, 2048, 2048, Rectf{0, 0, 1, 1}, 0, 256.0f, 1024},
        {"point", Light::kPoint, 640, 480, Rectf{0, 0, 0.5f, 0.5f}, 0, 512.0f, 512},
        {"point, 256 MB cap", Light::kPoint, 2048, 2048, Rectf{0, 0, 1, 1}, 0, 256.0f, 512},
        {"area", Light::kArea, 640, 480, Rectf{0, 0, 1, 1}, 0, 512.0f, 128},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Only the memory changes between cases; the fixture's texture and cube-map limits of 8192
        // stay out of the way.
        caps.videoMemoryMB = c.memoryMB;
        const ShadowMapSize size =
            CalculateShadowMapSize(c.lightType, c.viewWidth, c.viewHeight, c.rect, c.shift, 1, caps);
        EXPECT_EQ(size.width, c.side);
        EXPECT_EQ(size.height, c.side);
    }
    // The device's render-buffer and cube-map limits cap the size.
    caps.videoMemoryMB = 512.0f;
    // At 512 MB the same directional view gets 4096 in the first row above, so 1024 here comes
    // from the render texture limit. The point light stops at 256, the smaller cube-map limit.
    caps.maxRenderTextureSize = 1024;
    caps.maxCubeMapSize = 256;
    EXPECT_EQ(CalculateShadowMapSize(Light::kDirectional, 1024, 768, Rectf{0, 0, 1, 1}, 0, 1, caps).width,
              1024);
    EXPECT_EQ(CalculateShadowMapSize(Light::kPoint, 1024, 768, Rectf{0, 0, 1, 1}, 0, 1, caps).width, 256);
}

// A point light's near plane is 1% of its range but at most 0.01, so range 0.5 gives 0.005 while
// ranges 1 and 10 both give 0.01. Its far plane lies 1% beyond the range. A spot light's near
// plane is 4% of the range, 0.4 for range 10, and its far plane is the range itself.
TEST(ShadowLightClip, SpotAndPointClipDistances)
{
    struct Case
    {
        float range;
        float pointNear;
        float pointFar;
        float spotNear;
    };
    const Case cases[] = {
        {0.5f, 0.005f, 0.505f, 0.02f}, {1.0f, 0.01f, 1.01f, 0.04f}, {10.0f, 0.01f, 10.1f, 0.4f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.range);
        float nearClip = 0.0f;
        float farClip = 0.0f;
        GetPointShadowClip(c.range, nearClip, farClip);
        EXPECT_FLOAT_EQ(nearClip, c.pointNear);
        EXPECT_FLOAT_EQ(farClip, c.pointFar);
        GetSpotShadowClip(c.range, nearClip, farClip);
        EXPECT_FLOAT_EQ(nearClip, c.spotNear);
        EXPECT_FLOAT_EQ(farClip, c.range);
    }
}

TEST(ShadowCubeFaces, EachCasterGoesToTheFacesThatSeeIt)
{
    const Vector3f light(1.0f, 2.0f, 3.0f);
    float nearClip = 0.0f;
    float farClip = 0.0f;
    GetPointShadowClip(10.0f, nearClip, farClip);
    Matrix4x4f projection;
    // Ninety degrees at aspect 1 makes the six face frusta meet edge to edge, so no direction is
    // left out and a box on an edge belongs to two faces.
    projection.SetPerspective(90.0f, 1.0f, nearClip, farClip);
    // Boxes 5 out along +x, -y and -z, and one straddling the +x / +z edge.
    const AABB boxes[] = {AABB(light + Vector3f(5, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)),
                          AABB(light + Vector3f(0, -5, 0), Vector3f(0.5f, 0.5f, 0.5f)),
                          AABB(light + Vector3f(0, 0, -5), Vector3f(0.5f, 0.5f, 0.5f)),
                          AABB(light + Vector3f(5, 0, 5), Vector3f(0.5f, 0.5f, 0.5f))};
    ShadowCaster casters[4];
    // Casters only point at their bounds, so the boxes array has to outlive them.
    for (int32_t i = 0; i < 4; ++i)
        casters[i].worldBounds = &boxes[i];
    // Rows are faces in the order +x, -x, +y, -y, +z, -z; columns are the boxes. The straddling
    // box appears in rows 0 and 4, and nothing lies towards -x or +y.
    const uint32_t expected[kPointShadowFaceCount][4] = {
        {1, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0},
    };
    for (int32_t face = 0; face < kPointShadowFaceCount; ++face)
    {
        SCOPED_TRACE(face);
        // The same casters are used for all faces, so each call must also write 0 for boxes the
        // face misses; otherwise a mark from the previous face would remain. The view is applied
        // first, then the projection.
        MarkCastersForCubeFace(casters, projection * GetPointShadowFaceView(face, light));
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(casters[i].cascadeMask, expected[face][i]) << i;
    }
    // The view looks along the face's axis: a point ahead lies at negative view z.
    const Vector3f ahead = GetPointShadowFaceView(2, light).MultiplyPoint3(light + Vector3f(0, 4, 0));
    EXPECT_NEAR(ahead.z, -4.0f, 1e-5f);
}

TEST(ShadowCascadeCasters, StableFitCastersGoToTheCascadesTheyOverlapAcrossTheLight)
{
    // A light looking down: right is +x, up is +z; height along the light never matters.
    const Vector4f spheres[2] = {{0, 0, 0, 5}, {20, 0, 0, 10}};
    // Zero extents make a box a single point. The heights 100 and -50 would put the first two
    // outside their spheres if distance along the light counted.
    const AABB boxes[] = {
        AABB(Vector3f(3, 100, 0), Vector3f::zero), AABB(Vector3f(25, -50, 0), Vector3f::zero),
        AABB(Vector3f(12, 0, 0), Vector3f::zero), AABB(Vector3f(7.5f, 0, 0), Vector3f(3, 0, 0)),
        AABB(Vector3f(0, 0, 40), Vector3f::zero)};
    // Bit i of the mask stands for cascade i, and w is the sphere's plain radius. On x the spheres
    // cover -5 to 5 and 10 to 30. The box from 4.5 to 10.5 touches both and gets 1 | 2 = 3, x = 12
    // lies only in the second, and z = 40 is outside both.
    const uint32_t expected[] = {1u, 2u, 2u, 3u, 0u};
    ShadowCaster casters[5];
    for (int32_t i = 0; i < 5; ++i)
        casters[i].worldBounds = &boxes[i];
    AssignCastersToCascadeSpheres(casters, 2, spheres, Vector3f(1, 0, 0), Vector3f(0, 0, 1));
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(casters[i].cascadeMask, expected[i]) << i;
}

TEST(ShadowCascadeTiles, TexturePointsLandInTheirTile)
{
    // Clip (-1, -1, -1) and (1, 1, 1) are texture (0, 0, 0) and (1, 1, 1).
    const Matrix4x4f bias = GetShadowBiasMatrix();
    // Each axis is halved and shifted by 0.5, so -1 becomes 0 and 1 becomes 1.
    EXPECT_EQ(bias.MultiplyPoint3(Vector3f(-1, -1, -1)), Vector3f(0, 0, 0));
    EXPECT_EQ(bias.MultiplyPoint3(Vector3f(1, 1, 1)), Vector3f(1, 1, 1));
    struct Case
    {
        int32_t cascade;
        int32_t count;
        Vector3f low;
        Vector3f high;
    };
    // The corners of the whole texture are sent into one tile while depth stays 0 to 1. The tiles
    // must agree with GetCascadeViewport: cascade 3 of 4 starts at 0.5, which is the pixel offset
    // 512 in a map of 1024. Two cascades split only x, since their map is already half as high.
    const Case cases[] = {
        {0, 1, {0, 0, 0}, {1, 1, 1}},
        {1, 2, {0.5f, 0, 0}, {1, 1, 1}},
        {2, 4, {0, 0.5f, 0}, {0.5f, 1, 1}},
        {3, 4, {0.5f, 0.5f, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.cascade << " of " << c.count);
        const Matrix4x4f tile = GetCascadeTileMatrix(c.cascade, c.count);
        EXPECT_EQ(tile.MultiplyPoint3(Vector3f(0, 0, 0)), c.low);
        EXPECT_EQ(tile.MultiplyPoint3(Vector3f(1, 1, 1)), c.high);
    }
}

// Directional and spot lights use the native shadow format when the device has it and plain depth
// otherwise; a spot light can be refused native maps separately. Point lights take a colour format
// even on a native device, and -1 means no format can be used.
TEST_F(ShadowMapsTest, FormatsByLightAndDevice)
{
    struct Case
    {
        const char* name;
        int32_t lightType;
        bool native;
        bool noNativeSpot;
        bool cubeTargets;
        int32_t format;
    };
    const Case cases[] = {
        {"ES 2.0 directional", Light::kDirectional, false, false, true, kRTFormatDepth},
        {"ES 3.0 directional", Light::kDirectional, true, false, true, kRTFormatShadowMap},
        {"native spot", Light::kSpot, true, false, true, kRTFormatShadowMap},
        {"spot refused native", Light::kSpot, true, true, true, kRTFormatDepth},
        {"point", Light::kPoint, true, false, true, kRTFormatARGB32},
        {"point without cube targets", Light::kPoint, true, false, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All three flags are written for each case, so nothing carries over from the one before.
        caps.hasNativeShadowMap = c.native;
        caps.noNativeSpotShadows = c.noNativeSpot;
        caps.hasRenderToCubemap = c.cubeTargets;
        EXPECT_EQ(ChooseShadowMapFormat(c.lightType, caps), c.format);
    }
}

TEST_F(ShadowMapsTest, TheMemoryBudgetHalvesTheMap)
{
    // A 2048 map of depth format with a 16-bit depth buffer: 2048 * 2048 * 6 bytes = 24 MB.
    struct Case
    {
        float memoryMB;
        int64_t usedBytes;
        int32_t side;
        bool fits;
    };
    // The budget is 30% of the video memory left after what is used, and a 1024 map needs 6 MB. In
    // the third case (96 - 64) * 0.3 = 9.6 MB holds it but not the 24 MB of a 2048 map. In the
    // last, about 314 bytes cannot take the 384 of an 8 x 8 map, so halving ends below 5 and the
    // fit fails.
    const Case cases[] = {
        {8192.0f, 0, 2048, true},
        // 30% of 64 MB is 19.2 MB: one halving.
        {64.0f, 0, 1024, true},
        // Used memory leaves 30% of 32 MB.
        {96.0f, int64_t{64} << 20, 1024, true},
        // Almost nothing left: halved to below 5.
        {0.001f, 0, 4, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.memoryMB);
        caps.videoMemoryMB = c.memoryMB;
        // The size is passed in and reduced in place, so each case starts from a fresh 2048
        // square.
        ShadowMapSize size{2048, 2048};
        EXPECT_EQ(FitShadowMapToMemoryBudget(size, kRTFormatDepth, false, c.usedBytes, caps), c.fits);
        if (c.fits)
            EXPECT_EQ(size.width, c.side);
        else
            EXPECT_LT(size.width, 5);
    }
    // A cube takes six faces of colour.
    EXPECT_EQ(EstimateRenderTextureSize(64, 64, 1, kRTFormatARGB32, 1, kTexDimCube, 1),
              64 * 64 * (6 * 4 + 2));
    caps.hasNativeShadowMap = true;
    // A native shadow map has no colour part, which leaves 2 bytes of depth per pixel, 8192 bytes
    // in all.
    EXPECT_EQ(EstimateRenderTextureSize(64, 64, 1, kRTFormatShadowMap, 1, kTexDim2D, 1), 64 * 64 * 2);
}

// Word 0 holds the identifier from bit 16 up, the transform kind in bits 14 and 15 and the depth
// in the low 14 bits. Depth 1 with identifier 0xabcd and kind 2 gives 0xabcdbfff. A depth above
// 16383 would alter the transform kind and break the sort order.
TEST(ShadowCasterKeys, DepthIsQuantisedWithoutSpillingIntoTheTransformBits)
{
    struct Case
    {
        float depth;
        uint32_t quantised;
    };
    // Depth is scaled by 16383 and cut off, not rounded: 0.5 gives 8191.5 and so 8191. Values
    // outside 0 to 1 are clamped, and NaN becomes 0. This has to happen before the conversion,
    // because turning an out-of-range or NaN float into an integer is undefined in C++.
    const Case cases[] = {
        {0.0f, 0u},
        {0.5f, 8191u},
        {0.99999f, 16382u},
        {1.0f, 16383u},
        {7.0f, 16383u},
        {std::numeric_limits<float>::infinity(), 16383u},
        {-0.5f, 0u},
        {-std::numeric_limits<float>::infinity(), 0u},
        {std::numeric_limits<float>::quiet_NaN(), 0u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.depth);
        EXPECT_EQ(QuantizeShadowCasterDepth(c.depth), c.quantised);
        // Identifier 0xabcd, transform kind 2: the depth never reaches bits 14 and up.
        EXPECT_EQ(MakeShadowCasterKeyWord0(0xabcdu, 2u, c.depth), (0xabcdu << 16) | (2u << 14) | c.quantised);
    }

    // Material key first, then word 0.
    std::vector<ShadowCasterSortKey> keys = {
        {5, 2, 0, 0}, {1, 2, 1, 0}, {9, 1, 2, 0}, {0x80000000u, 1, 3, 0}};
    // The second field is the material key and outranks the first, word 0: casters 2 and 3 with
    // material 1 come before 1 and 0 with material 2. Word 0 is compared as unsigned, so
    // 0x80000000 sorts after 9 and not before it as a negative number would.
    std::sort(keys.begin(), keys.end(), ShadowCasterKeyLess);
    std::vector<int32_t> order;
    for (const ShadowCasterSortKey& key : keys)
        order.push_back(key.casterIndex);
    EXPECT_EQ(order, (std::vector<int32_t>{2, 3, 1, 0}));
}

// Reads back the shadow keywords from the global keyword set. That set is shared by the process,
// so this class resets it in its destructor, before the base class restores the caps.
class ShadowKeywordsTest : public ShadowMapsTest
{
protected:
    // Names come back in the order of kNames, not in the order they were enabled, so the expected
    // lists have to follow that order.
    std::vector<const char*> Enabled() const
    {
        static const char* const kNames[] = {"SHADOWS_OFF",   "SHADOWS_DEPTH", "SHADOWS_SCREEN",
                                             "SHADOWS_CUBE",  "SHADOWS_SOFT",  "SHADOWS_SPLIT_SPHERES",
                                             "SHADOWS_NATIVE"};
        std::vector<const char*> names;
        for (const char* name : kNames)
            if (GlobalShaderKeywordSet().IsEnabled(GetOrCreateShaderKeyword(name)))
                names.push_back(name);
        return names;
    }
    // Comparing vectors of const char* would compare addresses, so the tests compare std::string
    // copies instead.
    std::vector<std::string> EnabledStrings() const
    {
        std::vector<std::string> names;
        for (const char* name : Enabled())
            names.emplace_back(name);
        return names;
    }
    ~ShadowKeywordsTest() override { SetShadowsOffKeywords(); }
};

TEST_F(ShadowKeywordsTest, StableFitDirectionalShadowsUseSplitSpheres)
{
    ScopedLightingObject<QualitySettings> quality(ClassID::QualitySettings, kQualitySettingsIndex);
    // Projection 1 is stable fit, whose cascades are spheres; 0 is close fit.
    quality->SetShadowProjection(1);
    caps.hasNativeShadowMap = true;
    SetShadowKeywords(Light::kDirectional, 2, true, true);
    EXPECT_EQ(EnabledStrings(), (std::vector<std::string>{"SHADOWS_SCREEN", "SHADOWS_SOFT",
                                                          "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE"}));
    // Not for other lights, nor without shadows, nor under close fit.
    SetShadowKeywords(Light::kSpot, 2, false, true);
    EXPECT_EQ(EnabledStrings(),
              (std::vector<std::string>{"SHADOWS_DEPTH", "SHADOWS_SOFT", "SHADOWS_NATIVE"}));
    // Shadow type 0 drops both the soft and the split-sphere keyword, although soft shadows are
    // allowed and stable fit is still set.
    SetShadowKeywords(Light::kDirectional, 0, true, true);
    EXPECT_EQ(EnabledStrings(), (std::vector<std::string>{"SHADOWS_SCREEN", "SHADOWS_NATIVE"}));
    quality->SetShadowProjection(0);
    SetShadowKeywords(Light::kDirectional, 1, true, true);
    EXPECT_EQ(EnabledStrings(), (std::vector<std::string>{"SHADOWS_SCREEN", "SHADOWS_NATIVE"}));
    // A device that collects into screen space samples the screen texture, never natively.
    caps.hasScreenSpaceShadows = true;
    // Same arguments as the call before; only the device flag differs, and SHADOWS_NATIVE
    // disappears although the native capability is still on.
    SetShadowKeywords(Light::kDirectional, 1, true, true);
    EXPECT_EQ(EnabledStrings(), (std::vector<std::string>{"SHADOWS_SCREEN"}));
}

TEST_F(ShadowKeywordsTest, OffLeavesOnlyTheOffKeyword)
{
    // Enables a point light's keywords first, so that switching off has something to clear.
    SetShadowKeywords(Light::kPoint, 2, false, true);
    SetShadowsOffKeywords();
    EXPECT_EQ(EnabledStrings(), std::vector<std::string>{"SHADOWS_OFF"});
}

TEST_F(ShadowKeywordsTest, KeywordsByLightAndDevice)
{
    struct Case
    {
        const char* name;
        int32_t lightType;
        int32_t shadowType;
        bool screenSpace;
        bool softAllowed;
        bool native;
        bool noNativeSpot;
        std::vector<std::string> enabled;
    };
    // A directional light without screen space uses SHADOWS_DEPTH like a spot light. SHADOWS_SOFT
    // needs both shadow type 2 and permission. The point light never gets SHADOWS_NATIVE here,
    // though its row has a native device, which matches its colour map format.
    const Case cases[] = {
        {"screen, soft, native",
         Light::kDirectional,
         2,
         true,
         true,
         true,
         false,
         {"SHADOWS_SCREEN", "SHADOWS_SOFT", "SHADOWS_NATIVE"}},
        {"soft not allowed", Light::kDirectional, 2, true, false, false, false, {"SHADOWS_SCREEN"}},
        {"point", Light::kPoint, 1, false, true, true, false, {"SHADOWS_CUBE"}},
        {"spot, native", Light::kSpot, 1, false, true, true, false, {"SHADOWS_DEPTH", "SHADOWS_NATIVE"}},
        {"spot, native refused", Light::kSpot, 1, false, true, true, true, {"SHADOWS_DEPTH"}},
        {"directional map",
         Light::kDirectional,
         2,
         false,
         true,
         false,
         false,
         {"SHADOWS_DEPTH", "SHADOWS_SOFT"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        caps.hasNativeShadowMap = c.native;
        caps.noNativeSpotShadows = c.noNativeSpot;
        // Each case starts from the off state, so keywords of the previous case cannot remain. As
        // no expected list contains SHADOWS_OFF, SetShadowKeywords also has to switch that one
        // off.
        SetShadowsOffKeywords();
        SetShadowKeywords(c.lightType, c.shadowType, c.screenSpace, c.softAllowed);
        EXPECT_EQ(EnabledStrings(), c.enabled);
    }
}

TEST(ShadowCascadeValues, SplitsAndSpheresGoToTheBuiltinValues)
{
    Matrix4x4f matrices[4];
    for (int32_t i = 0; i < 4; ++i)
    {
        matrices[i] = Matrix4x4f::identity;
        // Element 12 is the x translation of a column-major matrix; setting it to the index tells
        // the four matrices apart after the upload.
        matrices[i].m_Data[12] = static_cast<float>(i);
    }
    const float splits[5] = {0.3f, 3.6f, 10.2f, 23.5f, 50.0f};
    const Vector4f spheres[4] = {{1, 0, 0, 4}, {2, 0, 0, 9}, {3, 0, 0, 16}, {4, 0, 0, 25}};
    SetCascadeShaderParams(matrices, splits, spheres);
    // Turns a property name into its slot among the built-in values. Matrices and vectors are
    // separate arrays, so the index has to be used with the array of the property's own kind.
    auto index = [](const char* name)
    {
        FastPropertyName property;
        property.Init(name);
        return property.GetBuiltinIndex();
    };
    const BuiltinShaderParamValues& values = GetBuiltinParamValues();
    EXPECT_EQ(values.matrices[index("_World2Shadow2")].m_Data[12], 2.0f);
    EXPECT_EQ(values.matrices[index("_World2Shadow3")].m_Data[12], 3.0f);
    // Five boundaries become two vectors shifted by one: near takes the first four, far the last
    // four. Cascade 1 thus runs from 3.6 to 10.2, and each far value is the next cascade's near
    // value.
    EXPECT_EQ(values.vectors[index("_LightSplitsNear")], Vector4f(0.3f, 3.6f, 10.2f, 23.5f));
    EXPECT_EQ(values.vectors[index("_LightSplitsFar")], Vector4f(3.6f, 10.2f, 23.5f, 50.0f));
    EXPECT_EQ(values.vectors[index("vexel_ShadowSplitSpheres2")], Vector4f(3, 0, 0, 16));
    // The w values arrive unchanged, so SetCascadeShaderParams expects squared radii already,
    // unlike AssignCastersToCascadeSpheres, which takes plain ones. The vector gathers one w per
    // cascade.
    EXPECT_EQ(values.vectors[index("vexel_ShadowSplitSqRadii")], Vector4f(4, 9, 16, 25));
}
} // namespace
