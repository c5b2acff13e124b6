// The kit's draw batches drawn by a camera on the OpenGL ES 3.0 device (Mesa's llvmpipe, a
// 128 x 128 surface, one unit a pixel): the batch's shader found by name in the shader name
// map of the data folder, its mesh rendered through the forward loop and read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Testing/ManualClock.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Fonts/FontClasses.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Platform/Device/TouchInput.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Testing/ScriptPixelTest.h"
#include "Runtime/Scripting/Physics2DBindings/Physics2DBindings.h"
#include "Runtime/Scripting/PhysicsBindings/PhysicsBindings.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
constexpr int kSize = 128;
// The data folder's serialized files: the one with the shader name map and those it refers to.
constexpr const char* kMainData = "mainData";
constexpr const char* kDataFiles[] = {kMainData, "UIKitShaders.assets", "UIKitPixelTest.assets"};

// The 2D physics module, whose box colliders the event camera's point test finds.
// The 3D physics module, whose box colliders the event camera's rays meet in its 3D modes.

// The touches of the next frame, as the scenes push them; emptied after each frame.
class PixelTouches final : public TouchInput
{
public:
    std::vector<Touch> touches;

    int32_t GetTouchCount() const override { return static_cast<int32_t>(touches.size()); }
    bool GetTouch(int32_t index, Touch& touch) const override
    {
        if (index < 0 || index >= GetTouchCount())
            return false;
        touch = touches[static_cast<size_t>(index)];
        return true;
    }
    int32_t GetAccelerationCount() const override { return 0; }
    bool GetAcceleration(int32_t, AccelerationSample&) const override { return false; }
    Vector3f GetLastAcceleration() const override { return Vector3f(0.0f, 0.0f, 0.0f); }
};

PixelTouches& GetPixelTouches()
{
    static PixelTouches touches;
    return touches;
}

const ScriptingClassCalls kPixelInput("UIKitPixelTests.PixelInput");
const ScriptingInternalCall kPixelInputCalls[] = {
    kPixelInput.Call("PushTouch",
                     [](int32_t id, int32_t phase, float x, float y)
                     {
                         Touch touch;
                         touch.id = id;
                         touch.phase = phase;
                         touch.position = Vector2f(x, y);
                         touch.rawPosition = touch.position;
                         touch.tapCount = 1;
                         GetPixelTouches().touches.push_back(touch);
                     }),
};

// The two Rigidbody properties a UI root's body is given, forwarded to the native body until
// the 3D physics bindings carry them; added before those bindings, so their table wins once
// it does.
} // namespace
namespace
{
constexpr auto kBodyOf = &ScriptingObjectToNativeOrRaise<Rigidbody>;
const ScriptingClassCalls kRigidbody("VexelEngine.Rigidbody");
const ScriptingInternalCall kRigidbodyCalls[] = {
    kRigidbody.Call("get_isKinematic",
                    [](ScriptingObjectPtr self) -> MonoBoolean { return kBodyOf(self)->GetIsKinematic(); }),
    kRigidbody.Call("set_isKinematic", [](ScriptingObjectPtr self, MonoBoolean value)
                    { kBodyOf(self)->SetIsKinematic(value != 0); }),
    kRigidbody.Call("get_useGravity",
                    [](ScriptingObjectPtr self) -> MonoBoolean { return kBodyOf(self)->GetUseGravity(); }),
    kRigidbody.Call("set_useGravity", [](ScriptingObjectPtr self, MonoBoolean value)
                    { kBodyOf(self)->SetUseGravity(value != 0); }),
};

class UIKitPixelTest : public ScriptPixelTest
{
protected:
    UIKitPixelTest() : ScriptPixelTest(VEXEL_UIKIT_PIXEL_TEST_DATA, "UIKitPixelTests") {}

    static void SetUpTestSuite() { SetUpTestSuiteOfSize(kSize); }

    std::vector<const EngineSubsystem*> SubsystemRows() const override
    {
        std::vector<const EngineSubsystem*> rows = ScriptPixelTest::SubsystemRows();
        rows.insert(rows.end(), {&kNamedObjectsSubsystem, &kScriptClassesSubsystem, &kMeshesSubsystem,
                                 &kPhysics2DSubsystem, &kPhysicsSubsystem, &kFontsSubsystem,
                                 &kCoreScriptBindingsSubsystem});
        return rows;
    }

