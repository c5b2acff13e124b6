// The built-in values the device's lights, ambient, fog and scale produce, where programs
// expect the per-object built-ins, and binding a resolved texture slot.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/Tests/ScopedGraphicsCaps.h"
#include "Runtime/Graphics/Shaders/TexEnvData.h"

namespace
{
// Compares with a tolerance of a few units in the last place, which scales with the value: an
// expected 0 leaves practically no room for rounding error. The label names the failing vector.
void ExpectVector(const Vector4f& actual, const Vector4f& expected, const std::string& what)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
    EXPECT_FLOAT_EQ(actual.w, expected.w) << what;
}

struct Lights : testing::Test
{
    ScopedGraphicsCaps caps;
    NullGfxDevice device;
    Lights()
    {
        // Valid light numbers are therefore 0 to 3; the tests of the limit depend on this value.
        caps->maxLights = 4;
        device.SetViewMatrix(Matrix4x4f::identity);
    }
    // Callers pass the first constant of a group plus the light number.
    const Vector4f& Vec(int32_t index) { return device.GetBuiltinParamValues().vectors[index]; }
};

TEST_F(Lights, DirectionalAndPointPositionsInViewSpace)
{
    Matrix4x4f translate;
    translate.SetTranslate(Vector3f(10, 0, 0));
    struct Case
    {
        int32_t type;
        Vector3f position;
        // Held by reference, so a matrix used in a case must outlive the array.
        const Matrix4x4f& view;
        Vector4f expected;
    };
    // Directional lights come out negated with w 0, others as a point with w 1. In the last case
    // the view adds 10 to x, so (1, 2, 3) becomes (11, 2, 3, 1).
    const Case cases[] = {
        {kGfxLightDirectional, Vector3f(0, 1, 0), Matrix4x4f::identity, Vector4f(0, -1, 0, 0)},
        // A direction ignores the view's translation.
        {kGfxLightDirectional, Vector3f(0, 1, 0), translate, Vector4f(0, -1, 0, 0)},
        {0, Vector3f(1, 2, 3), Matrix4x4f::identity, Vector4f(1, 2, 3, 1)},
        {0, Vector3f(1, 2, 3), translate, Vector4f(11, 2, 3, 1)},
    };
    for (const Case& c : cases)
    {
        // The view goes in before the light because the expected position is relative to it. Each
        // case overwrites light 1.
        device.SetViewMatrix(c.view);
        GfxVertexLight light;
        light.type = c.type;
        light.position = c.position;
        light.color = {0.25f, 0.5f, 0.75f, 1};
        device.SetLight(1, light);
        ExpectVector(Vec(kShaderVecLightPosition0 + 1), c.expected, "position");
        ExpectVector(Vec(kShaderVecLightColor0 + 1), Vector4f(0.25f, 0.5f, 0.75f, 1), "colour");
    }
}

