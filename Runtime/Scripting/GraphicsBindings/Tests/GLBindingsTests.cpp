// The GL script bindings called from scripts, on a null device that keeps its matrices, its
// immediate vertices and a record of its calls. Each test starts the object model and the
// managed runtime in a process of its own, so the three matrix stacks start empty.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

namespace
{
// Calls static methods of the managed class GLCalls and reads the effect back from the device: its
// matrices, immediate-mode state, viewport or recorded call texts. Tests mostly set device state
// directly, run one script method and compare. The matrix stacks keep their contents between the
// calls of one test, so pushes, pops and message counts there build on the earlier steps and
// cannot be reordered. Call recording is switched on just before the calls under test, which keeps
// start-up out of the record.
constexpr const EngineSubsystem* kGLBindingsTestsRows[] = {&kScriptingRuntimeSubsystem};

Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f matrix = Matrix4x4f::identity;
    matrix.SetTranslate(Vector3f(x, y, z));
    return matrix;
}

// Compares exactly, without a tolerance: the tests expect matrices to be handed through or
// restored, not computed anew.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (a.GetPtr()[i] != b.GetPtr()[i])
            return false;
    return true;
}

// A null device of the OpenGL conventions, as both devices here are: the screen's
// bottom-left origin, no viewport flip.
class OpenGLConventionDevice : public NullGfxDevice
{
public:
    // Set in the constructor, so the convention already holds when SetUp installs the device.
    OpenGLConventionDevice() { m_UsesOpenGLTextureCoords = true; }
};

class GLBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kGLBindingsTestsRows);
        AddGraphicsScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    std::string Call(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "GLCalls");
        EXPECT_NE(klass, nullptr);
        ScriptingObjectPtr result = CallStaticMethod(klass, "GLCalls", method, arguments.data());
        // A script method without a result gives null here, which becomes an empty string, so both
        // kinds can be called the same way.
        return result != nullptr ? ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(result)).c_str()
                                 : "";
    }

    // Distinct view, world and projection matrices on the device.
    void SetDistinctMatrices()
    {
        // Each matrix moves along an axis of its own, so a mix-up of two of them fails the
        // comparison.
        m_Device.SetViewMatrix(Translation(1, 0, 0));
        m_Device.SetWorldMatrix(Translation(0, 2, 0));
        m_Device.SetProjectionMatrix(Translation(0, 0, 3));
    }
    void ExpectMatrices(const Matrix4x4f& view, const Matrix4x4f& world, const Matrix4x4f& projection)
    {
        EXPECT_TRUE(SameMatrix(m_Device.GetViewMatrix(), view));
        EXPECT_TRUE(SameMatrix(m_Device.GetWorldMatrix(), world));
        EXPECT_TRUE(SameMatrix(m_Device.GetProjectionMatrix(), projection));
    }

    OpenGLConventionDevice m_Device;
};

TEST_F(GLBindingTest, BeginMapsTheFourModesAndRefusesAnyOtherWithoutTouchingTheDevice)
{
    const struct
    {
        int32_t mode;
        GfxPrimitiveType primitive;
    } cases[] = {
        {1, kPrimitiveLines}, {4, kPrimitiveTriangles}, {5, kPrimitiveTriangleStrip}, {7, kPrimitiveQuads}};
    for (auto c : cases)
    {
        int32_t mode = c.mode;
        EXPECT_EQ(Call("Begin", {&mode}), "ok");
        EXPECT_EQ(m_Device.GetImmediateMode().GetMode(), c.primitive) << c.mode;
    }
    // Turned on only after the accepted modes, so the record can hold nothing but what the refused
    // ones cause.
    m_Device.SetRecordingCalls(true);
    // 2 and 6 lie in the gaps between accepted modes, 0 and -1 below them, so a plain range check
    // would not pass.
    for (int32_t bad : {2, 0, 6, -1})
    {
        int32_t mode = bad;
        EXPECT_EQ(Call("Begin", {&mode}), "VexelException 'Invalid mode for GL.Begin'") << bad;
    }
    EXPECT_TRUE(m_Device.GetRecordedCalls().empty());
}

TEST_F(GLBindingTest, FifteenPushesFitAndTheSixteenthIsRefusedOncePerStack)
{
    LogCapture log;
    // Together with the bottom level, fifteen pushes make sixteen levels in each stack.
    int32_t times = 15;
    Call("Push", {&times});
    EXPECT_EQ(log.Count("Matrix stack full depth reached"), 0);
    times = 1;
    Call("Push", {&times});
    // One script call pushes on the view, world and projection stacks, so a single push too many
    // logs three times.
    EXPECT_EQ(log.Count("Matrix stack full depth reached"), 3);
}