    // The kit's scripts use the core and player bindings; the shader name map is the data folder's, its
    // files read from there by their plain names.
    void BeforeRuntimeStarts() override
    {
        AddCoreScriptBindings();
        AddPlayerScriptBindings();
        AddPhysics2DScriptBindings();
        AddScriptingInternalCalls(kRigidbodyCalls);
        AddPhysicsScriptBindings();
        AddScriptingInternalCalls(kPixelInputCalls);
        SetTouchInput(&GetPixelTouches());
        // Gamma rendering, as the player settings default.
        if (GetManagerPtrFromContext(kPlayerSettingsIndex) == nullptr)
            SetManagerPtrInContext(
                kPlayerSettingsIndex,
                CreateObjectOfClass(ClassID::PlayerSettings, 0, kMemDefault, kCreateObjectDefault));
        CreatePathNamePersistentManager();
        for (const char* file : kDataFiles)
            GetPersistentManager().SetPathRemap(file, std::string(VEXEL_UIKIT_PIXEL_TEST_DATA "/") + file);
        // The map is the first object of its file.
        Object* mapper = GetPersistentManager().LoadObject(
            GetPersistentManager().PathAndLocalIDToInstanceID(kMainData, 1));
        ASSERT_NE(mapper, nullptr);
        ASSERT_EQ(mapper->GetClassID(), ClassID::ScriptMapper);
        SetManagerPtrInContext(kScriptMapperIndex, mapper);
        // The time and delayed-call managers that frames of the script points run on, and the
        // input the event camera reads.
        for (const auto& [classID, index] : {std::pair{ClassID::TimeManager, kTimeManagerIndex},
                                             std::pair{ClassID::DelayedCallManager, kDelayedCallManagerIndex},
                                             std::pair{ClassID::InputManager, kInputManagerIndex},
                                             std::pair{ClassID::PhysicsManager, kPhysicsManagerIndex}})
            if (GetManagerPtrFromContext(index) == nullptr)
                SetManagerPtrInContext(index,
                                       CreateObjectOfClass(classID, 0, kMemManager, kCreateObjectDefault));
        // The 2D physics settings at their defaults, which its world reads.
        if (GetManagerPtrFromContext(kPhysics2DSettingsIndex) == nullptr)
        {
            Object* settings =
                CreateObjectOfClass(ClassID::Physics2DSettings, 0, kMemManager, kCreateObjectDefault);
            settings->Reset();
            SetManagerPtrInContext(kPhysics2DSettingsIndex, settings);
        }
    }

    // Two frames of the script points: widgets made by a scene start and join their panels,
    // then the panels' late pass builds and places their batches. Answers the batch count of
    // every panel, one per word.
    std::string RunPanelFrames()
    {
        for (int i = 0; i < 2; ++i)
            PumpScriptFrame();
        ScriptingObjectPtr counts = CallScript("PixelScenes", "PanelBatches", {});
        return counts != nullptr ? ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(counts)).c_str()
                                 : "";
    }

    // Clears to black, then renders every camera.
    std::vector<Rgba> Render()
    {
        Clear(ColorRGBAf{0, 0, 0, 1});
        Renderer::ProcessPendingSceneUpdates();
        RenderScreenCameras();
        return ReadSurface();
    }

    // The kit's tweens run on unscaled time, which follows the platform clock: from here on
    // the frames follow a clock moved by hand, so a frame lasts what the test advances it by.
    // The frames the clock's installation jumps are spent without a tween running.
    ManualClock& ClockByHand()
    {
        clock = std::make_unique<ManualClock>();
        SetScriptFrameRate(0);
        for (int i = 0; i < 3; ++i)
            PumpScriptFrame();
        return *clock;
    }

    // A frame that lasts the seconds on the clock moved by hand.
    void Frame(double seconds)
    {
        clock->Advance(seconds);
        PumpScriptFrame();
    }

    // A touch of one frame that begins and one that ends at the screen point.
    void Tap(float x, float y)
    {
        for (int32_t phase : {0, 3})
        {
            int32_t id = 1;
            CallScript("PixelInput", "PushTouch", {&id, &phase, &x, &y});
            RunTouchFrame();
        }
    }

    int ScriptInt(const char* method)
    {
        ScriptingObjectPtr result = CallScript("PixelScenes", method, {});
        return result != nullptr ? *static_cast<int32_t*>(ScriptingObjectUnbox(result)) : -1;
    }

    // Each channel of the pixel within the tolerance of the colour.
    static void ExpectColour(const std::vector<Rgba>& surface, int x, int y, Rgba want, int tolerance)
    {
        const Rgba got = At(surface, x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], want[c], tolerance) << "pixel (" << x << ", " << y << ") is " << int(got[0])
                                                    << " " << int(got[1]) << " " << int(got[2]);
    }

    // One frame of the script points with the touches the scenes pushed; they are gone after it.
    void RunTouchFrame()
    {
        PumpScriptFrame();
        GetInputManager().ClearFrameState();
        GetPixelTouches().touches.clear();
    }

    void TearDown() override
    {
        SetTouchInput(nullptr);
        ScriptPixelTest::TearDown();
    }

    // Outlives the tear-down, which the runtime's shutdown reads the clock in.
    std::unique_ptr<ManualClock> clock;

    bool Scene(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingObjectPtr result = CallScript("PixelScenes", method, std::move(arguments));
        return result != nullptr && *static_cast<bool*>(ScriptingObjectUnbox(result));
    }

    static Rgba At(const std::vector<Rgba>& surface, int x, int y)
    {
        return surface[static_cast<size_t>(y * kSize + x)];
    }

    // Every pixel inside [x0, x1] x [y0, y1] is `inside`, every other one black.
    static void ExpectRectangle(const std::vector<Rgba>& surface, int x0, int x1, int y0, int y1, Rgba inside)
    {
        int wrong = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const bool in = x >= x0 && x <= x1 && y >= y0 && y <= y1;
                const Rgba want = in ? inside : Rgba{0, 0, 0, 255};
                const Rgba got = At(surface, x, y);
                if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2])
                {
                    if (++wrong <= 5)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got[0]) << " "
                                      << int(got[1]) << " " << int(got[2]);
                }
            }
        EXPECT_EQ(wrong, 0);
    }
};