TEST_F(Lights, SpotAndNonSpotAttenuation)
{
    Matrix4x4f rotateAboutY;
    // Turns (1, 0, 0) into (0, 0, -1), so the expected spot direction under this view is (0, 0,
    // 1).
    rotateAboutY.SetRows(Vector3f(0, 0, 1), Vector3f(0, 1, 0), Vector3f(-1, 0, 0));
    // The cast gives both list elements the same pointer-to-const type, without which the list's
    // type can't be deduced.
    for (const Matrix4x4f* view : {&Matrix4x4f::identity, static_cast<const Matrix4x4f*>(&rotateAboutY)})
    {
        device.SetViewMatrix(*view);
        GfxVertexLight spot;
        spot.spotAngle = 90;
        spot.quadraticAttenuation = 0.3f;
        spot.range = 5;
        spot.spotDirection = Vector3f(1, 0, 0);
        device.SetLight(2, spot);
        const float pi = std::numbers::pi_v<float>;
        // For 90 degrees, x is the cosine of the half angle, about 0.707. y is the reciprocal of
        // the gap to the cosine of the quarter angle: 1 / (0.924 - 0.707), about 4.61. z passes
        // the quadratic attenuation through and w is the range squared, 5 * 5 = 25.
        ExpectVector(Vec(kShaderVecLightAtten0 + 2),
                     Vector4f(std::cos(pi / 4), 1 / (std::cos(pi / 8) - std::cos(pi / 4)), 0.3f, 25),
                     "spot atten");
        const Vector3f direction = view->MultiplyVector3(Vector3f(1, 0, 0));
        ExpectVector(Vec(kShaderVecSpotDirection0 + 2), Vector4f(-direction, 0), "spot direction");

        GfxVertexLight point = spot;
        // An angle of 0 makes it a non-spot light. It reuses number 2, so the spot's values must
        // be replaced: x and y become -1 and 1, and the direction becomes (0, 0, 1) although
        // spotDirection still holds (1, 0, 0).
        point.spotAngle = 0;
        device.SetLight(2, point);
        ExpectVector(Vec(kShaderVecLightAtten0 + 2), Vector4f(-1, 1, 0.3f, 25), "point atten");
        ExpectVector(Vec(kShaderVecSpotDirection0 + 2), Vector4f(0, 0, 1, 0), "point direction");
    }
}

TEST_F(Lights, LightsBeyondTheMaximumAreIgnoredAndDisableSwitchesOffTheRest)
{
    GfxVertexLight light;
    light.color = {1, 1, 1, 1};
    light.position = Vector3f(4, 5, 6);
    // Runs one past the limit: light 4 must be dropped without writing to the vector after light
    // 3's.
    for (int32_t i = 0; i < 5; ++i)
        device.SetLight(i, light);
    ExpectVector(Vec(kShaderVecLightColor0 + 4), Vector4f(), "light 4 untouched");

    // The argument is how many lights stay on. Lights 0 and 1 keep their values, while 2 and 3
    // lose their colour and get the position (0, 0, 1, 0).
    device.DisableLights(2);
    EXPECT_EQ(device.GetActiveLightCount(), 2);
    for (int32_t i = 0; i < 4; ++i)
    {
        const bool on = i < 2;
        ExpectVector(Vec(kShaderVecLightColor0 + i), on ? Vector4f(1, 1, 1, 1) : Vector4f(), "colour");
        ExpectVector(Vec(kShaderVecLightPosition0 + i), on ? Vector4f(4, 5, 6, 1) : Vector4f(0, 0, 1, 0),
                     "position");
    }
    // A count above the maximum is cut to 4, even though lights 2 and 3 were just reset.
    device.DisableLights(9);
    EXPECT_EQ(device.GetActiveLightCount(), 4);
}

TEST_F(Lights, AmbientFogAndScale)
{
    device.SetAmbient({0.1f, 0.2f, 0.3f, 0.4f});
    ExpectVector(Vec(kShaderVecLightModelAmbient), Vector4f(0.1f, 0.2f, 0.3f, 0.4f), "ambient");
    device.SetInverseScale(0.5f);
    ExpectVector(device.GetBuiltinParamValues().instanceVector, Vector4f(0, 0, 0, 0.5f), "scale");

    GfxFogParams fog;
    fog.mode = kGfxFogLinear;
    fog.start = 2;
    fog.end = 9;
    fog.density = 3;
    device.EnableFog(fog);
    EXPECT_EQ(device.GetFogParams().mode, kGfxFogLinear);
    EXPECT_EQ(device.GetFogParams().end, 9);
    // Disabling resets the mode and density but leaves the start distance, so the mode has to be
    // checked before the other fields are used.
    device.DisableFog();
    EXPECT_EQ(device.GetFogParams().mode, kGfxFogDisabled);
    EXPECT_EQ(device.GetFogParams().density, 0);
    EXPECT_EQ(device.GetFogParams().start, 2);
}

