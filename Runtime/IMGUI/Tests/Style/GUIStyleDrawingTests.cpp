// The style drawing's decisions on the null device: the state picked for a control, where
// image and text go, the drawn rectangle, selections and the caret, the native button and
// label, and the clip-texture matrix.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/IMGUI/GUIClipDevice.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// Callback for RegisterResources: it turns a resource file's path and local ID into an instance ID
// by asking the persistent manager, so that manager has to exist before the table is filled.
int32_t InstanceIDInResourceFile(const core::string& path, int32_t localID)
{
    return GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), localID);
}

// Brings up what drawing a style needs, once for the whole test program, and takes it down in the
// opposite order. The tests below share the default font and the resource tables made here.
class GUIStyleEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kFontTestRows);
        ShaderKit::CreateGlobalPropertySheet();
        CreateBuiltinResourceTables();
        CreatePathNamePersistentManager();
        // The remap comes before RegisterResources, because the callback handed over there looks
        // up paths through this manager.
        GetPersistentManager().SetPathRemap("library/vexel default resources",
                                            VEXEL_BUILTIN_RESOURCES_FOLDER "/vexel default resources");
        GetBuiltinResourceTable().RegisterResources(&InstanceIDInResourceFile);
    }
    void TearDown() override
    {
        // Text generators, temporary content and the GUI resources are let go first, while the
        // objects they were made from still exist; the loop after them deletes those objects.
        ClearTextMeshGenerators();
        ReleaseTempGUIContent();
        ForgetGUIResources();
        // The table lists resources whether or not a test loaded them. The lookup gives null for
        // an ID with no live object, so those entries are skipped. This has to run while the
        // tables and the object runtime still exist.
        for (const BuiltinResourceTable::Entry& entry : GetBuiltinResourceTable().GetEntries())
            if (Object* object = FindObjectInInstanceIDMap(entry.instanceID))
                DeleteObject(object);
        DestroyPersistentManager();
        DestroyBuiltinResourceTables();
        ShaderKit::ReleaseGlobalPropertySheet();
        StopSceneRuntime();
        SetGfxDevice(nullptr);
    }

private:
    // Registered by address in SetUp, so it has to live until TearDown sets the device back to
    // null; as a member it does.
    NullGfxDevice m_Device;
};

// The initializer runs before main, which registers the environment before the tests start.
// GoogleTest takes ownership of the object, so nothing here deletes it.
const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new GUIStyleEnvironment);

// Compares the four fields separately, so one wrong rectangle reports all its differences.
// Failures carry this helper's line, not the caller's, which is why table-driven callers add a
// trace.
void ExpectStyleRect(const Rectf& r, float x, float y, float width, float height)
{
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, width);
    EXPECT_FLOAT_EQ(r.height, height);
}

// One callback run inside the region (0, 0, 100, 100) with an event of this type at the mouse.
struct StylePass
{
    // The event is set first because the clip stack is started and pushed with the state's current
    // event. The region begins at the origin, so the mouse positions and control rectangles in the
    // tests can be compared number for number.
    StylePass(IMGUIState& s, ObjectGUIState& l, int32_t type, Vector2f mouse, uint16_t character = 0)
        : state(s), list(l)
    {
        InputEvent event;
        event.type = type;
        event.mousePosition = mouse;
        event.character = character;
        state.SetCurrentEvent(event);
        state.clip.BeginFrame(state.GetCurrentEvent());
        state.clip.Push(state.GetCurrentEvent(), Rectf{0.0f, 0.0f, 100.0f, 100.0f}, Vector2f(0.0f, 0.0f),
                        Vector2f(0.0f, 0.0f), false);
        state.BeginOnGUI(list);
    }
    // Undoes the constructor's steps in reverse. The event stays in the state, so a test can still
    // read after the pass whether a control turned its type into kGUIUsed.
    ~StylePass()
    {
        state.EndOnGUI();
        state.clip.Pop(state.GetCurrentEvent());
        state.clip.EndFrame(state.GetCurrentEvent());
    }
    // Both are references: the state and the list must outlive the pass, and what one pass leaves
    // in them is what the next pass starts from.
    IMGUIState& state;
    ObjectGUIState& list;
};

class GUIStyleStateTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DeleteObject(object);
    }
    // Makes a new texture per call and returns its instance ID, the form in which a style state
    // stores its background. The fixture keeps the pointer and deletes the texture in TearDown.
    int32_t Texture()
    {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        m_Objects.push_back(texture);
        return texture->GetInstanceID();
    }
    std::vector<Object*> m_Objects;
};

TEST_F(GUIStyleStateTest, TheStateFollowsHoverActiveOnFocusAndDisabled)
{
    // The values index the states array in the loop below, so the order here and the order there
    // must stay the same.
    enum Which
    {
        kNormal,
        kHover,
        kActive,
        kFocused,
        kOnNormal,
        kOnHover
    };
    struct Case
    {
        std::vector<Which> backgrounds;
        bool hover, active, on, keyboard, disabled;
        Which expected;
    };
    // A state counts when it has a background, otherwise the choice falls back. Hover without a
    // hover background gives normal; keyboard focus without a focused background gives hover, even
    // with the mouse elsewhere. In the seventh row the control is disabled, so hover is ignored
    // and onNormal wins over onHover.
    const Case cases[] = {
        {{kNormal}, true, false, false, false, false, kNormal},
        {{kNormal, kHover}, true, false, false, false, false, kHover},
        {{kNormal, kHover, kFocused}, false, false, false, true, false, kFocused},
        {{kNormal, kHover}, false, false, false, true, false, kHover},
        {{kNormal, kHover, kActive}, true, true, false, false, false, kActive},
        {{kOnNormal}, false, false, true, false, false, kOnNormal},
        {{kOnHover, kOnNormal}, true, false, true, false, true, kOnNormal},
        // A background on the active state alone is never drawn without hover.
        {{kNormal, kActive}, false, true, false, false, false, kNormal},
    };
    for (const Case& c : cases)
    {
        GUIStyle style;
        GUIStyleState* states[] = {&style.normal,  &style.hover,    &style.active,
                                   &style.focused, &style.onNormal, &style.onHover};
        for (Which w : c.backgrounds)
            states[w]->background = Texture();
        // The result is a reference into the style itself, so the check below can compare
        // addresses; a returned copy would fail it.
        const GUIStyleState& chosen = GetStyleState(style, !c.disabled, c.hover, c.active, c.on, c.keyboard);
        EXPECT_EQ(&chosen, states[c.expected]) << "expected state " << c.expected;
    }
}

// The ID belongs to a live object, but a GameObject, so finding the object is not enough: its
// class has to match too. Hovering therefore still gives the normal state, and a texture's ID
// asked for as a font gives null.
TEST_F(GUIStyleStateTest, ABackgroundThatIsNotATextureCountsAsNone)
{
    GUIStyle style;
    style.normal.background = Texture();
    auto* material = CreateObjectOfClass(ClassID::GameObject, 0, kMemDefault, kCreateObjectDefault);
    m_Objects.push_back(material);
    style.hover.background = material->GetInstanceID();
    EXPECT_EQ(&GetStyleState(style, true, true, false, false, false), &style.normal);
    EXPECT_EQ(ResolveGUITexture(material->GetInstanceID()), nullptr);
    EXPECT_EQ(ResolveGUIFont(style.normal.background), nullptr);
}

