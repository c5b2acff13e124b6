// The on-screen keyboard's controller over a virtual run loop and a fixed game view, reached
// as the scripts reach it: through its hook table. The controller lives for the process, so
// each case opens its own keyboard.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Host/RefreshClock.h"
#include "Classes/Host/RunLoop.h"
#include "Classes/UI/KeyboardDelegate.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Testing/LogCapture.h"

// Exact float comparison is enough because the expected rectangles are whole numbers. It stands
// outside the unnamed namespace because gtest's templates find it by argument-dependent lookup,
// which doesn't look into unnamed namespaces.
static bool operator==(const Rectf& a, const Rectf& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

namespace
{
// A 320 x 480 point portrait view on a 640 x 960 pixel surface.
KeyboardViewGeometry PortraitView()
{
    // The surface has two pixels per point in both directions (640 / 320 and 960 / 480), so an
    // area in pixels is the area in points doubled.
    return {.width = 320.0f,
            .height = 480.0f,
            .landscape = false,
            .targetWidth = 640.0f,
            .targetHeight = 960.0f,
            .screenDPI = 163.0f};
}

class KeyboardDelegateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A virtual refresh keeps a pass without tasks from waiting.
        m_Loop.AddRefreshHandler([] {});
        // The controller needs its loop and view before a case shows a keyboard. The geometry
        // comes from a function, so a case can attach another one to turn the view.
        KeyboardDelegate::Instance().AttachView(m_Loop, [] { return PortraitView(); });
        // The switch outlives a keyboard and the controller outlives the fixture, so a case that
        // leaves it on would otherwise change the next one.
        Hooks().setInputHidden(false);
    }
    void TearDown() override
    {
        // The pass after the hide runs queued work while the loop and the view are still attached.
        // Detaching comes last, because m_Loop dies with the fixture and the controller does not.
        Hooks().hide();
        m_Loop.RunOnePass();
        KeyboardDelegate::Instance().DetachView();
    }

    static const OnScreenKeyboardHooks& Hooks() { return HookSlot<OnScreenKeyboardHooks>::Get(); }
    static KeyboardDelegate& Keyboard() { return KeyboardDelegate::Instance(); }

    // Shows the keyboard and lets the platform bring it up: the views one pass later, the
    // keyboard's frame one more.
    void Open(const KeyboardShowRequest& request)
    {
        Hooks().show(request);
        m_Loop.RunOnePass();
        m_Loop.RunOnePass();
    }

    // Declared before m_Loop, which is built on it and must be destroyed first.
    RefreshClock m_Clock{RefreshClock::Mode::kVirtual};
    RunLoop m_Loop{m_Clock};
};

TEST_F(KeyboardDelegateTest, OpeningShowsTheOneLineFieldAndTheKeyboardAtTheBottomOfTheView)
{
    Open({.text = "hello", .placeholder = "name"});
    EXPECT_TRUE(Hooks().isActive());
    EXPECT_FALSE(Hooks().isDone());
    EXPECT_FALSE(Keyboard().IsMultiline());
    EXPECT_EQ(Keyboard().GetTextField().placeholder, "name");
    EXPECT_TRUE(Keyboard().GetTextField().firstResponder);
    EXPECT_EQ(Keyboard().GetToolbar().items, KeyboardToolbar::Items::kField);
    EXPECT_FALSE(Keyboard().GetToolbar().hidden);
    EXPECT_EQ(Hooks().getText(), "hello");
    // Keyboard (0, 264, 320, 216), toolbar 48 above it, field 320 - 154 wide.
    EXPECT_EQ(Keyboard().GetToolbar().frame, (Rectf{0.0f, 216.0f, 320.0f, 48.0f}));
    EXPECT_EQ(Keyboard().GetTextField().frame.width, 166.0f);
    // In points, toolbar and keyboard together: 48 + 216 = 264 high, starting at the toolbar's
    // top, 216.
    EXPECT_EQ(Keyboard().QueryArea(), (Rectf{0.0f, 216.0f, 320.0f, 264.0f}));
    // The scripts get the same area in surface pixels: 216 * 2 = 432 down, 320 * 2 = 640 wide and
    // 264 * 2 = 528 high.
    EXPECT_EQ(Hooks().area(), (Rectf{0.0f, 432.0f, 640.0f, 528.0f}));
}