TEST_F(UIKitPixelTest, AStretchedSpriteOfTheDefaultShaderFillsItsRectangleExactly)
{
    ASSERT_TRUE(Scene("StretchedRed", {nullptr}));
    ExpectRectangle(Render(), 44, 83, 54, 73, Rgba{255, 0, 0, 255});
}

// The kit's quads wind clockwise on screen, the device's front-face winding: a shader that
// culls front faces draws none of them, so the batch's draw takes the shader's cull state.
TEST_F(UIKitPixelTest, TheSameSpriteUnderAFrontFaceCullingShaderDrawsNothing)
{
    ASSERT_TRUE(Scene("StretchedRed", {NewScriptingString("UIKit Test/Culled")}));
    ExpectRectangle(Render(), 1, 0, 1, 0, Rgba{0, 0, 0, 255});
}

// Where a pixel's red channel is not `want` within `tolerance`; reports the first few.
int CountWrongRed(const std::vector<Rgba>& surface, int x0, int x1, int y0, int y1, int want, int tolerance)
{
    int wrong = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const int got = surface[static_cast<size_t>(y * kSize + x)][0];
            if (std::abs(got - want) > tolerance && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") red " << got << ", not " << want;
        }
    return wrong;
}

TEST_F(UIKitPixelTest, AHalfFilledHorizontalBarLightsTheLeftTwentyColumns)
{
    ASSERT_TRUE(Scene("HalfBar"));
    ExpectRectangle(Render(), 44, 63, 54, 73, Rgba{255, 0, 0, 255});
}
// 64 x 32 at the centre (x 32..95, y 48..79): the border's texels drawn one to a pixel in a
// 4-pixel frame, the centre's stretched over the rest.
TEST_F(UIKitPixelTest, ANineSliceDrawsItsBorderAsAFourPixelFrameAroundItsStretchedCentre)
{
    ASSERT_TRUE(Scene("NineSlice"));
    const std::vector<Rgba> surface = Render();
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool inside = x >= 32 && x <= 95 && y >= 48 && y <= 79;
            const bool centre = x >= 36 && x <= 91 && y >= 52 && y <= 75;
            const Rgba want = !inside  ? Rgba{0, 0, 0, 255}
                              : centre ? Rgba{0, 255, 0, 255}
                                       : Rgba{0, 0, 255, 255};
            const Rgba got = At(surface, x, y);
            if ((got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got[0]) << " " << int(got[1])
                              << " " << int(got[2]);
        }
    EXPECT_EQ(wrong, 0);
}

// Red at alpha 0.5, premultiplied in the vertex colours and blended as premultiplied on black.
TEST_F(UIKitPixelTest, AHalfAlphaSpriteOfThePremultipliedShaderBlendsToHalfRed)
{
    ASSERT_TRUE(Scene("HalfAlphaPremultiplied"));
    const std::vector<Rgba> surface = Render();
    EXPECT_EQ(CountWrongRed(surface, 44, 83, 54, 73, 128, 1), 0);
    EXPECT_EQ(CountWrongRed(surface, 0, 43, 0, kSize - 1, 0, 0), 0);
    EXPECT_EQ(CountWrongRed(surface, 84, kSize - 1, 0, kSize - 1, 0, 0), 0);
}

// A white 80 x 80 sprite under a 60 x 60 soft clip (x and y 34..93) of softness 8: along the
// middle row, black outside the clip, a ramp over the softness, full from there inward.
TEST_F(UIKitPixelTest, ASoftClipFadesOverItsSoftnessInsideTheClipEdges)
{
    ASSERT_TRUE(Scene("SoftClip"));
    const std::vector<Rgba> surface = Render();
    const int row = 64;
    // Pixel centres 3.5 and 4.5 pixels in, either side of the 4-pixel point of the ramp.
    const double left = (At(surface, 37, row)[0] + At(surface, 38, row)[0]) / 2.0;
    const double right = (At(surface, 89, row)[0] + At(surface, 90, row)[0]) / 2.0;
    const double bottom = (At(surface, 64, 37)[0] + At(surface, 64, 38)[0]) / 2.0;
    for (double half : {left, right, bottom})
        EXPECT_NEAR(half, 0.5 * 255, 0.03 * 255);
    // Full from 10 pixels in, nothing outside, across the whole view.
    EXPECT_EQ(CountWrongRed(surface, 44, 83, 44, 83, 255, 0), 0);
    EXPECT_EQ(CountWrongRed(surface, 0, 33, 0, kSize - 1, 0, 0), 0);
    EXPECT_EQ(CountWrongRed(surface, 94, kSize - 1, 0, kSize - 1, 0, 0), 0);
    EXPECT_EQ(CountWrongRed(surface, 0, kSize - 1, 0, 33, 0, 0), 0);
    EXPECT_EQ(CountWrongRed(surface, 0, kSize - 1, 94, kSize - 1, 0, 0), 0);
}

