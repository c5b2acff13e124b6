// The shadow values the forward path hands the receiving programs, and the depth part of a
// receiver's collector key.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Graphics/Camera/RenderPaths/ForwardShadows.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Camera/Tests/LightTestSupport.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// Returns a reference into the global parameter values, so a test can plant a value before a call
// as well as read the result after it. What is written stays there for later tests. The name must
// belong to a built-in vector, because the index is used without a check.
Vector4f& BuiltinVector(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return GetBuiltinParamValues().vectors[property.GetBuiltinIndex()];
}

// Member order matters: camera is bound to an object that scene creates, so scene has to be
// declared first. The map is created by hand in the constructor and deleted in the destructor
// body, which runs while scene and quality still exist.
class ForwardShadowsTest : public testing::Test
{
protected:
    ForwardShadowsTest()
    {
        quality->SetShadowDistance(50.0f);
        quality->SetShadowProjection(0);
        map = static_cast<RenderTexture*>(
            CreateObjectOfClass(ClassID::RenderTexture, 0, kMemTexture, kCreateObjectDefault));
        map->Reset();
        // Width and height differ, so an offset computed from the wrong side would show.
        map->SetWidth(512);
        map->SetHeight(256);
    }
    ~ForwardShadowsTest() override { DeleteObject(map); }

    ScopedLightingObject<QualitySettings> quality{ClassID::QualitySettings, kQualitySettingsIndex};
    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Camera");
    RenderTexture* map = nullptr;
};

TEST_F(ForwardShadowsTest, OffsetsAreHalfATexelOfTheMap)
{
    Light& light = AddLight(scene, Light::kDirectional);
    SetupShadowMapShaderParams(camera, light, map, Matrix4x4f::identity, false);
    // Half a texel is 0.5 / 512 = 1/1024 across and 0.5 / 256 = 1/512 down. These are powers of
    // two, so exact comparison works.
    EXPECT_EQ(BuiltinVector("_ShadowOffsets0"), Vector4f(-1.0f / 1024.0f, -1.0f / 512.0f, 0.0f, 0.0f));
    EXPECT_EQ(BuiltinVector("_ShadowOffsets1"), Vector4f(1.0f / 1024.0f, -1.0f / 512.0f, 0.0f, 0.0f));
    EXPECT_EQ(BuiltinVector("_ShadowOffsets3"), Vector4f(1.0f / 1024.0f, 1.0f / 512.0f, 0.0f, 0.0f));
}

TEST_F(ForwardShadowsTest, OnlyAPointLightSetsItsPositionAndRange)
{
    // A marker value planted in the global vector reveals any write by the spot or directional
    // setup. The spot light shares the point light's position, so a stray copy would differ from
    // the marker.
    const Vector4f untouched(9.0f, 9.0f, 9.0f, 9.0f);
    BuiltinVector("_LightPositionRange") = untouched;
    Light& spot = AddLight(scene, Light::kSpot, Vector3f(1.0f, 2.0f, 3.0f));
    SetupShadowMapShaderParams(camera, spot, map, Matrix4x4f::identity, false);
    EXPECT_EQ(BuiltinVector("_LightPositionRange"), untouched);
    Light& directional = AddLight(scene, Light::kDirectional);
    SetupShadowMapShaderParams(camera, directional, map, Matrix4x4f::identity, false);
    EXPECT_EQ(BuiltinVector("_LightPositionRange"), untouched);

    Light& point = AddLight(scene, Light::kPoint, Vector3f(1.0f, 2.0f, 3.0f));
    point.SetRange(4.0f);
    SetupShadowMapShaderParams(camera, point, map, Matrix4x4f::identity, false);
    // The last component is the inverse of the range: 1 / 4 = 0.25.
    EXPECT_EQ(BuiltinVector("_LightPositionRange"), Vector4f(1.0f, 2.0f, 3.0f, 0.25f));
}

TEST_F(ForwardShadowsTest, DualLightmapsKeepNoDistanceFadeInTheShadowData)
{
    Light& light = AddLight(scene, Light::kDirectional);
    light.SetShadowStrength(0.7f);
    SetupShadowMapShaderParams(camera, light, map, Matrix4x4f::identity, true);
    const Vector4f fade = BuiltinVector("vexel_LightmapFade");
    // One minus the shadow strength: 1 - 0.7 = 0.3, compared with a tolerance because 0.7 has no
    // exact float form.
    EXPECT_NEAR(fade.x, 0.3f, 1e-6f);
    EXPECT_NEAR(fade.w, -4.0f, 1e-5f);
    // With the last argument true, the shadow data takes the first two fade components and zeroes
    // the other two. With false, as checked next, it equals the whole fade vector.
    EXPECT_EQ(BuiltinVector("_LightShadowData"), Vector4f(fade.x, fade.y, 0.0f, 0.0f));

    SetupShadowMapShaderParams(camera, light, map, Matrix4x4f::identity, false);
    EXPECT_EQ(BuiltinVector("_LightShadowData"), BuiltinVector("vexel_LightmapFade"));
    EXPECT_EQ(BuiltinVector("vexel_ShadowFadeCenterAndType"), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(ForwardShadowsTest, ReceiverDepthStaysInItsFourteenBits)
{
    const Matrix4x4f& worldToClip = camera.GetWorldToClipMatrix();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Equal limits demand an exact result. Fourteen bits end at 2^14 - 1 = 16383, so the last
    // row's range of 1 to 16382 only asks that a visible depth is not clamped to either end.
    struct Case
    {
        Vector3f centre;
        uint32_t low;
        uint32_t high;
    };
    const Case cases[] = {
        {Vector3f(0.0f, 0.0f, 2000.0f), 16383u, 16383u}, // beyond the far plane
        {Vector3f(0.0f, 0.0f, 0.1f), 0u, 0u},            // before the near plane
        {Vector3f(0.0f, 0.0f, -5.0f), 0u, 0u},           // behind the camera
        {Vector3f(nan, nan, nan), 0u, 0u},
        {Vector3f(0.0f, 0.0f, 1.0f), 1u, 16382u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.centre.z);
        const uint32_t bits = QuantizeClipDepth(worldToClip, c.centre);
        EXPECT_GE(bits, c.low);
        EXPECT_LE(bits, c.high);
    }
}
} // namespace
