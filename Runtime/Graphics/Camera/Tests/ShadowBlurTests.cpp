// The soft-shadow blur's inputs: when it runs, how its taps grow with the viewport and the
// softness, and the depth fade handed to the shader.

#include <gtest/gtest.h>

#include "Runtime/Graphics/Camera/RenderPaths/ShadowBlur.h"
#include "Runtime/Graphics/Camera/Tests/SceneLighting/SceneLightingTestSupport.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
TEST(ShadowBlur, ResolutionFactorFollowsTheViewportArea)
{
    struct Case
    {
        float width;
        float height;
        float factor;
    };
    const Case cases[] = {
        {320, 480, 1.0f}, {640, 480, 1.0f}, {1024, 768, 2.0f}, {800, 480, 1.25f}, {2048, 1536, 2.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GetShadowBlurResolutionFactor(c.width, c.height), c.factor)
            << c.width << " x " << c.height;
}

TEST(ShadowBlur, TapsScaleWithSoftnessTexelsAndTheRotatedShader)
{
    Vector4f plain[kShadowBlurTapCount];
    Vector4f rotated[kShadowBlurTapCount];
    const Vector2f texel(1.0f / 512.0f, 1.0f / 256.0f);
    ComputeShadowBlurOffsets(4.0f, false, 2.0f, texel, plain);
    ComputeShadowBlurOffsets(4.0f, true, 2.0f, texel, rotated);
    // Tap 0 is (-0.957152, -0.387798) of the unit disc.
    EXPECT_FLOAT_EQ(plain[0].x, -0.957152f * 8.0f / 512.0f);
    EXPECT_FLOAT_EQ(plain[0].y, -0.387798f * 8.0f / 256.0f);
    for (int32_t i = 0; i < kShadowBlurTapCount; ++i)
    {
        EXPECT_FLOAT_EQ(rotated[i].x, plain[i].x * 0.8f) << i;
        EXPECT_FLOAT_EQ(rotated[i].y, plain[i].y * 0.8f) << i;
        EXPECT_EQ(plain[i].z, 0.0f);
        EXPECT_EQ(plain[i].w, 0.0f);
    }
}

TEST(ShadowBlur, BlurParamsGoToTheGlobalSheet)
{
    ShaderKit::CreateGlobalPropertySheet();
    const Vector4f params = SetShadowBlurParams(100.0f, 0.5f);
    EXPECT_FLOAT_EQ(params.x, 0.002f);
    EXPECT_FLOAT_EQ(params.y, 0.02f);
    FastPropertyName name;
    name.Init("vexel_ShadowBlurParams");
    const Vector4f* stored = ShaderKit::GetGlobalPropertySheet()->FindVector(name);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, params);
}

TEST(ShadowBlur, BlurRunsOnlyWithSoftShadowsARangeAndABlurringDevice)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps saved = caps;
    ScopedLightingObject<QualitySettings> quality(ClassID::QualitySettings, kQualitySettingsIndex);
    struct Case
    {
        bool noBlur;
        int32_t shadows;
        float distance;
        bool allowed;
    };
    // The ES 2.0 device sets noBlur, the ES 3.0 device does not.
    const Case cases[] = {
        {false, 2, 50.0f, true}, {true, 2, 50.0f, false}, {false, 1, 50.0f, false}, {false, 2, 0.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.noBlur << " " << c.shadows << " " << c.distance);
        caps.noShadowBlur = c.noBlur;
        const_cast<QualitySetting&>(quality->GetCurrent()).shadows = c.shadows;
        quality->SetShadowDistance(c.distance);
        EXPECT_EQ(SoftShadowBlurAllowed(), c.allowed);
    }
    caps = saved;
}
} // namespace