// A panel's soft clip of 100 x 100 at the view's centre (x and y 14..113), softness 10, over a
// larger white sprite: full inside the softness, half way through the ramp five pixels in from
// each edge, nothing outside the region.
TEST_F(UIKitPixelTest, APanelsSoftClipIsOpaqueInsideHalfFiveInAndEmptyOutside)
{
    ASSERT_TRUE(Scene("PanelSoftClip"));
    ASSERT_EQ(RunPanelFrames(), "1");
    const std::vector<Rgba> surface = Render();
    EXPECT_EQ(At(surface, 64, 64)[0], 255);
    // The pixel centres 4.5 and 5.5 pixels in either side of the point five pixels in.
    const double halves[] = {(At(surface, 18, 64)[0] + At(surface, 19, 64)[0]) / 2.0,
                             (At(surface, 108, 64)[0] + At(surface, 109, 64)[0]) / 2.0,
                             (At(surface, 64, 18)[0] + At(surface, 64, 19)[0]) / 2.0,
                             (At(surface, 64, 108)[0] + At(surface, 64, 109)[0]) / 2.0};
    for (double half : halves)
        EXPECT_NEAR(half, 128, 8);
    EXPECT_EQ(CountWrongRed(surface, 24, 103, 24, 103, 255, 0), 0);
    EXPECT_EQ(CountWrongRed(surface, 0, 13, 0, kSize - 1, 0, 0), 0);
    EXPECT_EQ(CountWrongRed(surface, 114, kSize - 1, 0, kSize - 1, 0, 0), 0);
    EXPECT_EQ(CountWrongRed(surface, 0, kSize - 1, 0, 13, 0, 0), 0);
    EXPECT_EQ(CountWrongRed(surface, 0, kSize - 1, 114, kSize - 1, 0, 0), 0);
}

// Green covers x 34..73, red 54..93 (rows 44..83); the overlap x 54..73 shows the panel of the
// higher depth, whatever the widgets' depths say.
TEST_F(UIKitPixelTest, OfTwoOverlappingPanelsTheDeeperOneDrawsOnTop)
{
    struct Case
    {
        int greenDepth;
        int redDepth;
        Rgba overlap;
    };
    for (const Case& c : {Case{0, 1, Rgba{255, 0, 0, 255}}, Case{1, 0, Rgba{0, 255, 0, 255}}})
    {
        SCOPED_TRACE(c.greenDepth);
        int green = c.greenDepth, red = c.redDepth;
        ASSERT_TRUE(Scene("OverlappingPanels", {&green, &red}));
        ASSERT_EQ(RunPanelFrames(), "1 1");
        const std::vector<Rgba> surface = Render();
        for (const auto& [x, want] : {std::pair{40, Rgba{0, 255, 0, 255}}, std::pair{64, c.overlap},
                                      std::pair{88, Rgba{255, 0, 0, 255}}, std::pair{20, Rgba{0, 0, 0, 255}}})
        {
            const Rgba got = At(surface, x, 64);
            EXPECT_TRUE(got[0] == want[0] && got[1] == want[1] && got[2] == want[2])
                << "x " << x << ": " << int(got[0]) << " " << int(got[1]) << " " << int(got[2]);
        }
        CallScript("PixelScenes", "ClearPanels", {});
    }
}

// A UI root, its camera and an atlas sprite built in code draw in their first frame: the
// 100 x 100 white sprite at the view's centre (x and y 14..113), the rest the new camera's
// grey.
TEST_F(UIKitPixelTest, ABuiltRootDrawsItsNewSpriteInTheFirstFrameOverItsGrey)
{
    ASSERT_TRUE(Scene("BuiltRootSprite"));
    Renderer::ProcessPendingSceneUpdates();
    RenderScreenCameras();
    const std::vector<Rgba> surface = ReadSurface();
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool inside = x >= 14 && x <= 113 && y >= 14 && y <= 113;
            const Rgba got = At(surface, x, y);
            bool right = true;
            for (int c = 0; c < 3; ++c)
                right = right && (inside ? got[c] == 255 : std::abs(int(got[c]) - 128) <= 1);
            if (!right && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got[0]) << " " << int(got[1])
                              << " " << int(got[2]);
        }
    EXPECT_EQ(wrong, 0);
}

// "AB" in the text fixture's font from the view's centre: each glyph 8 x 12 at offsets 1/2
// from its pen position, pens 10 apart, so the glyphs cover x 65..72 and 75..82.
TEST_F(UIKitPixelTest, PrintedTextLightsExactlyTheColumnsOfItsTwoGlyphQuads)
{
    ASSERT_TRUE(Scene("PrintedText"));
    const std::vector<Rgba> surface = Render();
    std::string columns;
    for (int x = 0; x < kSize; ++x)
    {
        bool lit = false;
        for (int y = 0; y < kSize; ++y)
            lit = lit || At(surface, x, y)[0] != 0;
        columns += lit ? '#' : '.';
    }
    const std::string want = std::string(65, '.') + std::string(8, '#') + std::string(2, '.') +
                             std::string(8, '#') + std::string(kSize - 83, '.');
    EXPECT_EQ(columns, want);
    // Each quad solid white over its 12 rows, nothing else lit.
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool in = y >= 50 && y <= 61 && ((x >= 65 && x <= 72) || (x >= 75 && x <= 82));
            const Rgba got = At(surface, x, y);
            const int want = in ? 255 : 0;
            if ((got[0] != want || got[1] != want || got[2] != want) && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got[0]);
        }
    EXPECT_EQ(wrong, 0);
}
// The green cell of a four-colour atlas, 40 x 40 at the view's centre: green over x and y
// 44..83, the other cells' colours nowhere, black around it.
TEST_F(UIKitPixelTest, AnAtlasSpriteDrawsOnlyItsOwnCell)
{
    ASSERT_TRUE(Scene("GreenAtlasCell"));
    ASSERT_EQ(RunPanelFrames(), "1");
    const std::vector<Rgba> surface = Render();
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool in = x >= 44 && x <= 83 && y >= 44 && y <= 83;
            const Rgba want = in ? Rgba{0, 255, 0, 255} : Rgba{0, 0, 0, 255};
            const Rgba got = At(surface, x, y);
            bool near = true;
            for (int c = 0; c < 3; ++c)
                near = near && std::abs(int(got[c]) - int(want[c])) <= 2;
            if (!near && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got[0]) << " " << int(got[1])
                              << " " << int(got[2]);
        }
    EXPECT_EQ(wrong, 0);
}

