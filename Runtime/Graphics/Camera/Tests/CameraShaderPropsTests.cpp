/*
 * Sets up a camera as the current one and reads back the built-in shader vectors this leaves on
 * the graphics device. The values are written by SetupCurrentCamera, so the time and colour space
 * have to be in place before it, and a change shows only after another call.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRenderSetup.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Camera/Tests/SceneLighting/SceneLightingTestSupport.h"
#include "Runtime/Graphics/Shaders/BuiltinPropertyNames.h"
#include "Runtime/Player/GraphicsStateHooks.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// Looks the name up to get its index in the device's vectors, and reads what was last written
// there.
Vector4f BuiltinVector(const char* name)
{
    int32_t index = -1;
    EXPECT_TRUE(LookupBuiltinPropertyNameKind1(name, &index)) << name;
    return GetGfxDevice()->GetBuiltinParamValues().vectors[index];
}

void ExpectVector(const char* name, const Vector4f& expected, float tolerance)
{
    const Vector4f value = BuiltinVector(name);
    EXPECT_NEAR(value.x, expected.x, tolerance) << name;
    EXPECT_NEAR(value.y, expected.y, tolerance) << name;
    EXPECT_NEAR(value.z, expected.z, tolerance) << name;
    EXPECT_NEAR(value.w, expected.w, tolerance) << name;
}

TEST(CameraShaderPropsTest, ScreenDepthProjectionTimeAndGrey)
{
    ScopedLightingObject<TimeManager> time(ClassID::TimeManager, kTimeManagerIndex);
    time->SetTime(2.0);
    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Camera");
    SetupCurrentCamera(camera);
    // The last two are 1 + 1 / 1024 and 1 + 1 / 768.
    ExpectVector("_ScreenParams", Vector4f(1024.0f, 768.0f, 1.0009766f, 1.0013021f), 1e-6f);
    // With far / near = 1000 / 0.3 = 3333.3333 these are 1 - far / near, far / near, and the same
    // two divided by far.
    ExpectVector("_ZBufferParams", Vector4f(-3332.3333f, 3333.3333f, -3.3323333f, 3.3333333f), 1e-3f);
    ExpectVector("_ProjectionParams", Vector4f(1.0f, 0.3f, 1000.0f, 0.001f), 1e-6f);
    // Time 2 as t / 20, t, 2t and 3t.
    ExpectVector("_Time", Vector4f(0.1f, 2.0f, 4.0f, 6.0f), 1e-6f);
    // A two-second step is clamped to 0.2.
    EXPECT_NEAR(BuiltinVector("vexel_DeltaTime").x, 0.2f, 1e-6f);
    // The inverse of the clamped step, 1 / 0.2.
    EXPECT_NEAR(BuiltinVector("vexel_DeltaTime").y, 5.0f, 1e-5f);
    ExpectVector("vexel_ColorSpaceGrey", Vector4f(0.5f, 0.5f, 0.5f, 0.5f), 0.0f);

    ScopedHookOverride<GraphicsStateHooks> linear;
    linear.Entries().supportsLinearRendering = [] { return true; };
    ScopedLightingObject<PlayerSettings> player(ClassID::PlayerSettings, kPlayerSettingsIndex);
    player->m_ActiveColorSpace = 1;
    SetupCurrentCamera(camera);
    // The linear value of 0.5 grey, with alpha left at 0.5.
    ExpectVector("vexel_ColorSpaceGrey", Vector4f(0.2140411f, 0.2140411f, 0.2140411f, 0.5f), 1e-6f);
}
} // namespace