TEST_F(GLBindingTest, APopRestoresItsPushAndAnUnmatchedOneTheBottomLevel)
{
    LogCapture log;
    int32_t once = 1;
    // Nothing pushed yet: each stack says so and the identity comes back.
    SetDistinctMatrices();
    Call("Pop", {&once});
    EXPECT_EQ(log.Count("Matrix stack empty"), 3);
    ExpectMatrices(Matrix4x4f::identity, Matrix4x4f::identity, Matrix4x4f::identity);

    // Set again because the pop above has just put the identity into all three.
    SetDistinctMatrices();
    const Matrix4x4f view = m_Device.GetViewMatrix();
    const Matrix4x4f world = m_Device.GetWorldMatrix();
    const Matrix4x4f projection = m_Device.GetProjectionMatrix();
    // Overwrites the device's matrices, so that a pop that did nothing could not pass as a
    // restore.
    const auto scramble = [this]
    {
        m_Device.SetViewMatrix(Translation(9, 9, 9));
        m_Device.SetWorldMatrix(Translation(8, 8, 8));
        m_Device.SetProjectionMatrix(Translation(7, 7, 7));
    };
    Call("Push", {&once});
    scramble();
    Call("Pop", {&once});
    ExpectMatrices(view, world, projection);
    // The count runs on through the test: still 3 means that the matched pop logged nothing.
    EXPECT_EQ(log.Count("Matrix stack empty"), 3);

    // Unmatched again: the bottom level now holds what the push saved.
    scramble();
    Call("Pop", {&once});
    // Three from the first unmatched pop and three from this one.
    EXPECT_EQ(log.Count("Matrix stack empty"), 6);
    ExpectMatrices(view, world, projection);
}

TEST_F(GLBindingTest, MultMatrixReplacesTheWorldMatrixSoTwiceIsOnce)
{
    m_Device.SetViewMatrix(Translation(1, 0, 0));
    Matrix4x4f m = Translation(0, 2, 0);
    Call("MultTwice", {m.GetPtr()});
    // Had the calls multiplied, two of them would have moved by 4 along y instead of 2.
    EXPECT_TRUE(SameMatrix(m_Device.GetWorldMatrix(), m));
    // view x M: translation (1, 2, 0).
    EXPECT_EQ(Call("ModelView"), "1,1,2,1");
}

TEST_F(GLBindingTest, TheImmediateColourIsClampedAndTruncatedToBytes)
{
    ColorRGBAf color{2.0f, -1.0f, 0.5f, 1.0f};
    Call("SetColor", {&color});
    const uint8_t* bytes = m_Device.GetImmediateMode().GetCurrent().color;
    // 2.0 is clamped to 1 and gives 255, -1.0 is clamped to 0, and 0.5 x 255 = 127.5 is cut to
    // 127, where rounding would give 128.
    EXPECT_EQ(std::vector<int>(bytes, bytes + 4), (std::vector<int>{255, 0, 127, 255}));
}

TEST_F(GLBindingTest, MatricesSurviveInvalidateStateAndANoCameraPixelMatrix)
{
    SetDistinctMatrices();
    const Matrix4x4f view = m_Device.GetViewMatrix();
    const Matrix4x4f world = m_Device.GetWorldMatrix();
    const Matrix4x4f projection = m_Device.GetProjectionMatrix();
    Call("InvalidateState");
    ExpectMatrices(view, world, projection);
    // No camera is rendering.
    Call("LoadPixelMatrix");
    // Without a camera the call has no pixel size to work from and leaves all three matrices as
    // they were.
    ExpectMatrices(view, world, projection);
}

TEST_F(GLBindingTest, TheViewportIsRoundedToWholePixels)
{
    Rectf rect{0.4f, 0.6f, 10.4f, 10.5f};
    Call("Viewport", {&rect});
    int32_t viewport[4] = {};
    m_Device.GetViewport(viewport);
    // Width and height are rounded by themselves: 10.4 gives 10 and 10.5 gives 11. Rounding the
    // edges instead would give a width of 11, from 0.4 + 10.4 = 10.8.
    EXPECT_EQ(std::vector<int32_t>(viewport, viewport + 4), (std::vector<int32_t>{0, 1, 10, 11}));
}

TEST_F(GLBindingTest, TheGPUProjectionOfThisPlatformsClipSpaceIsTheMatrixItself)
{
    Matrix4x4f p = Matrix4x4f::identity;
    p.SetPerspective(60.0f, 1.5f, 0.3f, 100.0f);
    // Both targets must give the same matrix, so rendering into a texture adds no vertical flip
    // either.
    for (bool intoTexture : {true, false})
    {
        bool flag = intoTexture;
        EXPECT_EQ(Call("GPUProjection", {p.GetPtr(), &flag}), "same") << intoTexture;
    }
}

TEST_F(GLBindingTest, ClearingDepthClearsTheStencilToZeroAtTheDefaultDepth)
{
    m_Device.SetRecordingCalls(true);
    ColorRGBAf color{0.25f, 0.5f, 0.75f, 1.0f};
    Call("Clear", {&color});
    // Exactly one call: colour, depth and stencil are cleared together. It is fatal because the
    // next line reads the first entry.
    ASSERT_EQ(m_Device.GetRecordedCalls().size(), 1u);
    // After the four colour components come the depth 1 and the stencil 0.
    EXPECT_EQ(m_Device.GetRecordedCalls()[0], "Clear(7, 0.25, 0.5, 0.75, 1, 1, 0)");
}
} // namespace