// The green cell at widget alpha 0.5 over black reads half green whichever way its atlas's
// material blends: a plain one, a premultiplied one from the start, and a premultiplied one
// given from code once the sprite has drawn (or before it could, with no material at first).
TEST_F(UIKitPixelTest, AHalfAlphaAtlasCellIsHalfGreenWithPlainAndPremultipliedMaterials)
{
    constexpr const char* kPlain = "UIKit/Colored";
    constexpr const char* kPremultiplied = "UIKit/Premultiplied Colored";
    struct Case
    {
        const char* name;
        const char* atStart;
        const char* fromCode;
    };
    for (const Case& c : {Case{"plain", kPlain, nullptr}, Case{"premultiplied", kPremultiplied, nullptr},
                          Case{"premultiplied after a plain one", kPlain, kPremultiplied},
                          Case{"premultiplied after none", nullptr, kPremultiplied}})
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(
            Scene("HalfAlphaGreen", {c.atStart != nullptr ? NewScriptingString(c.atStart) : nullptr}));
        RunPanelFrames();
        if (c.fromCode != nullptr)
        {
            CallScript("PixelScenes", "GiveHalfAlphaMaterial", {NewScriptingString(c.fromCode)});
            RunPanelFrames();
        }
        const std::vector<Rgba> surface = Render();
        int wrong = 0;
        for (int y = 44; y <= 83; ++y)
            for (int x = 44; x <= 83; ++x)
            {
                const Rgba got = At(surface, x, y);
                if ((got[0] != 0 || std::abs(int(got[1]) - 127) > 1 || got[2] != 0) && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got[0]) << " "
                                  << int(got[1]) << " " << int(got[2]);
            }
        EXPECT_EQ(wrong, 0);
        CallScript("PixelScenes", "ClearPanels", {});
    }
}

// A nine-slice of a record whose every texel differs: its four 4 x 4 corner blocks are the
// border's texels one to a pixel, so they read the same at two widget sizes.
TEST_F(UIKitPixelTest, NineSliceCornersReadTheSameAtTwoSizes)
{
    // The corner blocks' pixels (bottom-left, bottom-right, top-left, top-right, row by row)
    // of a widget centred in the view.
    auto corners = [this](int width, int height)
    {
        std::vector<Rgba> blocks;
        if (!Scene("GradedNineSlice", {&width, &height}) || RunPanelFrames() != "1")
            return blocks;
        const std::vector<Rgba> surface = Render();
        const int x0 = kSize / 2 - width / 2, y0 = kSize / 2 - height / 2;
        for (const auto& [cx, cy] :
             {std::pair{x0, y0}, std::pair{x0 + width - 4, y0}, std::pair{x0, y0 + height - 4},
              std::pair{x0 + width - 4, y0 + height - 4}})
            for (int y = cy; y < cy + 4; ++y)
                for (int x = cx; x < cx + 4; ++x)
                    blocks.push_back(At(surface, x, y));
        CallScript("PixelScenes", "ClearPanels", {});
        return blocks;
    };
    const std::vector<Rgba> small = corners(40, 40);
    const std::vector<Rgba> large = corners(64, 48);
    ASSERT_EQ(small.size(), 64u);
    EXPECT_EQ(small, large);
    // Sixteen different texels in a block, none of them the black around.
    EXPECT_NE(small[0], small[15]);
    EXPECT_NE(small[0], (Rgba{0, 0, 0, 255}));
}

