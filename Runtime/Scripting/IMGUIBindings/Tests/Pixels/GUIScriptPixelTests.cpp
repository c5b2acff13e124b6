// A script behaviour's OnGUI with one button of the built-in skin, drawn by the GUI manager's
// repaint on the OpenGL ES 3.0 device of a surfaceless RGBA8 pbuffer (Mesa's llvmpipe). The
// screen is 320 x 480 on the fixture's square 480 x 480 surface.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Fonts/FontClasses.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Player/InputEventQueue.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/CoreBindings/Testing/ScriptedKeyboard.h"
#include "Runtime/Scripting/GraphicsBindings/Testing/ScriptPixelTest.h"
#include "Runtime/Scripting/IMGUIBindings/IMGUIBindings.h"
#include "Runtime/Scripting/IMGUIBindings/Tests/GUIProbeBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"
#include "Runtime/Scripting/ScriptClasses/ScriptObjects.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// Real pixels are checked here: Frame clears to black, sends a repaint to the GUI manager and
// returns the surface flipped into GUI coordinates, and the tests then count pixels that differ
// from black inside and outside known rectangles. Input takes two routes, straight into DoGUI for
// the wheel and through the event queue for taps. StartProbe, or the same steps written out in the
// last test, must run before the first Frame, as it creates the GUI manager, sets the screen size
// and adds the probe.
constexpr int kSurface = 480;
constexpr float kScreenWidth = 320.0f;
constexpr float kScreenHeight = 480.0f;

int32_t InstanceIDInResourceFile(const core::string& path, int32_t localID)
{
    // Handed to the built-in resource table as its resolver, so the persistent manager has to
    // exist before the resources are registered.
    return GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), localID);
}

class GUIScriptPixelTest : public ScriptPixelTest
{
protected:
    GUIScriptPixelTest() : ScriptPixelTest(VEXEL_BINDING_TEST_DATA, "IMGUIBindingTests") {}

    static void SetUpTestSuite() { SetUpTestSuiteOfSize(kSurface); }

    std::vector<const EngineSubsystem*> SubsystemRows() const override
    {
        // The base fixture's subsystems keep their place at the front and the ones for script GUI
        // follow them.
        std::vector<const EngineSubsystem*> rows = ScriptPixelTest::SubsystemRows();
        rows.insert(rows.end(),
                    {&kNamedObjectsSubsystem, &kScriptClassesSubsystem, &kFontsSubsystem, &kIMGUISubsystem});
        return rows;
    }

    void BeforeRuntimeStarts() override
    {
        CreatePathNamePersistentManager();
        // The remap comes before RegisterResources, so that the library path already leads to the
        // test's resource folder when the table resolves its entries.
        GetPersistentManager().SetPathRemap("library/vexel default resources",
                                            VEXEL_BUILTIN_RESOURCES_FOLDER "/vexel default resources");
        GetBuiltinResourceTable().RegisterResources(&InstanceIDInResourceFile);
        SetDefaultFont(nullptr);
        AddScriptObjectInternalCalls();
        AddCoreScriptBindings();
        AddIMGUIScriptBindings();
    }

    // The probe's OnGUI runs the scenario from now on.
    void StartProbe(const char* fixtureClass, const char* scenario)
    {
        CreateIMGUIManager();
        // The screen is narrower than the surface: 320 of its 480 columns. The tests scan those
        // 320 columns and all 480 rows.
        GetScreenManager()->SetWidthAndHeight(kScreenWidth, kScreenHeight);
        AddGUIProbe(m_Scene);
        CallScript(fixtureClass, scenario, {});
    }

    // One frame of the probe's GUI on black, read back with GUI y running down from the top of
    // the screen (the surface's rows run up from its bottom).
    std::vector<Rgba> Frame()
    {
        Clear(ColorRGBAf{0, 0, 0, 1});
        RenderScreenCameras();
        InputEvent repaint;
        repaint.type = kGUIRepaint;
        // The pointer rests outside the rectangles the tests check by fixed numbers (10 to 110 by
        // 10 to 40, and 50 to 250 by 50 to 150), so those controls are drawn without the pointer
        // over them.
        repaint.mousePosition = Vector2f(300, 400);
        GetIMGUIManager()->DoGUI(repaint, 0);
        const std::vector<Rgba> surface = ReadSurface();
        std::vector<Rgba> rows(surface.size());
        // GUI row 0 is copied from surface row 479 and GUI row 479 from surface row 0. The copy
        // goes into a second vector because flipping in place would overwrite rows still to be
        // read.
        for (int guiY = 0; guiY < kSurface; ++guiY)
            std::copy_n(surface.begin() + ptrdiff_t(kSurface - 1 - guiY) * kSurface, kSurface,
                        rows.begin() + ptrdiff_t(guiY) * kSurface);
        return rows;
    }