TEST(BuiltinShaderParamIndices, RecordsOnlyInstanceBuiltins)
{
    BuildBuiltinParamNameTables();
    BuiltinShaderParamIndices indices;
    // The accepted name lands in slot 2 with its index, size and buffer; -1 is kept as the buffer
    // given.
    EXPECT_TRUE(indices.CheckMatrixParam("_Object2World", 7, 4, 4, -1));
    EXPECT_EQ(indices.mat[2].gpuIndex, 7);
    EXPECT_EQ(indices.mat[2].rows, 4);
    EXPECT_EQ(indices.mat[2].cols, 4);
    EXPECT_EQ(indices.mat[2].cbID, -1);
    EXPECT_FALSE(indices.CheckMatrixParam("vexel_MatrixV", 8, 4, 4, 0));
    // The same name is accepted as a vector just below, so a match depends on the kind of
    // parameter as well as the name.
    EXPECT_FALSE(indices.CheckMatrixParam("vexel_Scale", 8, 4, 4, 0));
    EXPECT_TRUE(indices.CheckVectorParam("vexel_Scale", 3, 4, 2));
    EXPECT_EQ(indices.vec[0].gpuIndex, 3);
    EXPECT_EQ(indices.vec[0].cbID, 2);
    EXPECT_FALSE(indices.CheckVectorParam("_Object2World", 3, 4, 2));
    // Slots start at -1, and the refused calls with index 8 must have left no trace in them.
    for (int32_t i = 0; i < kBuiltinInstanceMatrixCount; ++i)
        EXPECT_EQ(indices.mat[i].gpuIndex, i == 2 ? 7 : -1) << i;
}

TEST(BuiltinShaderParamIndices, TheFirstProgramReflectedFindsItsInstanceBuiltinsBeforeTheNameTablesExist)
{
    ReleaseBuiltinPropertyNameTables();
    BuiltinShaderParamIndices indices;
    EXPECT_TRUE(indices.CheckMatrixParam("glstate_matrix_mvp", 0, 4, 4, -1));
    EXPECT_EQ(indices.mat[0].gpuIndex, 0);
    // Released again because the matrix check may have built the tables; the vector check must
    // also cope without them.
    ReleaseBuiltinPropertyNameTables();
    EXPECT_TRUE(indices.CheckVectorParam("vexel_Scale", 3, 4, -1));
    EXPECT_EQ(indices.vec[0].gpuIndex, 3);
    // The tables are shared by the whole process, so they are put back for whatever runs next.
    BuildBuiltinParamNameTables();
}

TEST(ApplyTexEnvToUnit, BindsTheTextureAndOnlyTheFirstEightUnitsGetATransform)
{
    NullGfxDevice device;
    device.SetRecordingCalls(true);
    TexEnvData data;
    data.textureID = 42;
    data.mipBias = -0.5f;
    // Packs three values into one word. They come out separately in the expected transform call as
    // 2, 3 and true, and the 2 also appears in the SetTexture calls.
    data.flags = 2 | (3 << kTexEnvTexGenShift) | kTexEnvIdentityMatrix;
    // Unit 7 is the last of the first eight and gets both calls; unit 9 lies beyond them and gets
    // only the texture.
    device.ApplyTexEnvToUnit(7, data);
    device.ApplyTexEnvToUnit(9, data);
    std::vector<std::string> calls;
    // Copied into std::string so the whole list can be compared at once, which also checks that
    // the texture is set before its transform.
    for (const core::string& call : device.GetRecordedCalls())
        calls.emplace_back(call.c_str());
    EXPECT_EQ(calls, (std::vector<std::string>{"SetTexture(2, 7, 7, 42, 2, -0.5)",
                                               "SetTextureTransform(7, 2, 3, true)",
                                               "SetTexture(2, 9, 9, 42, 2, -0.5)"}));
}
} // namespace