// A 2 x 2 point-filtered texture on a 40 x 40 texture widget: four solid 20 x 20 quadrants.
TEST_F(UIKitPixelTest, ATextureWidgetShowsAPointFilteredCheckerAsFourEqualQuadrants)
{
    ASSERT_TRUE(Scene("Checker"));
    ASSERT_EQ(RunPanelFrames(), "1");
    const std::vector<Rgba> surface = Render();
    struct Quadrant
    {
        int x0, y0;
    };
    std::vector<Rgba> colours;
    for (const Quadrant q : {Quadrant{44, 44}, Quadrant{64, 44}, Quadrant{44, 64}, Quadrant{64, 64}})
    {
        const Rgba first = At(surface, q.x0, q.y0);
        int wrong = 0;
        for (int y = q.y0; y < q.y0 + 20; ++y)
            for (int x = q.x0; x < q.x0 + 20; ++x)
                if (At(surface, x, y) != first && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs from its quadrant's";
        EXPECT_EQ(wrong, 0);
        colours.push_back(first);
    }
    // The four texels, each in one quadrant.
    std::sort(colours.begin(), colours.end());
    const std::vector<Rgba> want = {Rgba{0, 0, 255, 255}, Rgba{0, 255, 0, 255}, Rgba{255, 0, 0, 255},
                                    Rgba{255, 255, 255, 255}};
    EXPECT_EQ(colours, want);
    // Nothing outside the widget.
    int lit = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if ((x < 44 || x > 83 || y < 44 || y > 83) && At(surface, x, y) != Rgba{0, 0, 0, 255})
                ++lit;
    EXPECT_EQ(lit, 0);
}

// A bitmap-font symbol drawn from an atlas sprite needs the atlas material's texture: without
// it the symbol stays invalid and keeps no sprite; with it the symbol takes the sprite's
// metrics (advance: width plus both side paddings) and its rectangle in uv space.
TEST_F(UIKitPixelTest, AFontSymbolIsValidOnlyOnceItsAtlasMaterialHasATexture)
{
    ScriptingObjectPtr result = CallScript("PixelScenes", "SymbolValidity", {});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(result)),
              "invalid none valid sprite 25 2 1 20 10 0.125 0.1875 0.3125 0.3125");
}
} // namespace

// A touch at a screen point reaches the widget drawn at that pixel: the view's camera sends
// the events in 2D mode, its ray meets the widget's box collider in the 2D physics world, and
// the widget's click handler tints it red, which the next frame draws. A touch elsewhere
// leaves it green.
TEST_F(UIKitPixelTest, ATouchOnAWidgetsPixelClicksItAndTheNextFrameDrawsItsNewColour)
{
    struct Case
    {
        float x, y;
        int clicks;
        Rgba colour;
    };
    for (const Case& c :
         {Case{5.0f, 5.0f, 0, Rgba{0, 255, 0, 255}}, Case{64.0f, 64.0f, 1, Rgba{255, 0, 0, 255}}})
    {
        SCOPED_TRACE(c.x);
        ASSERT_TRUE(Scene("TouchTint"));
        ASSERT_EQ(RunPanelFrames(), "1");
        for (int32_t phase : {0, 3})
        {
            int32_t id = 1;
            float x = c.x, y = c.y;
            CallScript("PixelInput", "PushTouch", {&id, &phase, &x, &y});
            RunTouchFrame();
        }
        RunPanelFrames();
        ScriptingObjectPtr clicks = CallScript("PixelScenes", "TouchClicks", {});
        ASSERT_NE(clicks, nullptr);
        EXPECT_EQ(*static_cast<int32_t*>(ScriptingObjectUnbox(clicks)), c.clicks);
        const std::vector<Rgba> surface = Render();
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(At(surface, 64, 64)[channel], c.colour[channel], 2);
        CallScript("PixelScenes", "ClearPanels", {});
    }
}

// The managed runtime starts once: one test per process.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}

// The bar's white sprite spans x 14..113 (rows 54..73); at a half only its left 50 columns draw.
TEST_F(UIKitPixelTest, AFillBarAtAHalfDrawsTheLeftHalfOfItsForeground)
{
    ASSERT_TRUE(Scene("PanelFillBar"));
    ASSERT_EQ(RunPanelFrames(), "1");
    ExpectRectangle(Render(), 14, 63, 54, 73, Rgba{255, 255, 255, 255});
}

// The tinted white sprite at its centre: the hover colour, then the disabled grey.
TEST_F(UIKitPixelTest, ATintButtonTintsItsWhiteSpriteByItsLook)
{
    struct Case
    {
        int32_t state;
        Rgba colour;
    };
    const Case kCases[] = {{1, Rgba{225, 200, 150, 255}}, {3, Rgba{128, 128, 128, 255}}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.state);
        int32_t state = c.state;
        ASSERT_TRUE(Scene("PanelButton", {&state}));
        RunPanelFrames();
        const std::vector<Rgba> surface = Render();
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(At(surface, 64, 64)[channel], c.colour[channel], 1);
        CallScript("PixelScenes", "ClearPanels", {});
    }
}

// A selected field with "AB" (glyph pens 10 apart from the view's centre, so "B" ends at
// column 84): the caret is lit in a narrow band of columns right of "B", and again after a
// deselect and a new selection, when the caret's texture has been destroyed and made anew.
TEST_F(UIKitPixelTest, ASelectedFieldShowsItsCaretRightOfItsTextOnEverySelection)
{
    bool kTrue = true;
    bool kFalse = false;
    ASSERT_TRUE(Scene("InputCaret"));
    RunPanelFrames();
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        // A new selection first selects everything in its next frame; then the caret collapses.
        ASSERT_TRUE(Scene("InputCaretSelected", {&kTrue}));
        RunPanelFrames();
        ASSERT_TRUE(Scene("InputCaretSelected", {&kTrue}));
        RunPanelFrames();
        const std::vector<Rgba> surface = Render();
        int first = -1, last = -1;
        for (int x = 0; x < kSize; ++x)
            for (int y = 0; y < kSize; ++y)
                if (At(surface, x, y)[0] > 100)
                {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        EXPECT_GE(first, 83);
        EXPECT_LE(last, 88);
        ASSERT_TRUE(Scene("InputCaretSelected", {&kFalse}));
        RunPanelFrames();
    }
}