// The rows show the codes: position 0 is image left of text, 1 image above text, 2 image only, 3
// text only. Alignment counts row by row from 0 at the upper left, through 4 in the middle, to 8
// at the lower right.
TEST(GUIStyleContentPlacement, ImageAndTextArePlacedByPositionAndAlignment)
{
    struct Case
    {
        const char* what;
        Rectf content;
        Vector2f image, text;
        int32_t position, alignment;
        Rectf imageRect, textRect;
    };
    // In the first row x starts at (100 - 50) / 2 = 25 and the text at 25 + 20 + 1 = 46. In the
    // second, 80 x 40 is scaled by 20 / 40 to 40 x 20. Image above text has no extra pixel: the
    // text starts at y = 10, right under the image. An empty {} is a part that gets no rectangle,
    // and an image of zero width adds no gap before the text either.
    const Case cases[] = {
        // The 20 + 30 block centred in 100 x 40; the text one pixel after the image.
        {"image left, middle centre",
         {0, 0, 100, 40},
         {20, 10},
         {30, 8},
         0,
         4,
         {25, 15, 20, 10},
         {46, 16, 30, 8}},
        {"image larger than content shrinks", {0, 0, 100, 20}, {80, 40}, {0, 0}, 0, 0, {0, 0, 40, 20}, {}},
        {"image never grows", {0, 0, 100, 100}, {10, 5}, {0, 0}, 2, 1, {45, 0, 10, 5}, {}},
        {"image above text", {0, 0, 100, 100}, {20, 10}, {40, 8}, 1, 1, {40, 0, 20, 10}, {30, 10, 40, 8}},
        {"text only bottom right", {10, 10, 50, 50}, {20, 20}, {30, 10}, 3, 8, {}, {30, 50, 30, 10}},
        // Image only in a content rectangle turned negative by its padding: nothing, not a flipped image.
        {"image only, negative content", {0, 0, -4, 10}, {16, 16}, {0, 0}, 2, 0, {}, {}},
        {"image of zero width", {0, 0, 100, 100}, {0, 16}, {10, 8}, 0, 0, {}, {0, 0, 10, 8}},
        {"unknown alignment counts as upper left",
         {5, 5, 100, 100},
         {0, 0},
         {10, 8},
         3,
         42,
         {},
         {5, 5, 10, 8}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const StyleContentPlacement placed =
            PlaceStyleContent(c.content, c.image, c.text, c.position, c.alignment, Vector2f(0.0f, 0.0f));
        ExpectStyleRect(placed.imageRect, c.imageRect.x, c.imageRect.y, c.imageRect.width,
                        c.imageRect.height);
        ExpectStyleRect(placed.textRect, c.textRect.x, c.textRect.y, c.textRect.width, c.textRect.height);
    }
}

// Text only at the upper left would sit at (0, 0), so the result is the offset alone, rounded to
// whole pixels: 3.4 gives 3 and -2.6 gives -3.
TEST(GUIStyleContentPlacement, TheContentOffsetMovesTheBlock)
{
    const StyleContentPlacement placed =
        PlaceStyleContent(Rectf{0, 0, 100, 40}, Vector2f(0, 0), Vector2f(30, 8), 3, 0, Vector2f(3.4f, -2.6f));
    ExpectStyleRect(placed.textRect, 3.0f, -3.0f, 30.0f, 8.0f);
}

// In the first case the left and right edges 10.4 and 60.4 become 10 and 60, and the top and
// bottom 5.5 and 25.7 become 6 and 26, which leaves 50 x 20. A fixed size of 0 means the
// rectangle's own size is kept, as the width of 30 shows in the second case.
TEST(GUIStyleDrawRect, FixedSizesReplaceTheRectangleAndCornersRound)
{
    GUIStyle style;
    style.fixedWidth = 50.0f;
    ExpectStyleRect(GUIStyleDrawing::GetDrawRect(style, Rectf{10.4f, 5.5f, 300.0f, 20.2f}), 10.0f, 6.0f,
                    50.0f, 20.0f);
    style.fixedWidth = 0.0f;
    style.fixedHeight = 12.0f;
    ExpectStyleRect(GUIStyleDrawing::GetDrawRect(style, Rectf{0.6f, 0.0f, 30.0f, 99.0f}), 1.0f, 0.0f, 30.0f,
                    12.0f);
}

// The function fills the array from the front and returns how many entries count; the rest must
// not be read. The content starts at x = 10 so that a line starting at its left edge can be told
// from one starting at 0.
TEST(GUIStyleSelection, LinesGiveOneTwoOrThreeRectangles)
{
    const Rectf content{10.0f, 0.0f, 100.0f, 60.0f};
    Rectf rects[3];
    // On one line the width is 50 - 20 plus one pixel, 31. Over three lines the first runs to the
    // right edge (110 - 20 = 90), the middle takes the full 100, and the last goes from the left
    // edge to the end position, again plus one pixel (40 - 10 + 1 = 31).
    ASSERT_EQ(GetStyleSelectionRects(Vector2f(20, 0), Vector2f(50, 0), 12.0f, content, rects), 1);
    ExpectStyleRect(rects[0], 20.0f, 0.0f, 31.0f, 12.0f);
    ASSERT_EQ(GetStyleSelectionRects(Vector2f(20, 0), Vector2f(40, 24), 12.0f, content, rects), 3);
    ExpectStyleRect(rects[0], 20.0f, 0.0f, 90.0f, 12.0f);
    ExpectStyleRect(rects[1], 10.0f, 12.0f, 100.0f, 12.0f);
    ExpectStyleRect(rects[2], 10.0f, 24.0f, 31.0f, 12.0f);
    // Ending at the start of the third line: nothing is drawn on it.
    EXPECT_EQ(GetStyleSelectionRects(Vector2f(20, 0), Vector2f(10, 24), 12.0f, content, rects), 2);
}

// The clip offset is subtracted first: 52 - 2 = 50, exactly the right edge of the drawn rectangle,
// where a one pixel caret would fall outside. With the at-end flag it moves to 49, without it
// stays at 50. At 30 - 2 = 28 the flag changes nothing.
TEST(GUIStyleCursor, ACaretAtTheEndOnTheRightEdgeMovesOnePixelLeft)
{
    GUIStyle style;
    style.clipOffset = Vector2f(2.0f, 0.0f);
    const Rectf draw{0.0f, 0.0f, 50.0f, 20.0f};
    ExpectStyleRect(GUIStyleDrawing::GetCursorRect(Vector2f(52, 3), style, draw, true, 14.0f), 49.0f, 3.0f,
                    1.0f, 14.0f);
    ExpectStyleRect(GUIStyleDrawing::GetCursorRect(Vector2f(52, 3), style, draw, false, 14.0f), 50.0f, 3.0f,
                    1.0f, 14.0f);
    ExpectStyleRect(GUIStyleDrawing::GetCursorRect(Vector2f(30, 3), style, draw, true, 14.0f), 28.0f, 3.0f,
                    1.0f, 14.0f);
}

// The clip texture is 16 texels wide with a transparent ring one texel thick, so the rectangle's
// corners must land on 1/16 = 0.0625 and 15/16 = 0.9375. Anything beyond them samples the ring and
// disappears. The z of 5 comes out as 1.
TEST(GUIStyleClipRect, TheClipTextureMatrixMapsTheRectangleInsideTheRing)
{
    SetGUIClipRect(Rectf{16.0f, 8.0f, 32.0f, 64.0f});
    const Matrix4x4f& m = GetBuiltinParamValues().matrices[13];
    const Vector3f lo = m.MultiplyPoint3(Vector3f(16.0f, 8.0f, 5.0f));
    const Vector3f hi = m.MultiplyPoint3(Vector3f(48.0f, 72.0f, 5.0f));
    EXPECT_FLOAT_EQ(lo.x, 0.0625f);
    EXPECT_FLOAT_EQ(lo.y, 0.0625f);
    EXPECT_FLOAT_EQ(lo.z, 1.0f);
    EXPECT_FLOAT_EQ(hi.x, 0.9375f);
    EXPECT_FLOAT_EQ(hi.y, 0.9375f);
}

class GUIButtonTest : public testing::Test
{
protected:
    // The hot control lives in the persistent state, outside this fixture's own IMGUIState, so a
    // press left over from one test would otherwise reach the next.
    void SetUp() override { GetGUIPersistentState().hotControl = 0; }
    void TearDown() override { GetGUIPersistentState().hotControl = 0; }
    // Runs a whole pass for a single event, so a press and its release are two calls. State and
    // list are shared between them, which lets the release find the control that was pressed.
    bool Button(int32_t type, Vector2f mouse, uint16_t character = 0)
    {
        StylePass pass(state, list, type, mouse, character);
        return DoButton(state, kRect, content, style);
    }
    // Covers x from 10 to 50 and y from 10 to 30. A mouse at (90, 90) misses it while still being
    // inside the clip region of 100 x 100.
    static constexpr Rectf kRect{10.0f, 10.0f, 40.0f, 20.0f};
    IMGUIState state;
    GUIContent content;
    GUIStyle style;
    ObjectGUIState list;
};

// The press returns false but takes the hot control and uses up the event. The click is reported
// on release, which also sets changed and frees the hot control.
TEST_F(GUIButtonTest, PressAndReleaseInsideClicksOnceAndSetsChanged)
{
    EXPECT_FALSE(Button(kGUIMouseDown, Vector2f(20, 20)));
    EXPECT_NE(GetGUIPersistentState().hotControl, 0);
    EXPECT_EQ(state.GetCurrentEvent().type, kGUIUsed);
    EXPECT_TRUE(Button(kGUIMouseUp, Vector2f(25, 15)));
    EXPECT_EQ(state.changed, 1);
    EXPECT_EQ(GetGUIPersistentState().hotControl, 0);
}

// The release is used up although it misses the rectangle, because the button still holds the hot
// control from the press.
TEST_F(GUIButtonTest, ReleaseOutsideOnlyFreesTheHotControl)
{
    Button(kGUIMouseDown, Vector2f(20, 20));
    EXPECT_FALSE(Button(kGUIMouseUp, Vector2f(90, 90)));
    EXPECT_EQ(state.changed, 0);
    EXPECT_EQ(GetGUIPersistentState().hotControl, 0);
    EXPECT_EQ(state.GetCurrentEvent().type, kGUIUsed);
}

TEST_F(GUIButtonTest, SpaceClicksOnlyWithKeyboardFocus)
{
    // The button's ID comes from a stable hint, so a first pass tells it.
    int32_t id = 0;
    {
        StylePass pass(state, list, kGUILayout, Vector2f(0, 0));
        // The hint, the rectangle and the list have to match what the button itself uses, or the
        // ID found here would not be the button's. The braces end this pass before the next one
        // begins on the same state.
        id = GetControlIDWithRect(state, 2001146706, 0, kRect);
    }
    EXPECT_FALSE(Button(kGUIKeyDown, Vector2f(0, 0), 32));
    // Focus alone is not enough: with it, 'a' still does nothing and 32, the space character,
    // clicks. The same key was ignored before focus was given.
    state.keyboardControl = id;
    EXPECT_FALSE(Button(kGUIKeyDown, Vector2f(0, 0), 'a'));
    EXPECT_TRUE(Button(kGUIKeyDown, Vector2f(0, 0), 32));
    EXPECT_EQ(state.changed, 1);
}

TEST_F(GUIButtonTest, ALabelTooltipNeedsTheMouseOverItInsideTheClip)
{
    content.tooltip = UTF16String("tip");
    struct Case
    {
        Rectf rect;
        Vector2f mouse;
        bool tooltip;
    };
    const Case cases[] = {
        {{10, 10, 40, 20}, {20, 20}, true},
        {{10, 10, 40, 20}, {60, 20}, false},
        // Over the label but outside the visible region (0, 0, 100, 100).
        {{90, 90, 40, 40}, {110, 110}, false},
    };
    // The tooltip is read while the pass is still open. As the first case sets one and the second
    // expects none, a tooltip must not carry over from pass to pass.
    for (const Case& c : cases)
    {
        {
            StylePass pass(state, list, kGUIRepaint, c.mouse);
            DoLabel(state, c.rect, content, style);
            EXPECT_EQ(state.GetTooltip() != nullptr, c.tooltip);
        }
    }
}

TEST_F(GUIButtonTest, AControlAboveTheVisibleRegionIsSkipped)
{
    // The background pass sets the clip-texture matrix first: a skipped control leaves it.
    for (const Rectf& r : {Rectf{0, -50, 40, 20}, Rectf{0, 10, 40, 20}})
    {
        GetBuiltinParamValues().matrices[13].SetIdentity();
        {
            StylePass pass(state, list, kGUIRepaint, Vector2f(0, 0));
            GUIStyleDrawing::Draw(style, state, r, content, false, false, false, false);
        }
        // Identity has exactly 1 in its first element, so the plain comparison tells whether the
        // matrix was left alone. That is expected for the rectangle with negative y; the visible
        // one must have replaced it.
        EXPECT_EQ(GetBuiltinParamValues().matrices[13].Get(0, 0) == 1.0f, r.y < 0.0f);
    }
}
TEST(GUIStyleMeasuring, CharactersFitUpToTheWidthLessPaddingAndAMissingOneGivesMinusOne)
{
    GUIStyle style;
    Font* font = GetStyleFont(style);
    ASSERT_NE(font, nullptr);
    const UTF16String text("iiii");
    EXPECT_EQ(GUIStyleDrawing::GetNumCharactersThatFitWithinWidth(style, text, 1000.0f), 4);
    const float advance = font->GetCharacterAdvance('i', 0, 0);
    ASSERT_GT(advance, 0.0f);
    style.padding.left = 5;
    // The left padding of 5 is taken off first, leaving room for 2.5 advances, so two whole
    // characters fit.
    EXPECT_EQ(GUIStyleDrawing::GetNumCharactersThatFitWithinWidth(style, text, 5.0f + advance * 2.5f), 2);
    // The tab stands between two characters the font does have, and the width is ample, so the -1
    // comes from the missing glyph and not from lack of room. The array has no terminator, hence
    // the explicit length of 3.
    const uint16_t tab[] = {'i', 9, 'i'};
    UTF16String withTab;
    withTab.Borrow(tab, 3);
    EXPECT_EQ(GUIStyleDrawing::GetNumCharactersThatFitWithinWidth(style, withTab, 1000.0f), -1);
}

TEST(GUIStyleMeasuring, SizesAddPaddingAndEmptyContentTakesTheLineHeight)
{
    IMGUIState state;
    GUIStyle style;
    // Left and right add 2 + 3 = 5 to the width, top and bottom 4 + 5 = 9 to the height. Empty
    // content therefore measures 5 wide and one line plus 9 high.
    style.padding = RectOffset{2, 3, 4, 5};
    const float line = GUIStyleDrawing::GetLineHeight(style);
    ASSERT_GT(line, 0.0f);
    const Vector2f empty = GUIStyleDrawing::CalcSize(style, state, GUIContent{});
    EXPECT_FLOAT_EQ(empty.x, 5.0f);
    EXPECT_FLOAT_EQ(empty.y, line + 9.0f);
    GUIContent content;
    content.text = UTF16String("Hello");
    const Vector2f sized = GUIStyleDrawing::CalcSize(style, state, content);
    EXPECT_GT(sized.x, 5.0f);
    float minWidth = 0.0f, maxWidth = 0.0f;
    GUIStyleDrawing::CalcMinMaxWidth(style, content, minWidth, maxWidth);
    EXPECT_FLOAT_EQ(maxWidth, sized.x);
    // "Hello" has no place to wrap, so its narrowest width equals its full width.
    EXPECT_FLOAT_EQ(minWidth, maxWidth);
    // Fixed sizes replace the measured ones outright, with no padding added: 50 and 7, not 55 and
    // 16. CalcHeight gives 7 as well, whatever width it is passed.
    style.fixedWidth = 50.0f;
    style.fixedHeight = 7.0f;
    const Vector2f fixed = GUIStyleDrawing::CalcSize(style, state, content);
    EXPECT_FLOAT_EQ(fixed.x, 50.0f);
    EXPECT_FLOAT_EQ(fixed.y, 7.0f);
    EXPECT_FLOAT_EQ(GUIStyleDrawing::CalcHeight(style, state, content, 10.0f), 7.0f);
    // A font twice its own size doubles the line.
    style.fontSize = GetStyleFont(style)->GetFontSize() * 2;
    // The fixed height of 7 is still set here and must not affect the line height.
    EXPECT_FLOAT_EQ(GUIStyleDrawing::GetLineHeight(style), line * 2.0f);
}

// Two paddings of INT32_MAX do not fit in an int, so they have to be widened before they are
// added. Their sum, 4294967294, becomes 4294967296 as a float, the bound used below. The checks
// use "at least" because the text adds to it.
TEST(GUIStyleMeasuring, PaddingsNearTheIntLimitAddUpWithoutOverflow)
{
    IMGUIState state;
    GUIStyle style;
    style.padding = RectOffset{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
    style.fontSize = INT32_MAX;
    GUIContent content;
    content.text = UTF16String("Hello");
    float minWidth = 0.0f, maxWidth = 0.0f;
    GUIStyleDrawing::CalcMinMaxWidth(style, content, minWidth, maxWidth);
    EXPECT_GE(minWidth, 4294967296.0f);
    EXPECT_GE(maxWidth, minWidth);
    const Vector2f size = GUIStyleDrawing::CalcSize(style, state, content);
    EXPECT_GE(size.x, 4294967296.0f);
    EXPECT_GE(size.y, 4294967296.0f);
    EXPECT_GE(GUIStyleDrawing::CalcHeight(style, state, content, 100.0f), 4294967296.0f);
}
} // namespace
