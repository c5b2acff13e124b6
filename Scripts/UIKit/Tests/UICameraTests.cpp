// The event camera: mouse gestures over two 2D targets read back as whole message logs, and
// the pointer record ids.

#include <string>

#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingStrings.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

namespace
{
// Replays pointer, touch, key and controller input in managed fixtures and checks which messages
// reach which object, in order. Single scenarios come back as one string, read by Log, which
// copies the text into its result before the converted temporary is gone; the fixture method must
// therefore return a string. Other tests receive arrays of strings or numbers, matched by
// position. In the logs the name after the arrow is the receiver, and an empty text means that
// nothing was sent.
std::string Log(const char* method)
{
    return ScriptingStringToStd(
               reinterpret_cast<ScriptingStringPtr>(CallKitFixture("EventCameraCases", method)))
        .c_str();
}
} // namespace

TEST(UICameraDispatch, MouseGesturesGiveWholeLogs)
{
    StartUIKitRuntime();
    // Dragging and clicking have separate limits: 3 pixels only click, 5 pixels drag and still
    // click, and 12 pixels drag without a click. Moving 12 pixels out and back ends where it began
    // but does not click, so the net distance is not what counts. In DragAToB the drag messages
    // stay with A, while the over, out and drop messages go to the object under the pointer.
    const struct
    {
        const char* method;
        const char* log;
    } kCases[] = {
        {"Tap", "OnUIHover(True)→A OnUIPress(True)→A OnUISelect(True)→A OnUIPress(False)→A OnUIHover(True)→A "
                "OnUIClick→A"},
        {"MouseThreePixels", "OnUIHover(True)→A OnUIPress(True)→A OnUISelect(True)→A OnUIPress(False)→A "
                             "OnUIHover(True)→A OnUIClick→A"},
        {"MouseFivePixels",
         "OnUIHover(True)→A OnUIPress(True)→A OnUISelect(True)→A OnUIDragStart→A "
         "OnUIDragOver(A)→A OnUIDrag((5,0))→A OnUIDragOut(A)→A OnUIDragEnd→A OnUIPress(False)→A "
         "OnUIHover(True)→A OnUIClick→A"},
        {"MouseTwelvePixelsAndBack",
         "OnUIHover(True)→A OnUIPress(True)→A OnUISelect(True)→A OnUIDragStart→A OnUIDragOver(A)→A "
         "OnUIDrag((12,0))→A OnUIDrag((-12,0))→A OnUIDragOut(A)→A OnUIDragEnd→A OnUIPress(False)→A "
         "OnUIHover(True)→A"},
        {"DragAToB",
         "OnUIHover(True)→A OnUIPress(True)→A OnUISelect(True)→A OnUIDragStart→A OnUIDragOver(A)→A "
         "OnUIDragOut(A)→A OnUIDragOver(A)→B OnUIDrag((300,0))→A OnUIDragOut(A)→B OnUIDragEnd→A "
         "OnUIPress(False)→A OnUIHover(True)→B OnUIDrop(A)→B"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Log(c.method), c.log) << c.method;
}

TEST(UICameraDispatch, DoubleClicksSelectionAndHandlersThatNotifyOrSelect)
{
    StartUIKitRuntime();
    // A press on the object already selected sends no second OnUISelect. Requests are gathered
    // until they are applied, so B, none, B ends as one pair: A loses the selection and B gets it.
    // The log of ClickHandlerSelects ends in a bar with nothing after it, which means that no
    // further message follows.
    const struct
    {
        const char* method;
        const char* log;
    } kCases[] = {
        {"ClicksApart300",
         "OnUIHover(True)→A OnUIPress(True)→A OnUISelect(True)→A OnUIPress(False)→A OnUIHover(True)→A "
         "OnUIClick→A OnUIDoubleClick→A"},
        {"ClicksApart360",
         "OnUIHover(True)→A OnUIPress(True)→A OnUISelect(True)→A OnUIPress(False)→A OnUIHover(True)→A "
         "OnUIClick→A"},
        {"PressOnTheSelectedObject",
         "OnUIHover(True)→A OnUIPress(True)→A OnUIPress(False)→A OnUIHover(True)→A OnUIClick→A"},
        {"ClickHandlerNotifies", "OnUIHover(True)→A OnUIPress(True)→A OnUISelect(True)→A OnUIPress(False)→A "
                                 "OnUIHover(True)→A OnUIClick→A"},
        // The change a click handler asks for lands at the end of the click's frame.
        {"ClickHandlerSelects", "OnUIHover(True)→A OnUIPress(True)→A OnUISelect(True)→A OnUIPress(False)→A "
                                "OnUIHover(True)→A OnUIClick→A OnUISelect(False)→A OnUISelect(True)→B | "},
        {"SelectionRequests", "unseen pending False | then A: OnUISelect(True)→A | disabled pending False | "
                              "after disable:  | B, none, B: OnUISelect(False)→A OnUISelect(True)→B"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Log(c.method), c.log) << c.method;
}

TEST(UICameraHits, CameraOrderDepthQueryOrderAlphaClipAndFallBacks)
{
    StartUIKitRuntime();
    // The strings carry no labels, so only their order ties a name to its situation; the two
    // "none" entries are different cases.
    EXPECT_EQ(FixtureTexts(CallKitFixtureArray("EventCameraCases", "HitFinding")),
              (std::vector<std::string>{"D2", "E1", "U", "none", "Open", "Shallow", "EventCamera", "Generic",
                                        "none"}));
}

TEST(UICameraDispatch, NotifyCopiesToTheGenericHandlerAndDropsInactiveTargets)
{
    StartUIKitRuntime();
    // The generic handler G gets a copy after the target itself. With G as the target the message
    // comes only once, and for an inactive target only the listener hears of it.
    EXPECT_EQ(FixtureTexts(CallKitFixtureArray("EventCameraCases", "Notifications")),
              (std::vector<std::string>{"to A: OnUIScroll(0.5)→A OnUIScroll(0.5)→G",
                                        "to G: OnUIScroll(0.5)→G", "inactive: listener(Sleeper,0.5)"}));
}

TEST(UICameraKeys, NavigationCancelAndSubmit)
{
    StartUIKitRuntime();
    // The letter w acts as the up key on A but must stay silent on a text input, where it is typed
    // text. The real up key still reaches the input.
    EXPECT_EQ(FixtureTexts(CallKitFixtureArray("EventCameraCases", "Keys")),
              (std::vector<std::string>{
                  "w on A: OnUIKey(273)→A",
                  "w on a text input: ",
                  "up on a text input: OnUIKey(273)→Field",
                  "escape: OnUIKey(27)→A OnUISelect(False)→A | selected none",
                  "cancel key 2: OnUIKey(27)→A OnUISelect(False)→A",
                  "submit: OnUIPress(True)→A OnUIPress(False)→A OnUIClick→A",
              }));
}

TEST(UICameraKeys, AStickStepsEveryQuarterSecondOfRealTime)
{
    StartUIKitRuntime();
    // The number before each key is 23 higher than the last, so the repeats are evenly spaced, and
    // the first comes at 0 without a wait. A stick value of 0.75 sends no key, and both inputs
    // together send one key instead of two.
    EXPECT_EQ(FixtureTexts(CallKitFixtureArray("EventCameraCases", "Stick")),
              (std::vector<std::string>{
                  "0:OnUIKey(273)→A 23:OnUIKey(273)→A 46:OnUIKey(273)→A 69:OnUIKey(273)→A 92:OnUIKey(273)→A",
                  "0.75: ", "both: OnUIKey(273)→A"}));
}

TEST(UICameraKeys, AControllerReleaseAfterTheSelectionMovedDropsInsteadOfClicking)
{
    StartUIKitRuntime();
    // The press began on A, but the release finds B selected, so it is treated as a drag from A to
    // B: it ends in a drop on B and no OnUIClick, even though the drag distance is (0,0).
    EXPECT_EQ(Log("ControllerSubmitAndStick"),
              "OnUIPress(True)→A OnUIKey(273)→A OnUISelect(False)→A OnUISelect(True)→B OnUIDragStart→A "
              "OnUIDragOver(A)→A OnUIDragOut(A)→A OnUIDragOver(A)→B OnUIDrag((0,0))→A OnUIDragOut(A)→B "
              "OnUIDragEnd→A OnUIPress(False)→A OnUIDrop(A)→B");
}

TEST(UICameraDispatch, PauseReleasesHeldPointersWithoutAClick)
{
    StartUIKitRuntime();
    // A held touch's release is a plain release too, not a drag away from its object.
    EXPECT_EQ(
        Log("PauseReleasesPointers"),
        "OnUIHover(True)→A OnUIPress(True)→A OnUISelect(True)→A | OnUIPress(False)→A OnUIHover(True)→A |  | "
        "touch: OnUIPress(True)→A OnUISelect(True)→A | OnUIPress(False)→A | records 0");
}

TEST(UICameraDispatch, ASelectionLandsAtTheEndOfTheFrame)
{
    StartUIKitRuntime();
    // The marker written by LateUpdate comes before the selection message, so code in LateUpdate
    // still sees the old selection.
    EXPECT_EQ(Log("SelectionAtTheEndOfTheFrame"), "LateUpdate OnUISelect(True)→B");
}

TEST(UICameraRecords, ASteadyHoverAllocatesNothing)
{
    StartUIKitRuntime();
    // Zero is the exact expectation: a single small allocation per frame, such as a boxed value,
    // would add up over the 1,000 frames and fail.
    const FixtureCase kCases[] = {{"managed bytes over 1,000 frames", 0}};
    ExpectFixtureCases(kCases, CallKitFixtureArray("EventCameraCases", "SteadyHoverAllocations"));
}

TEST(UICameraTooltips, DelayShiftStickinessAndTheWheel)
{
    StartUIKitRuntime();
    // The delay is one second of rest: nothing at 0.99 s, shown at 1.01 s. A move at 0.6 s
    // restarts it, so 1.2 s is too early and 1.61 s is just past 0.6 + 1.0. Shift shows the
    // tooltip without the wait.
    EXPECT_EQ(FixtureTexts(CallKitFixtureArray("EventCameraCases", "Tooltips")),
              (std::vector<std::string>{"0.99 s: ", "1.01 s: OnUITooltip(True)→B",
                                        "sticky move: ", "move, not sticky: OnUITooltip(False)→B",
                                        "moved at 0.6 s, 1.2 s: ", "1.61 s: OnUITooltip(True)→B",
                                        "shift: OnUITooltip(True)→B", "wheel: OnUIScroll(0.1)→B"}));
}

TEST(UICameraHits, WorldObjectsIn3DTheirBodiesTheReachAndTheHitRecord)
{
    StartUIKitRuntime();
    // The last entry is a whole hit record written as text, so a change in how the fixture formats
    // numbers breaks this test as well as a wrong hit does.
    EXPECT_EQ(
        FixtureTexts(CallKitFixtureArray("EventCameraCases", "WorldHits3D")),
        (std::vector<std::string>{"Body", "UnderPanel", "InReach", "none",
                                  "(1.25,-0.9,-4.7) (0,0,-1) -1 5 (1,0,0) UnderBody (1.25,-0.9,-4.7)"}));
}

TEST(UICameraRecords, TouchesThroughTheEngineInput)
{
    StartUIKitRuntime();
    // Touches send no hover messages. Their drag limit is wider than the mouse's: 30 pixels still
    // end in a click, while a mouse drags after 5. A finger first seen while already moving must
    // still count as a press, or its tap would be lost.
    EXPECT_EQ(FixtureTexts(CallKitFixtureArray("EventCameraCases", "TouchRecords")),
              (std::vector<std::string>{
                  "two fingers: 1 0 OnUIPress(True)→A OnUISelect(True)→A OnUIPress(False)→A OnUIClick→A",
                  "first seen moving: OnUIPress(True)→A OnUISelect(True)→A OnUIPress(False)→A OnUIClick→A",
                  // A stays selected from the first tap. The tooltip pending on A shows during the
                  // second's rest before the double tap; the press hides it.
                  "tap count 2: OnUITooltip(False)→A OnUIPress(True)→A OnUIPress(False)→A OnUIClick→A "
                  "OnUIDoubleClick→A",
                  "30 px: OnUIPress(True)→A OnUISelect(True)→A OnUIPress(False)→A OnUIClick→A",
              }));
}

TEST(UICameraRecords, AMouseThatTouchesLeftOverAnObjectHoversItOnlyOnceItMoves)
{
    StartUIKitRuntime();
    EXPECT_EQ(
        FixtureTexts(CallKitFixtureArray("EventCameraCases", "ParkedMouse")),
        (std::vector<std::string>{
            // The hover left from before the tap ends; none begins.
            "tap: OnUIPress(True)→A OnUISelect(True)→A OnUIPress(False)→A OnUIClick→A OnUIHover(False)→A",
            "moved: OnUIHover(True)→A",
        }));
}

TEST(UICameraRecords, AStillMouseIsHitTestedEveryTwoHundredthsOfASecond)
{
    StartUIKitRuntime();
    // The 20 frames last 100 ms, and 4 queries are one per 25 ms. That fits a limit of 20 ms that
    // must be exceeded, since 25 ms is the first 5 ms frame beyond it.
    const FixtureCase kCases[] = {{"queries in 20 frames of 5 ms", 4}};
    ExpectFixtureCases(kCases, CallKitFixtureArray("EventCameraCases", "StillMouseQueries"));
}

TEST(UICameraRecords, MouseControllerAndTouchIds)
{
    StartUIKitRuntime();
    // The value 1 means that the check in the label held, so "none" rows also expect 1. Negative
    // ids outside the known ones make no record, while a touch id such as 7 makes one that later
    // calls get again.
    const FixtureCase kCases[] = {
        {"-1: mouse 0", 1}, {"-2: mouse 1", 1}, {"-3: mouse 2", 1},        {"-100: the controller's own", 1},
        {"-4: none", 1},    {"-99: none", 1},   {"7: made once, kept", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("EventCameraCases", "TouchRecordIds"));
}