// Rows of red 20 (i + 1), 20 px each, under a 100 x 100 clip at the centre (x and y 14..113).
// Shifted up by 40, the row at the top of the view is row 2; nothing leaks past the clip.
TEST_F(UIKitPixelTest, AScrolledListShowsItsThirdRowOnTopAndNothingOutsideTheClip)
{
    ASSERT_TRUE(Scene("ScrolledRows"));
    ASSERT_EQ(RunPanelFrames(), "1");
    std::vector<Rgba> surface = Render();
    EXPECT_NEAR(At(surface, 64, 105)[0], 20, 1);
    float forty = 40.0f;
    ASSERT_TRUE(Scene("ScrollRowsBy", {&forty}));
    RunPanelFrames();
    surface = Render();
    EXPECT_NEAR(At(surface, 64, 105)[0], 60, 1);
    EXPECT_NEAR(At(surface, 64, 20)[0], 140, 1);
    EXPECT_EQ(CountWrongRed(surface, 0, kSize - 1, 116, kSize - 1, 0, 0), 0);
    EXPECT_EQ(CountWrongRed(surface, 0, kSize - 1, 0, 11, 0, 0), 0);
}

// The kit's 3D event mode over the 3D physics module: a touch at the button's centre pixel
// meets its box collider and clicks it, one in a corner clicks nothing; switched off, the
// button's collider goes off with it, so the same touch clicks nothing more, and its sprite
// turns the disabled grey.
TEST_F(UIKitPixelTest, APushButtonInTheThreeDimensionalModeClicksThroughItsBoxUntilSwitchedOff)
{
    ASSERT_TRUE(Scene("TouchPushButton"));
    ASSERT_EQ(RunPanelFrames(), "1");
    Tap(64.0f, 64.0f);
    EXPECT_EQ(ScriptInt("Clicks"), 1);
    Tap(5.0f, 5.0f);
    EXPECT_EQ(ScriptInt("Clicks"), 1);
    ClockByHand();
    ASSERT_TRUE(Scene("DisablePushButton"));
    Frame(0.3);
    ExpectColour(Render(), 64, 64, Rgba{128, 128, 128, 255}, 1);
    Tap(64.0f, 64.0f);
    EXPECT_EQ(ScriptInt("Clicks"), 1);
}

// 0.1 s into the button's 0.2 s the sprite is half way from white to the hover colour, 0.2 s
// in at it; the disabled grey the same way from there.
TEST_F(UIKitPixelTest, ATintButtonReachesEachLooksColourOverItsDuration)
{
    ASSERT_TRUE(Scene("TintedButton"));
    RunPanelFrames();
    ClockByHand();
    ExpectColour(Render(), 64, 64, Rgba{255, 255, 255, 255}, 0);
    struct Case
    {
        int32_t state;
        Rgba half;
        Rgba full;
    };
    const Case kCases[] = {{1, Rgba{240, 228, 203, 255}, Rgba{225, 200, 150, 255}},
                           {3, Rgba{177, 164, 139, 255}, Rgba{128, 128, 128, 255}}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.state);
        int32_t state = c.state;
        CallScript("PixelScenes", "TintButtonTo", {&state});
        Frame(0.1);
        ExpectColour(Render(), 64, 64, c.half, 2);
        Frame(0.1);
        ExpectColour(Render(), 64, 64, c.full, 1);
    }
}

// The toggle's state widget, off at start, is half way through its linear 0.15 s fade 0.075 s
// after the switch, and fully shown 0.075 s later.
TEST_F(UIKitPixelTest, AToggleStateWidgetIsHalfShownHalfWayThroughItsFade)
{
    ASSERT_TRUE(Scene("FadingToggle"));
    RunPanelFrames();
    ClockByHand();
    ExpectColour(Render(), 64, 64, Rgba{0, 0, 0, 255}, 0);
    ASSERT_TRUE(Scene("SwitchToggleOn"));
    Frame(0.075);
    ExpectColour(Render(), 64, 64, Rgba{128, 128, 128, 255}, 3);
    Frame(0.075);
    ExpectColour(Render(), 64, 64, Rgba{255, 255, 255, 255}, 0);
}