TEST_F(KeyboardDelegateTest, DoneCancelAndReturnEndTheInputWithTheirTexts)
{
    struct Case
    {
        // A pointer to member lets one loop drive both endings, which differ in the canceled flag
        // and in the text left behind.
        void (KeyboardDelegate::*end)();
        bool canceled;
        const char* text;
    };
    const Case cases[] = {
        {&KeyboardDelegate::TextInputDone, false, "old typed"},
        {&KeyboardDelegate::TextInputCancel, true, "old"},
    };
    for (const Case& c : cases)
    {
        Open({.text = "old"});
        // Typing appends to the opening text, giving "old typed". Done keeps that, while cancel
        // goes back to "old".
        Keyboard().TypeText(" typed");
        (Keyboard().*c.end)();
        EXPECT_TRUE(Hooks().isDone());
        EXPECT_FALSE(Hooks().isActive());
        EXPECT_EQ(Hooks().isCanceled(), c.canceled);
        EXPECT_EQ(Hooks().getText(), c.text);
        EXPECT_EQ(Hooks().area(), Rectf());
    }
    // A null opening text reads back as an empty string, and the return key ends the input as
    // done, not as canceled.
    Open({.text = nullptr});
    EXPECT_TRUE(Keyboard().TextFieldShouldReturn());
    EXPECT_TRUE(Hooks().isDone());
    EXPECT_FALSE(Hooks().isCanceled());
    EXPECT_EQ(Hooks().getText(), "");
}

TEST_F(KeyboardDelegateTest, TheHideInputSwitchKeepsThePadsAndMultiLineInputLines)
{
    struct Case
    {
        int32_t type;
        bool multiline;
        bool inputHidden;
    };
    // With the switch on, types 4, 5 and 6 still keep their input line, and so does a multi-line
    // request of type 0, a type that hides it when single-line.
    const Case cases[] = {{0, false, true},  {1, false, true},  {2, false, true},
                          {3, false, true},  {7, false, true},  {4, false, false},
                          {5, false, false}, {6, false, false}, {0, true, false}};
    for (const Case& c : cases)
    {
        Hooks().setInputHidden(true);
        Open({.text = "", .keyboardType = c.type, .multiline = static_cast<uint8_t>(c.multiline)});
        EXPECT_EQ(Keyboard().IsInputHidden(), c.inputHidden) << c.type << " " << c.multiline;
        EXPECT_EQ(Keyboard().GetToolbar().hidden, c.inputHidden) << c.type;
        EXPECT_EQ(Keyboard().GetTextField().returnKeyType, c.inputHidden ? 9 : 0) << c.type;
        Hooks().hide();
    }
    // The switch and the keyboard's own state are separate: the last case kept its input line, so
    // IsInputHidden() was false there, yet the switch still reads as set.
    EXPECT_TRUE(Hooks().isInputHidden());
}

TEST_F(KeyboardDelegateTest, TheHostsKeysAndTextGoToTheKeyboardOnlyWhileItIsUp)
{
    struct Case
    {
        const char* key;
        bool done;
        bool canceled;
        const char* text;
    };
    // Return ends the input with the text typed so far. Escape cancels and restores the empty
    // opening text. Left is taken too, but ends nothing and leaves "ab" in place.
    const Case cases[] = {
        {"return", true, false, "ab"}, {"escape", true, true, ""}, {"left", false, false, "ab"}};
    for (const Case& c : cases)
    {
        Open({.text = ""});
        EXPECT_TRUE(KeyboardDelegate::HostTextTaken("ab"));
        EXPECT_TRUE(KeyboardDelegate::HostKeyTaken(c.key, true));
        EXPECT_EQ(Hooks().isDone(), c.done) << c.key;
        EXPECT_EQ(Hooks().isCanceled(), c.canceled) << c.key;
        EXPECT_EQ(Hooks().getText(), c.text) << c.key;
        // The "left" case leaves its keyboard up, so it must be hidden here for the checks after
        // the loop to find none. No pass is needed before keys and text are turned down.
        Hooks().hide();
    }
    EXPECT_FALSE(KeyboardDelegate::HostTextTaken("ab"));
    EXPECT_FALSE(KeyboardDelegate::HostKeyTaken("return", true));
}