    static Rgba At(const std::vector<Rgba>& frame, int x, int guiY)
    {
        // Rows are kSurface wide, not screen wide: x 40 in row 25 is element 25 * 480 + 40 =
        // 12040. Both coordinates must lie in 0 to 479, as the index isn't checked.
        return frame[size_t(guiY) * kSurface + size_t(x)];
    }

    // This equals the colour Frame clears to, alpha included, so a pixel counts as drawn when any
    // of its channels differs from it.
    static constexpr Rgba kBlack = {0, 0, 0, 255};
    SceneBuilder m_Scene;

    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp skipped the test. The GUI manager and its
        // resources go before the base class takes down what they were built on.
        if (!IsSkipped())
        {
            DestroyIMGUIManager();
            ForgetGUIResources();
        }
        ScriptPixelTest::TearDown();
    }
};

// The button's nine-sliced background covers its rectangle; nothing else is drawn.
TEST_F(GUIScriptPixelTest, AScriptButtonDrawsItsSkinsBackgroundInsideItsRectangleOnly)
{
    if (IsSkipped())
        return;
    StartProbe("PassFixtures", "SkinButton");
    const std::vector<Rgba> pixels = Frame();
    const auto at = [&](int x, int guiY) { return At(pixels, x, guiY); };
    int inside = 0, lit = 0, outside = 0, strays = 0;
    for (int guiY = 0; guiY < int(kScreenHeight); ++guiY)
    {
        for (int x = 0; x < int(kScreenWidth); ++x)
        {
            // The bounds are half open, so the button covers 100 x 30 = 3000 pixels and the
            // remaining 150600 of the 320 x 480 screen must stay black.
            const bool in = x >= 10 && x < 110 && guiY >= 10 && guiY < 40;
            const bool drawn = at(x, guiY) != kBlack;
            if (in)
            {
                ++inside;
                lit += drawn ? 1 : 0;
            }
            else
            {
                ++outside;
                strays += drawn ? 1 : 0;
            }
        }
    }
    // Comparing with the counted total demands that every pixel of the rectangle is drawn, borders
    // and corners of the nine slices included.
    EXPECT_EQ(lit, inside);
    EXPECT_EQ(strays, 0) << "of " << outside;
    // The fill away from the frame is one colour.
    EXPECT_EQ(at(40, 25), at(80, 30));
}
// The view cuts its labels to its rectangle, and a wheel step moves them up by the scrolled
// amount from the next frame.
TEST_F(GUIScriptPixelTest, AScrollViewKeepsItsLabelsInsideItsClipAndTheWheelMovesThemUp)
{
    if (IsSkipped())
        return;
    StartProbe("ScrollViewFixtures", "TwentyLabels");
    // The unscrolled frame is taken before the wheel event, as it is the reference for the shift
    // measured below.
    const std::vector<Rgba> before = Frame();
    InputEvent wheel;
    wheel.type = kGUIScrollWheel;
    // The pointer has to be over the view, which spans 50 to 250 by 50 to 150, for the wheel step
    // to go to it.
    wheel.mousePosition = Vector2f(100, 100);
    wheel.delta = Vector2f(0, 1);
    GetIMGUIManager()->DoGUI(wheel, 1);
    const std::vector<Rgba> after = Frame();

    int strays = 0, lit = 0;
    for (int guiY = 0; guiY < int(kScreenHeight); ++guiY)
    {
        for (int x = 0; x < int(kScreenWidth); ++x)
        {
            const bool inClip = x >= 50 && x < 250 && guiY >= 50 && guiY < 150;
            // Both frames are tested against the clip, so labels pushed up by the scroll are held
            // to the same rectangle as the unscrolled ones.
            for (const std::vector<Rgba>* frame : {&before, &after})
            {
                const bool drawn = At(*frame, x, guiY) != kBlack;
                (inClip ? lit : strays) += drawn ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(strays, 0);
    EXPECT_GT(lit, 0);
    // One wheel step is 20 px: each row of the view is the row 20 px below it before.
    int moved = 0, mismatches = 0;
    // The scan stops at row 129 because it compares with the row 20 px further down, and 149 is
    // the last row inside the clip.
    for (int guiY = 50; guiY < 130; ++guiY)
    {
        for (int x = 50; x < 250; ++x)
        {
            mismatches += At(after, x, guiY) != At(before, x, guiY + 20) ? 1 : 0;
            // A blank view would also give no mismatches. Counting pixels that changed in place
            // proves that there was something to move and that it moved.
            moved += At(after, x, guiY) != At(before, x, guiY) ? 1 : 0;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(moved, 0);
}
// A game script's whole GUI end to end: queued taps reach the fixed and the laid-out button
// once each, a tap on the laid-out field opens the keyboard whose typing the field returns,
// and the frame shows the button's background and keeps the scroll view's labels in its clip.
TEST_F(GUIScriptPixelTest, AGameScriptsGUIAnswersQueuedTapsAndTheKeyboardAndDrawsInsideItsClips)
{
    if (IsSkipped())
        return;
    // Local to this test, since it is the one here that touches a text field.
    ScriptedKeyboard keyboard;
    auto* input = static_cast<InputManager*>(
        CreateObjectOfClass(ClassID::InputManager, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(input, nullptr);
    // The manager goes into the context before any tap, because the taps below run through
    // ProcessEvents instead of calling DoGUI directly.
    SetManagerPtrInContext(kInputManagerIndex, input);
    CreateIMGUIManager();
    GetScreenManager()->SetWidthAndHeight(kScreenWidth, kScreenHeight);
    AddGUIProbe(m_Scene, "GuiProbe");
    // One frame runs first so that the probe's OnGUI has been through a repaint before its
    // rectangles are read.
    Frame();
    const auto doubles = [&](const char* method)
    {
        const auto results = reinterpret_cast<ScriptingArrayPtr>(CallScript("GuiProbeFixtures", method, {}));
        // The numbers are copied out of the managed array at once, so later script calls can't
        // affect them.
        std::vector<double> values;
        for (size_t i = 0; i < GetScriptingArrayLength(results); ++i)
            values.push_back(*ScriptingArrayElementAddress<double>(results, i));
        return values;
    };
    const std::vector<double> rects = doubles("Rects");
    // Three rectangles of x, y, width and height: the laid-out button at 0 to 3, the text field at
    // 4 to 7 and the scroll view at 8 to 11.
    ASSERT_EQ(rects.size(), 12u);
    const auto tap = [](double x, double y)
    {
        for (int32_t type : {kGUIMouseDown, kGUIMouseUp})
        {
            InputEvent event;
            event.type = type;
            event.mousePosition = Vector2f(float(x), float(y));
            GetInputEventQueue().PushBack(event);
        }
        // Both events are handled in one go, then the queue is emptied so that the next tap
        // doesn't deliver them a second time.
        GetIMGUIManager()->ProcessEvents();
        ClearInputEventQueue();
    };
    // The middle of the fixed button, whose rectangle is 10 to 110 by 10 to 40. The laid-out
    // button's two counts must stay 0.
    tap(60, 25);
    EXPECT_EQ(doubles("Counts"), (std::vector<double>{1, 1, 0, 0})) << "the fixed button, once, with changed";
    // The position comes from the layout's own result. The first two counts staying at 1 shows
    // that the fixed button didn't answer this tap too.
    tap(rects[0] + rects[2] / 2, rects[1] + rects[3] / 2);
    EXPECT_EQ(doubles("Counts"), (std::vector<double>{1, 1, 1, 1}))
        << "the laid-out button, once, with changed";
    tap(rects[4] + rects[6] / 2, rects[5] + rects[7] / 2);
    ASSERT_EQ(keyboard.shows.size(), 1u);
    keyboard.text = "ok";
    keyboard.Finish(false);
    // The text is taken over during this repaint, so the field's value is read after the frame,
    // not before.
    const std::vector<Rgba> pixels = Frame();
    const core::string field = ScriptingStringToStd(
        reinterpret_cast<ScriptingStringPtr>(CallScript("GuiProbeFixtures", "Field", {})));
    EXPECT_EQ(std::string(field.c_str()), "ok");

    int inside = 0, lit = 0, strays = 0, inView = 0;
    const int viewTop = int(rects[9]), viewBottom = int(rects[9] + rects[11]);
    for (int guiY = 0; guiY < int(kScreenHeight); ++guiY)
    {
        for (int x = 0; x < int(kScreenWidth); ++x)
        {
            const bool drawn = At(pixels, x, guiY) != kBlack;
            if (x >= 10 && x < 110 && guiY >= 10 && guiY < 40)
            {
                ++inside;
                lit += drawn ? 1 : 0;
            }
            // Pixels are judged below the view alone, because the rows above it hold the other
            // controls. With a top of 200 and a height of 100, rows 300 to 479 must be black.
            if (guiY >= viewBottom)
                strays += drawn ? 1 : 0;
            if (guiY >= viewTop && guiY < viewBottom)
                inView += drawn ? 1 : 0;
        }
    }
    EXPECT_EQ(lit, inside) << "the button's background fills its rectangle";
    EXPECT_EQ(strays, 0) << "no label below the scroll view's clip at " << viewBottom;
    EXPECT_GT(inView, 0);
    // The context lets go of the manager before it is deleted, so no pointer to a dead object
    // stays behind for the tear-down.
    SetManagerPtrInContext(kInputManagerIndex, nullptr);
    DeleteObject(input);
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest takes ownership of the environment and deletes it, hence the bare new. It must be
    // registered before RUN_ALL_TESTS.
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