// "AB" at size 16 in the block font: white over x 48..79, y 56..71 (each edge within a pixel)
// on the grey backdrop; with a (1, 1) black drop shadow the column right of the text and the
// row below it are black, grey without.
TEST_F(UIKitPixelTest, BlockTextLightsItsGlyphBlocksAndItsDropShadowDarkensTheEdgesBelowAndRight)
{
    for (int32_t effect : {0, 1})
    {
        SCOPED_TRACE(effect);
        ASSERT_TRUE(Scene("BlockText", {&effect}));
        RunPanelFrames();
        const std::vector<Rgba> surface = Render();
        int x0 = kSize, x1 = -1, y0 = kSize, y1 = -1;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (At(surface, x, y)[0] > 200)
                {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        EXPECT_NEAR(x0, 48, 1);
        EXPECT_NEAR(x1, 79, 1);
        EXPECT_NEAR(y0, 56, 1);
        EXPECT_NEAR(y1, 71, 1);
        const int edge = effect == 1 ? 0 : 128;
        EXPECT_EQ(CountWrongRed(surface, x1 + 1, x1 + 1, y0, y1 - 1, edge, 1), 0);
        EXPECT_EQ(CountWrongRed(surface, x0 + 1, x1 + 1, y0 - 1, y0 - 1, edge, 1), 0);
        CallScript("PixelScenes", "ClearPanels", {});
    }
}

// The open drop-down shows the highlight colour behind label 0 and the white background
// below it; after a plain close the next frame shows the view's black there.
TEST_F(UIKitPixelTest, AnOpenDropDownShowsItsHighlightBehindTheChosenLabelUntilClosed)
{
    ASSERT_TRUE(Scene("OpenDropDown"));
    RunPanelFrames();
    std::vector<Rgba> surface = Render();
    ExpectColour(surface, 80, 42, Rgba{225, 200, 150, 255}, 1);
    ExpectColour(surface, 80, 20, Rgba{255, 255, 255, 255}, 1);
    ASSERT_TRUE(Scene("CloseDropDown"));
    PumpScriptFrame();
    surface = Render();
    ExpectColour(surface, 80, 42, Rgba{0, 0, 0, 255}, 0);
    ExpectColour(surface, 80, 20, Rgba{0, 0, 0, 255}, 0);
}

// Part way through "ABCD" the shown glyphs light their 16-column blocks from the view's
// centre and every column right of them is black.
TEST_F(UIKitPixelTest, AHalfTypedTextLeavesTheColumnsRightOfItBlack)
{
    ASSERT_TRUE(Scene("TypedText"));
    RunPanelFrames();
    auto* text = reinterpret_cast<ScriptingStringPtr>(CallScript("PixelScenes", "TypedShown", {}));
    const std::string shown = ScriptingStringToStd(text).c_str();
    ASSERT_GE(shown.size(), 1u);
    ASSERT_LE(shown.size(), 3u);
    const std::vector<Rgba> surface = Render();
    const int end = 64 + 16 * static_cast<int>(shown.size());
    for (int x = 64; x < end; ++x)
    {
        bool lit = false;
        for (int y = 0; y < kSize; ++y)
            lit = lit || At(surface, x, y)[0] > 200;
        EXPECT_TRUE(lit) << "column " << x;
    }
    EXPECT_EQ(CountWrongRed(surface, end, kSize - 1, 0, kSize - 1, 0, 0), 0);
}

// Where the ink of the surface lies (luminance over 64 off the black), and how much of it.
struct Ink
{
    int count = 0;
    int x0 = kSize, x1 = -1, y0 = kSize, y1 = -1;
};

Ink FindInk(const std::vector<Rgba>& surface)
{
    Ink ink;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const Rgba p = surface[static_cast<size_t>(y * kSize + x)];
            if (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2] <= 64.0)
                continue;
            ++ink.count;
            ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x);
            ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y);
        }
    return ink;
}

// "Hi" at size 32 in DejaVu Sans, read from its file into a dynamic engine font: at least 50
// pixels of ink, all inside the label's rectangle (x 14..113, y 39..88). 500 more characters
// requested of the font outgrow its glyph texture, which is made anew; the labels are laid out
// again and the next frame's ink covers the same rectangle within a pixel.
TEST_F(UIKitPixelTest, DynamicFontTextInksInsideItsLabelAndKeepsItsPlaceAfterATextureRebuild)
{
    auto* glyphs = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    glyphs->Reset();
    StoredFont stored = DynamicStoredFont(ReadDejaVuFile("DejaVuSans.ttf"), {"DejaVu Sans"});
    stored.texture = glyphs->GetInstanceID();
    Font* font = LoadStoredFont(stored);
    ASSERT_NE(font, nullptr);
    ScriptingObjectPtr fontObject = Scripting::GetManagedWrapper(font);
    ASSERT_TRUE(Scene("DynamicText", {fontObject, Scripting::GetManagedWrapper(glyphs)}));
    RunPanelFrames();
    const Ink first = FindInk(Render());
    EXPECT_GE(first.count, 50);
    EXPECT_GE(first.x0, 14);
    EXPECT_LE(first.x1, 113);
    EXPECT_GE(first.y0, 39);
    EXPECT_LE(first.y1, 88);

    const int area = glyphs->GetDataWidth() * glyphs->GetDataHeight();
    CallScript("PixelScenes", "RequestManyCharacters", {fontObject});
    EXPECT_GT(glyphs->GetDataWidth() * glyphs->GetDataHeight(), area);
    RunPanelFrames();
    const Ink after = FindInk(Render());
    EXPECT_NEAR(after.count, first.count, first.count / 10);
    EXPECT_NEAR(after.x0, first.x0, 1);
    EXPECT_NEAR(after.x1, first.x1, 1);
    EXPECT_NEAR(after.y0, first.y0, 1);
    EXPECT_NEAR(after.y1, first.y1, 1);
}