TEST_F(KeyboardDelegateTest, AMultiLineViewSitsAboveTheToolbar)
{
    Open({.text = "a", .multiline = 1});
    EXPECT_EQ(Keyboard().GetToolbar().items, KeyboardToolbar::Items::kView);
    EXPECT_TRUE(Keyboard().GetTextView().inGameView);
    // The view is 100 high and ends where the toolbar begins: 116 + 100 = 216.
    EXPECT_EQ(Keyboard().GetTextView().frame, (Rectf{0.0f, 116.0f, 320.0f, 100.0f}));
    Hooks().setText("b");
    EXPECT_EQ(Hooks().getText(), "b");
}

TEST_F(KeyboardDelegateTest, OpeningAnotherKeyboardEndsTheFirstAndAHideBeforeItCameUpKeepsItDown)
{
    Open({.text = "first"});
    // No pass runs between this show and the hide below, so the second keyboard's bring-up is
    // still pending. The hooks already report it as active, not done and holding its own text.
    Hooks().show({.text = "second"});
    EXPECT_TRUE(Hooks().isActive());
    EXPECT_FALSE(Hooks().isDone());
    EXPECT_EQ(Hooks().getText(), "second");
    Hooks().hide();
    // These two passes would have brought the keyboard up; after the hide they must leave it
    // inactive and its toolbar out of the game view.
    m_Loop.RunOnePass();
    m_Loop.RunOnePass();
    EXPECT_FALSE(Hooks().isActive());
    EXPECT_TRUE(Hooks().isDone());
    EXPECT_FALSE(Keyboard().GetToolbar().inGameView);
}

TEST_F(KeyboardDelegateTest, AKeyboardMovedOffTheViewIsInactiveButNotDone)
{
    Open({.text = ""});
    // The frame's top is at 480, the view's height, so no part of the keyboard is on the view.
    // Only the frame changed, the input never ended, so isDone() stays false.
    const Rectf offScreen{0.0f, 480.0f, 320.0f, 216.0f};
    Keyboard().KeyboardDidChangeFrame(&offScreen);
    EXPECT_FALSE(Hooks().isActive());
    EXPECT_FALSE(Hooks().isDone());
    EXPECT_TRUE(Keyboard().GetToolbar().hidden);
}

TEST_F(KeyboardDelegateTest, ARotationHidesTheToolbarAndLaysTheKeyboardOutAgain)
{
    Open({.text = ""});
    KeyboardDelegate::StartReorientation();
    EXPECT_TRUE(Keyboard().GetToolbar().hidden);
    // Attaching again replaces the geometry while the keyboard is open. It has to happen before
    // FinishReorientation(), so that the new layout is made for the turned view.
    KeyboardDelegate::Instance().AttachView(m_Loop,
                                            []
                                            {
                                                return KeyboardViewGeometry{.width = 480.0f,
                                                                            .height = 320.0f,
                                                                            .landscape = true,
                                                                            .targetWidth = 960.0f,
                                                                            .targetHeight = 640.0f,
                                                                            .screenDPI = 163.0f};
                                            });
    KeyboardDelegate::FinishReorientation();
    m_Loop.RunOnePass();
    // The area spans the new width and still ends at the bottom of the view: 110 + 210 = 320.
    EXPECT_EQ(Keyboard().QueryArea(), (Rectf{0.0f, 110.0f, 480.0f, 210.0f}));
}

TEST_F(KeyboardDelegateTest, AKeyboardTypeOutsideTheTableShowsTheDefaultKeyboard)
{
    // The values just outside both ends of 0-7, and one far beyond.
    for (const int32_t type : {-1, 8, 1000})
    {
        // A fresh capture for each type, started before the keyboard opens, so the comparison
        // proves that exactly one message was logged.
        LogCapture log;
        Open({.text = "", .keyboardType = type});
        EXPECT_EQ(Keyboard().GetTextField().keyboardType, 0);
        EXPECT_EQ(log.Texts(),
                  std::vector<std::string>{"Keyboard type " + std::to_string(type) +
                                           " is not one of 0-7: the default keyboard is shown."});
    }
}

// A plain TEST, since no loop or view is needed. The statement runs in a child process, where
// Instance() makes sure the controller exists before Initialize() is called, and the abort leaves
// the test process alone.
TEST(KeyboardDelegateDeathTest, ASecondInitializeIsAProgrammingError)
{
    EXPECT_DEATH(
        {
            KeyboardDelegate::Instance();
            KeyboardDelegate::Initialize();
        },
        "\\[KeyboardDelegate Initialize\\] called after creating keyboard");
}
} // namespace
