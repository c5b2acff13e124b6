// Per-object lighting: which lights an object draws per pixel, as vertex lights or in SH,
// the fades at the pixel budget, and the base, additive and vertex-lit set-up on the
// device. Lights sit at the object's centre, so each one's importance is its intensity
// times its grey value.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/LightShaderProperties.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/LightCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/PerObjectLighting.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Camera/Testing/StillRenderer.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Camera/Tests/LightTestSupport.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"

namespace
{
const Vector3f kCentre(0.0f, 0.0f, 10.0f);

class PerObjectLightingTest : public testing::Test
{
protected:
    PerObjectLightingTest()
    {
        node.renderer = &renderer;
        node.worldAABB = AABB(kCentre, Vector3f(0.5f, 0.5f, 0.5f));
        node.localAABB = AABB(Vector3f::zero, Vector3f(0.5f, 0.5f, 0.5f));
        node.worldMatrix.SetTranslate(kCentre);
    }

    // A point light at the object whose importance is `importance`.
    Light& Point(float importance, int32_t renderMode = Light::kRenderAutomatic)
    {
        Light& light = AddLight(scene, Light::kPoint, kCentre);
        light.SetColor(ColorRGBAf{importance, importance, importance, 1.0f});
        light.SetRenderMode(renderMode);
        return light;
    }
    // Culls, then builds the object's record from every culled light.
    const PerObjectLighting& Build()
    {
        results = std::make_unique<CullResults>();
        CullCamera(camera, *results);
        const CulledLightSet& set = results->lights;
        std::vector<int32_t> all;
        for (int32_t i = 0; i < static_cast<int32_t>(set.lights.size()); ++i)
            all.push_back(i);
        records.resize_uninitialized(0);
        BuildPerObjectLighting(records, all.data(), static_cast<int32_t>(all.size()), set, node, options);
        return *reinterpret_cast<const PerObjectLighting*>(records.data());
    }
    // The record's pixel (then vertex) lights as lights.
    std::vector<const Light*> PixelLights(const PerObjectLighting& lighting) const
    {
        return LightsOf(lighting.GetLights(), lighting.pixelLightCount);
    }
    std::vector<const Light*> VertexLights(const PerObjectLighting& lighting) const
    {
        return LightsOf(lighting.GetLights() + lighting.pixelLightCount, lighting.vertexLightCount);
    }
    std::vector<const Light*> LightsOf(const int32_t* indices, int32_t count) const
    {
        std::vector<const Light*> lights;
        for (int32_t i = 0; i < count; ++i)
            lights.push_back(results->lights.lights[static_cast<size_t>(indices[i])].light);
        return lights;
    }
    static bool IsAmbientOnly(const PerObjectLighting& lighting, float ambient)
    {
        for (int32_t k = 0; k < kSHCoefficientCount; ++k)
            if (lighting.sh[k] != (k < 3 ? ambient * 3.5449077f : 0.0f))
                return false;
        return true;
    }
    Vector4f& DeviceVector(int32_t index) { return GetGfxDevice()->GetBuiltinParamValues().vectors[index]; }

    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Camera");
    StillRenderer renderer;
    VisibleNode node;
    PerObjectLightingOptions options;
    std::unique_ptr<CullResults> results;
    dynamic_array<uint8_t> records{kMemTempAlloc};
};

TEST_F(PerObjectLightingTest, AnAutomaticDirectionalLightIsTheMainLightAlone)
{
    options.ambient = ColorRGBAf{0.1f, 0.2f, 0.3f, 1.0f};
    options.pixelLightBudget = 4;
    AddLight(scene, Light::kDirectional);
    const PerObjectLighting& lighting = Build();
    EXPECT_EQ(lighting.mainLight, 0);
    EXPECT_EQ(lighting.pixelLightCount + lighting.vertexLightCount, 0);
    EXPECT_FLOAT_EQ(lighting.sh[0], 0.1f * 3.5449077f);
    EXPECT_FLOAT_EQ(lighting.sh[2], 0.3f * 3.5449077f);
    for (int32_t k = 3; k < kSHCoefficientCount; ++k)
        EXPECT_EQ(lighting.sh[k], 0.0f) << k;
}

TEST_F(PerObjectLightingTest, LightsBeyondTheBudgetBecomeVertexLightsAndTheFirstCutOffIsNotFaded)
{
    options.pixelLightBudget = 1;
    const Light& low = Point(1.0f);
    const Light& high = Point(5.0f);
    const Light& middle = Point(3.0f);
    const PerObjectLighting& lighting = Build();
    EXPECT_EQ(lighting.mainLight, -1);
    EXPECT_EQ(PixelLights(lighting), std::vector<const Light*>{&high});
    EXPECT_EQ(VertexLights(lighting), (std::vector<const Light*>{&middle, &low}));
    EXPECT_EQ(lighting.lastPixelLightFade, 1.0f);
    EXPECT_EQ(lighting.lastVertexLightFade, 1.0f);
}

TEST_F(PerObjectLightingTest, TheLastPixelLightFadesIntoItsRepeatAsTheFirstVertexLight)
{
    options.pixelLightBudget = 2;
    const Light& first = Point(9.0f);
    const Light& second = Point(5.0f);
    const Light& third = Point(4.5f);
    const PerObjectLighting& lighting = Build();
    EXPECT_EQ(PixelLights(lighting), (std::vector<const Light*>{&first, &second}));
    EXPECT_EQ(VertexLights(lighting), (std::vector<const Light*>{&second, &third}));
    EXPECT_NEAR(lighting.lastPixelLightFade, 0.5f / 4.501f, 1e-6f);

    // The repeat is drawn with the rest of the weight: 2 x intensity x (1 - fade).
    ApplyBaseLighting(lighting, results->lights);
    EXPECT_NEAR(DeviceVector(kShaderVecLightColor0).x, 5.0f * 2.0f * (1.0f - 0.5f / 4.501f), 1e-5f);
    EXPECT_NEAR(DeviceVector(kShaderVecLightColor0 + 1).x, 4.5f * 2.0f, 1e-5f);
    EXPECT_EQ(DeviceVector(kShaderVecLightColor0 + 2), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    const LightShaderProperties& properties = GetLightShaderProperties();
    EXPECT_EQ(DeviceVector(properties.fourLightPositionZ), Vector4f(10.0f, 10.0f, 0.0f, 0.0f));
    EXPECT_EQ(DeviceVector(properties.fourLightAttenuation), Vector4f(0.25f, 0.25f, 1.0f, 1.0f));
    EXPECT_TRUE(GlobalShaderKeywordSet().IsEnabled(properties.vertexLightKeyword));
}

TEST_F(PerObjectLightingTest, RenderModesOverrideTheBudget)
{
    options.pixelLightBudget = 0;
    const Light& important = Point(0.5f, Light::kRenderImportant);
    const Light& notImportant = Point(6.0f, Light::kRenderNotImportant);
    const PerObjectLighting& lighting = Build();
    EXPECT_EQ(PixelLights(lighting), std::vector<const Light*>{&important});
    EXPECT_EQ(VertexLights(lighting), std::vector<const Light*>{&notImportant});

    // Without an additive pass no light is drawn per pixel.
    options.noAdditivePass = true;
    const PerObjectLighting& single = Build();
    EXPECT_EQ(single.pixelLightCount, 0);
    EXPECT_EQ(VertexLights(single), (std::vector<const Light*>{&important, &notImportant}));
}

TEST_F(PerObjectLightingTest, LightsPastFourVertexLightsFoldIntoTheSH)
{
    options.pixelLightBudget = 0;
    std::vector<const Light*> points;
    for (int i = 0; i < 6; ++i)
        points.push_back(&Point(6.0f - static_cast<float>(i)));
    const PerObjectLighting& lighting = Build();
    EXPECT_EQ(lighting.pixelLightCount, 0);
    EXPECT_EQ(VertexLights(lighting),
              (std::vector<const Light*>{points[0], points[1], points[2], points[3]}));
    // Two lights at the centre reach only the first coefficient, each with 2 x 16 pi / 17
    // x Y0 x intensity x grey x 1 / (1 + 25 x radius^2 / range^2), radius^2 = 0.75.
    const float attenuation = 1.0f / (1.0f + 0.75f * 25.0f / 100.0f);
    EXPECT_NEAR(lighting.sh[0], (2.0f + 1.0f) * 2.0f * 2.956793f * 0.282095f * attenuation, 1e-4f);
    EXPECT_EQ(lighting.sh[3], 0.0f);
}

// Seventy lights around the object, each from its own direction: those past the four
// vertex slots add into the SH one after the other in rank order, past the 64th as before
// it, bit for bit as adding them one by one does.
TEST_F(PerObjectLightingTest, ManyLightsPastTheVertexSlotsFoldIntoTheSHInRankOrder)
{
    options.pixelLightBudget = 0;
    options.ambient = ColorRGBAf{0.1f, 0.2f, 0.3f, 1.0f};
    std::vector<const Light*> points;
    for (int i = 0; i < 70; ++i)
    {
        const float angle = static_cast<float>(i) * 0.7f;
        const Vector3f offset(std::cos(angle), std::sin(angle), static_cast<float>(i % 7) * 0.1f - 0.3f);
        Light& light = AddLight(scene, Light::kPoint, kCentre + offset / Magnitude(offset));
        const float grey = 8.0f - static_cast<float>(i) * 0.1f;
        light.SetColor(ColorRGBAf{grey, grey, grey, 1.0f});
        points.push_back(&light);
    }
    const PerObjectLighting& lighting = Build();
    EXPECT_EQ(VertexLights(lighting),
              (std::vector<const Light*>{points[0], points[1], points[2], points[3]}));
    float sh[kSHCoefficientCount] = {0.1f * 3.5449077f, 0.2f * 3.5449077f, 0.3f * 3.5449077f};
    for (size_t i = 4; i < points.size(); ++i)
        AccumulateLightIntoSH(node, *points[i], sh, 1.0f);
    for (int32_t k = 0; k < kSHCoefficientCount; ++k)
        EXPECT_EQ(std::bit_cast<uint32_t>(lighting.sh[k]), std::bit_cast<uint32_t>(sh[k])) << k;
}

// Automatic point lights, with or without a main directional light, are chosen by their
// ranks alone; one light of another render mode in the set sends every object through the
// rules light by light. Both give the same record, bit for bit, for every list length,
// budget and option: the lights of the list are the same, only the set around them differs.
TEST_F(PerObjectLightingTest, AutomaticLightsTakeTheSameRecordWhateverElseTheSetHolds)
{
    std::vector<const Light*> points;
    for (int i = 0; i < 9; ++i)
    {
        const float angle = static_cast<float>(i) * 1.3f;
        Light& light =
            AddLight(scene, Light::kPoint, kCentre + Vector3f(std::cos(angle), std::sin(angle), 0.5f));
        // Greys repeat, so some importances tie and keep their list order.
        const float grey = 4.0f - static_cast<float>(i % 7) * 0.45f;
        light.SetColor(ColorRGBAf{grey, grey * 0.5f, grey * 0.25f, 1.0f});
        points.push_back(&light);
    }
    Light& directional = AddLight(scene, Light::kDirectional);
    Light& other = Point(2.0f, Light::kRenderNotImportant);
    // Every record as the bits of its head with its lights named by pointer, which does not
    // depend on where the set puts them.
    const auto everyRecord = [&](bool withDirectional, bool withOther)
    {
        directional.SetCullingMask(withDirectional ? ~0u : 0u);
        other.SetCullingMask(withOther ? ~0u : 0u);
        results = std::make_unique<CullResults>();
        CullCamera(camera, *results);
        const CulledLightSet& set = results->lights;
        const auto indexOf = [&set](const Light* light)
        {
            for (size_t i = 0; i < set.lights.size(); ++i)
                if (set.lights[i].light == light)
                    return static_cast<int32_t>(i);
            ADD_FAILURE() << "a light is not in the set";
            return int32_t{0};
        };
        const auto lightAt = [&set](int32_t index) -> uintptr_t
        { return index < 0 ? 0 : reinterpret_cast<uintptr_t>(set.lights[static_cast<size_t>(index)].light); };
        std::vector<std::vector<uintptr_t>> all;
        for (const bool lightmapped : {false, true})
            for (const bool noAdditivePass : {false, true})
                for (int32_t budget = 0; budget <= 3; ++budget)
                    for (size_t count = 0; count <= points.size(); ++count)
                    {
                        std::vector<int32_t> list;
                        if (withDirectional)
                            list.push_back(indexOf(&directional));
                        for (size_t i = 0; i < count; ++i)
                            list.push_back(indexOf(points[i]));
                        options.lightmapped = lightmapped;
                        options.noAdditivePass = noAdditivePass;
                        options.pixelLightBudget = budget;
                        records.resize_uninitialized(0);
                        BuildPerObjectLighting(records, list.data(), static_cast<int32_t>(list.size()), set,
                                               node, options);
                        const auto& lighting = *reinterpret_cast<const PerObjectLighting*>(records.data());
                        std::vector<uintptr_t> record;
                        for (const float value : lighting.sh)
                            record.push_back(std::bit_cast<uint32_t>(value));
                        record.push_back(lightAt(lighting.mainLight));
                        record.push_back(static_cast<uintptr_t>(lighting.pixelLightCount));
                        record.push_back(static_cast<uintptr_t>(lighting.vertexLightCount));
                        record.push_back(std::bit_cast<uint32_t>(lighting.lastPixelLightFade));
                        record.push_back(std::bit_cast<uint32_t>(lighting.lastVertexLightFade));
                        for (int32_t i = 0; i < lighting.pixelLightCount + lighting.vertexLightCount; ++i)
                            record.push_back(lightAt(lighting.GetLights()[i]));
                        all.push_back(record);
                    }
        return all;
    };
    for (const bool withDirectional : {false, true})
    {
        const auto byRank = everyRecord(withDirectional, false);
        ASSERT_EQ(results->lights.lights.size(), points.size() + (withDirectional ? 1 : 0));
        EXPECT_EQ(byRank, everyRecord(withDirectional, true))
            << "with the directional light: " << withDirectional;
    }
}

// Short lists of automatic spot and point lights take their records straight from the ranking;
// a set that claims no such thing (automaticLocalLights false) sends the same lists through
// the choice light by light. Over random sets and lists both give the same bytes, with the
// ranking eight lanes wide and four: sets of 1 to 20 lights (past the sixteen the ranking
// quads hold, and some with their quads not made), with and without a main directional light,
// importances that tie, -0 and +0, the +-1000 biases, now and then a NaN, off-screen lights,
// lists of none to twelve lights in set order or shuffled with repeats, every budget from -1
// to 9, lightmapped or not, with or without an additive pass.
TEST_F(PerObjectLightingTest, ShortAutomaticListsTakeTheRecordOfTheChoiceLightByLight)
{
    Light& directional = AddLight(scene, Light::kDirectional);
    for (int i = 0; i < 20; ++i)
    {
        const float angle = static_cast<float>(i) * 0.7f;
        Light& light =
            AddLight(scene, Light::kPoint,
                     kCentre + Vector3f(std::cos(angle), std::sin(angle), 0.1f * static_cast<float>(i)));
        light.SetColor(ColorRGBAf{1.0f, 0.5f + 0.02f * static_cast<float>(i), 0.25f, 1.0f});
    }
    CulledLightSet culled[2];
    for (const bool withDirectional : {false, true})
    {
        directional.SetCullingMask(withDirectional ? ~0u : 0u);
        results = std::make_unique<CullResults>();
        CullCamera(camera, *results);
        culled[withDirectional] = results->lights;
        ASSERT_TRUE(culled[withDirectional].automaticLocalLights);
        ASSERT_EQ(culled[withDirectional].lights.size(), withDirectional ? 21u : 20u);
    }

    const float importances[] = {
        0.0f, -0.0f, 1.0f, 2.5f, 0.3f, 0.3f, std::numeric_limits<float>::quiet_NaN()};
    const float biases[] = {0.0f, 0.0f, -0.0f, 1000.0f, -1000.0f};
    std::mt19937 random(7);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::uniform_real_distribution<float> offset(-2.0f, 2.0f);
    const auto recordOf = [&](const CulledLightSet& set, const std::vector<int32_t>& list)
    {
        records.resize_uninitialized(0);
        BuildPerObjectLighting(records, list.data(), static_cast<int32_t>(list.size()), set, node, options);
        const auto& lighting = *reinterpret_cast<const PerObjectLighting*>(records.data());
        EXPECT_EQ(lighting.GetSize(), records.size());
        return std::vector<uint8_t>(records.begin(), records.end());
    };
    const bool wasWide = SetWideLightRanking(true);
    int32_t shortLists = 0;
    for (int trial = 0; trial < 4000; ++trial)
    {
        const bool withDirectional = pick(3) == 0;
        CulledLightSet set = culled[withDirectional];
        const int32_t first = withDirectional ? 1 : 0;
        const size_t lightCount = static_cast<size_t>(first + 1 + pick(20));
        set.lights.resize_uninitialized(static_cast<uint32_t>(lightCount));
        set.terms.resize_uninitialized(static_cast<uint32_t>(lightCount));
        set.choiceFlags.resize_uninitialized(static_cast<uint32_t>(lightCount));
        for (size_t i = static_cast<size_t>(first); i < lightCount; ++i)
        {
            CulledLightTerms& terms = set.terms[i];
            // Many lights sit at the object, where importances tie.
            terms.position =
                pick(2) == 0 ? kCentre : kCentre + Vector3f(offset(random), offset(random), offset(random));
            terms.squaredRange = 1.0f + 4.0f * std::abs(offset(random));
            terms.importance = importances[pick(trial % 9 == 0 ? 7 : 6)];
            terms.bias = biases[pick(5)];
            terms.offScreen = pick(12) == 0 ? 1 : 0;
        }
        FillRankingQuads(set);
        if (pick(5) == 0)
            set.rankingQuadTerms = 0;

        std::vector<int32_t> list;
        const int32_t wanted = pick(13);
        for (int32_t i = 0;
             i < static_cast<int32_t>(lightCount) && static_cast<int32_t>(list.size()) < wanted; ++i)
            if (pick(3) != 0)
                list.push_back(i);
        if (pick(8) == 0)
        {
            for (int32_t& index : list)
                index = pick(static_cast<int>(lightCount));
        }
        shortLists += !list.empty() && list.size() <= 8;
        options.pixelLightBudget = pick(11) - 1;
        options.lightmapped = pick(4) == 0;
        options.noAdditivePass = pick(6) == 0;
        options.ambient = ColorRGBAf{0.1f * static_cast<float>(pick(4)), 0.2f, 0.3f, 1.0f};

        CulledLightSet byRules = set;
        byRules.automaticLocalLights = false;
        std::vector<uint8_t> kernels[2];
        for (const bool wide : {true, false})
        {
            SetWideLightRanking(wide);
            kernels[wide] = recordOf(set, list);
            ASSERT_EQ(kernels[wide], recordOf(byRules, list)) << "trial " << trial << " wide " << wide;
        }
        ASSERT_EQ(kernels[0], kernels[1]) << "trial " << trial;
    }
    SetWideLightRanking(wasWide);
    EXPECT_GT(shortLists, 2000);
}

TEST_F(PerObjectLightingTest, TheForwardRecordStopsAtTheOffScreenBandAndTheVertexLitListDoesNot)
{
    // The second light lies 15 beyond the far plane at 1000 with range 10: in the band.
    options.pixelLightBudget = 0;
    const Light& visible = Point(1.0f);
    const Light& band = AddLight(scene, Light::kPoint, Vector3f(0.0f, 0.0f, 1015.0f));
    const PerObjectLighting& forward = Build();
    ASSERT_EQ(results->lights.offScreenPointCount, 1);
    EXPECT_EQ(VertexLights(forward), std::vector<const Light*>{&visible});

    options.vertexLitOnly = true;
    const PerObjectLighting& vertexLit = Build();
    EXPECT_EQ(VertexLights(vertexLit), (std::vector<const Light*>{&visible, &band}));
}

TEST_F(PerObjectLightingTest, ALightmappedObjectTakesNoVertexOrSHLights)
{
    options.pixelLightBudget = 1;
    options.lightmapped = true;
    options.ambient = ColorRGBAf{0.2f, 0.2f, 0.2f, 1.0f};
    for (int i = 0; i < 6; ++i)
        Point(1.0f + static_cast<float>(i));
    const PerObjectLighting& lighting = Build();
    EXPECT_EQ(lighting.pixelLightCount, 1);
    EXPECT_EQ(lighting.vertexLightCount, 0);
    EXPECT_TRUE(IsAmbientOnly(lighting, 0.2f));
}

TEST_F(PerObjectLightingTest, AmbientAloneEvaluatesToTheAmbientEverywhere)
{
    options.ambient = ColorRGBAf{0.2f, 0.2f, 0.2f, 1.0f};
    const PerObjectLighting& lighting = Build();
    EXPECT_NEAR(lighting.sh[0] * 0.282095f, 0.2f, 1e-6f);
    ApplyBaseLighting(lighting, results->lights);
    const int32_t* sh = GetLightShaderProperties().sphericalHarmonics;
    const Vector4f& red = DeviceVector(sh[0]);
    EXPECT_EQ(Vector3f(red.x, red.y, red.z), Vector3f::zero);
    EXPECT_NEAR(red.w, 0.2f, 1e-6f);
    EXPECT_EQ(DeviceVector(sh[6]), Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
    // Without a main light the main colour is black, and no vertex light is on.
    EXPECT_EQ(DeviceVector(GetLightShaderProperties().lightColor), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(GlobalShaderKeywordSet().IsEnabled(GetLightShaderProperties().vertexLightKeyword));
}

TEST_F(PerObjectLightingTest, VertexLitObjectsTakeTheirMostImportantLightsAsFixedFunctionLights)
{
    options.vertexLitOnly = true;
    std::vector<const Light*> points;
    for (int i = 0; i < 10; ++i)
        points.push_back(&Point(1.0f + static_cast<float>(i)));
    const PerObjectLighting& lighting = Build();
    EXPECT_EQ(lighting.vertexLightCount, 8);
    EXPECT_EQ(VertexLights(lighting).front(), points[9]);
    EXPECT_EQ(lighting.sh[0], 0.0f);

    dynamic_array<int32_t> lists(kMemTempAlloc);
    std::vector<int32_t> all;
    for (int32_t i = 0; i < 10; ++i)
        all.push_back(i);
    ChooseVertexLights(lists, all.data(), 10, results->lights, node);
    ASSERT_EQ(lists.size(), 9u);
    EXPECT_EQ(lists[0], 8);
    EXPECT_EQ(results->lights.lights[static_cast<size_t>(lists[1])].light, points[9]);

    auto& device = static_cast<NullGfxDevice&>(*GetGfxDevice());
    device.SetRecordingCalls(true);
    device.ClearRecordedCalls();
    ApplyVertexLights(3, lists.data() + 1, results->lights);
    device.SetRecordingCalls(false);
    std::vector<std::string> calls;
    for (const core::string& call : device.GetRecordedCalls())
        calls.push_back(call.c_str());
    EXPECT_EQ(calls,
              (std::vector<std::string>{"SetLight(0)", "SetLight(1)", "SetLight(2)", "DisableLights(3)"}));
}

TEST_F(PerObjectLightingTest, AnAdditivePassTakesOneLightsPositionKeywordAndColour)
{
    Light& point = Point(0.5f);
    Build();
    ApplyAdditiveLight(results->lights.lights[0], 2.0f);
    const LightShaderProperties& properties = GetLightShaderProperties();
    EXPECT_EQ(DeviceVector(properties.worldSpaceLightPosition), Vector4f(0.0f, 0.0f, 10.0f, 1.0f));
    EXPECT_EQ(DeviceVector(properties.lightColor), Vector4f(1.0f, 1.0f, 1.0f, 2.0f));
    EXPECT_EQ(GlobalShaderKeywordSet().GetWord(0) & 31u, 1u << Light::kKeywordPoint);
    // A point light's matrix scales by 1 / range: the light's position maps to the origin.
    const Matrix4x4f& matrix = GetGfxDevice()->GetBuiltinParamValues().matrices[properties.lightMatrix];
    EXPECT_EQ(matrix.MultiplyPoint3(point.GetCachedPosition()), Vector3f::zero);

    point.SetType(Light::kDirectional);
    Build();
    ApplyAdditiveLight(results->lights.lights[0], 1.0f);
    EXPECT_EQ(DeviceVector(properties.worldSpaceLightPosition), Vector4f(0.0f, 0.0f, -1.0f, 0.0f));
}

TEST_F(PerObjectLightingTest, ScriptVertexLightsSkipNullsOverHalfTheAmbient)
{
    ScopedLightingObject<RenderSettings> settings(ClassID::RenderSettings, kRenderSettingsIndex);
    settings->SetAmbientLight(ColorRGBAf{0.5f, 0.25f, 1.0f, 1.0f});
    Light* lights[] = {&Point(1.0f), nullptr, &Point(2.0f)};
    auto& device = static_cast<NullGfxDevice&>(*GetGfxDevice());
    device.SetRecordingCalls(true);
    device.ClearRecordedCalls();
    ApplyScriptVertexLights(lights, 3);
    device.SetRecordingCalls(false);
    std::vector<std::string> calls;
    for (const core::string& call : device.GetRecordedCalls())
        if (call.rfind("SetAmbient", 0) != 0)
            calls.push_back(call.c_str());
    EXPECT_EQ(calls, (std::vector<std::string>{"SetLight(0)", "SetLight(1)", "DisableLights(2)"}));
    EXPECT_EQ(device.GetBuiltinParamValues().vectors[kShaderVecLightModelAmbient],
              Vector4f(0.25f, 0.125f, 0.5f, 1.0f));
}

TEST_F(PerObjectLightingTest, TheScissorOfALightIsItsRectangleInViewportPixels)
{
    auto& device = static_cast<NullGfxDevice&>(*GetGfxDevice());
    SetLightScissor(Rectf{0.25f, 0.5f, 0.5f, 0.25f}, RectInt{10, 20, 200, 100}, false, device);
    int32_t scissor[4] = {};
    device.GetScissorRect(scissor);
    // (60, 70, 100, 25), mirrored within the 768-pixel screen as the device draws to it.
    EXPECT_EQ(std::vector<int32_t>(scissor, scissor + 4), (std::vector<int32_t>{60, 768 - 95, 100, 25}));
    SetOrDisableScissor(false, RectInt{}, device);
    EXPECT_FALSE(device.IsScissorEnabled());
}
// The ranking one light at a time with the comparison sort, as it was written before the
// fixed-size steps: the reference for the ranking, value and order.
std::vector<LightImportance> RankedOneByOne(const std::vector<int32_t>& list, const CulledLightSet& set,
                                            const Vector3f& centre)
{
    std::vector<LightImportance> ranked;
    for (const int32_t index : list)
    {
        const CulledLightTerms& light = set.terms[static_cast<size_t>(index)];
        float importance = light.importance;
        if (light.type != Light::kDirectional)
        {
            const float distance2 = SqrMagnitude(centre - light.position);
            importance *= 1.0f / (1.0f + distance2 * 25.0f / light.squaredRange);
        }
        ranked.push_back(LightImportance{index, importance + light.bias});
    }
    std::sort(ranked.begin(), ranked.end(),
              [](const LightImportance& a, const LightImportance& b) { return a.importance > b.importance; });
    return ranked;
}

// The ranking against the reference over random lists of 0 to 20 lights, repeats and
// lengths past eight included, whose importances often tie (lights at the object, a few
// intensities, -0 and +0, the +-1000 biases) and are sometimes NaN: entries equal bit for
// bit, ties in list order as the insertion sort std::sort runs on short lists leaves them.
// Sets of 1 to 24 lights; every other one has its ranking quads made, so that small sets
// are ranked from them and the rest from their terms alone. Eight lanes wide and four.
TEST(PerObjectLightRankingTest, RanksAsTheComparisonSortForEveryList)
{
    const Vector3f centre(1.0f, 2.0f, 3.0f);
    const float intensities[] = {0.0f, -0.0f, 1.0f, 2.5f, 0.3f, std::numeric_limits<float>::quiet_NaN()};
    const float biases[] = {0.0f, -0.0f, 1000.0f, -1000.0f};
    std::mt19937 random(61);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::uniform_real_distribution<float> offset(-3.0f, 3.0f);
    const bool wasWide = SetWideLightRanking(true);
    for (const bool wide : {true, false})
    {
        SetWideLightRanking(wide);
        // The same trials for both.
        random.seed(61);
        offset.reset();
        for (int trial = 0; trial < 3000; ++trial)
        {
            CulledLightSet set;
            const int lightCount = 1 + pick(24);
            for (int i = 0; i < lightCount; ++i)
            {
                set.lights.emplace_back();
                CulledLightTerms& terms = set.terms.emplace_back();
                terms.type = pick(3) == 0 ? Light::kDirectional : Light::kPoint;
                // Most lights sit at the object, where importances tie.
                terms.position =
                    pick(2) == 0 ? centre : centre + Vector3f(offset(random), offset(random), offset(random));
                terms.squaredRange = 1.0f + offset(random) * offset(random);
                terms.importance = intensities[pick(trial % 7 == 0 ? 6 : 5)];
                terms.bias = biases[pick(4)];
            }
            if (trial % 2 == 0)
                FillRankingQuads(set);
            std::vector<int32_t> list(static_cast<size_t>(pick(21)));
            for (int32_t& index : list)
                index = pick(lightCount);
            const int32_t count = static_cast<int32_t>(list.size());

            const std::vector<LightImportance> expected = RankedOneByOne(list, set, centre);
            std::vector<LightImportance> ranked(list.size());
            RankLightsForObject(list.data(), count, set, centre, ranked.data());
            for (int32_t i = 0; i < count; ++i)
            {
                const LightImportance& a = ranked[static_cast<size_t>(i)];
                const LightImportance& b = expected[static_cast<size_t>(i)];
                ASSERT_EQ(a.index, b.index) << "trial " << trial << " rank " << i << " wide " << wide;
                ASSERT_EQ(std::bit_cast<uint32_t>(a.importance), std::bit_cast<uint32_t>(b.importance))
                    << "trial " << trial << " rank " << i << " wide " << wide;
            }
        }
    }
    SetWideLightRanking(wasWide);
}
} // namespace
