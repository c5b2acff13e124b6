// UITools' object operations: switching trees on level by level so that widgets find their
// panels, children and names, layers, destruction while playing, the camera of a layer (and
// that finding it through an event camera allocates nothing), the depth rules, named calls
// and messages to every object.

#include <gtest/gtest.h>

#include "Scripts/UIKit/Tests/UIKitTesting.h"

TEST(UIToolsObjects, SetActiveTreeSwitchesOnLevelByLevelAndLetsWidgetsFindTheirPanels)
{
    StartUIKitRuntime();
    // An object's own flag and its state in the hierarchy are checked separately: after
    // SetActiveTree(false) the child keeps its flag (1) yet is inactive (0). Switching on goes
    // down through the levels when all the children are off. One child that is already on stops
    // that, and its siblings keep the state they had, so a deliberately hidden sibling is not
    // revealed.
    const FixtureCase kCases[] = {
        {"started widgets found the root panel", 1},
        {"SetActiveTree on a branch whose children are all off: every level on", 1},
        {"then every widget found its panel again", 1},
        {"SetActiveTree with a child already on: the object on", 1},
        {"the child that was on", 1},
        {"its sibling stays off", 0},
        {"SetActiveTree(false): the object off", 0},
        {"its child keeps its own flag", 1},
        {"but is inactive in the hierarchy", 0},
        {"IsObjectActive(null)", 0},
        {"IsBehaviourActive under an inactive parent", 0},
        {"IsBehaviourActive of a disabled behaviour", 0},
        {"IsBehaviourRunning of an enabled behaviour on an active object", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("UIToolsObjectCases", "Activation"));
}

TEST(UIToolsObjects, ChildrenNamesLayersAndDestructionWhilePlaying)
{
    StartUIKitRuntime();
    // The layer numbers tell the two setters apart: SetLayerRecursive gives 9 to the descendants
    // and leaves the root on 3, while SetLayerTree moves the root to 10 with them. IsDescendantOf
    // counts an object as its own descendant and answers 0 for a null parent. DestroyObject
    // detaches at once although the object lives until the frame ends, so a child count or a
    // layout made in the same frame no longer sees it.
    const FixtureCase kCases[] = {
        {"AddEmptyChild: local position x", 0},
        {"y", 0},
        {"z", 0},
        {"local scale x", 1},
        {"y", 1},
        {"z", 1},
        {"the parent's layer", 3},
        {"under the parent", 1},
        {"without a parent: parentless", 1},
        {"AddComponentChild<UIWidget>: named without the kit's prefix", 1},
        {"GetOrAddComponent finds the existing one", 1},
        {"SetLayerRecursive: the root keeps its layer", 3},
        {"SetLayerRecursive: descendants take it", 9},
        {"SetLayerTree: the root takes it", 10},
        {"SetLayerTree: descendants take it", 10},
        {"IsDescendantOf(t, t)", 1},
        {"IsDescendantOf(parent, grandchild)", 1},
        {"IsDescendantOf(grandchild, parent)", 0},
        {"IsDescendantOf(null, t)", 0},
        {"GetTopObject", 1},
        {"GetObjectPath: topmost ancestor first", 1},
        {"GetObjectPath of a root object: its bare name", 1},
        {"GetObjectPath(null): empty", 1},
        {"GetTypeLabel<UIWidget>: the kit's prefix removed", 1},
        {"GetTypeLabel<Camera>: the engine's namespace removed", 1},
        {"GetTypeLabel<string>: other names whole", 1},
        {"GetObjectTypeLabel(null): the placeholder", 1},
        {"GetObjectTypeLabel of a widget", 1},
        {"DescribeMethod: type and method", 1},
        {"DescribeMethod without a method: the type", 1},
        {"DescribeMethod(null): the placeholder", 1},
        {"FindComponentUpwards without one: null", 1},
        {"FindComponentUpwards from a child: the parent's", 1},
        {"DestroyObject while playing: the parent lost the child at once", 1},
        {"the object itself lives until the frame ends", 1},
        {"then it is gone", 1},
        {"with its children", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("UIToolsObjectCases", "Hierarchy"));
}

// The order of the search decides the answer when several cameras render a layer. An event camera
// wins even while its camera component is disabled; the cameras found by the last step have to be
// enabled.
TEST(UIToolsObjects, FindCameraForLayerTriesEventCamerasThenTheMainOneThenEnabledOnesWithoutAllocating)
{
    StartUIKitRuntime();
    // Layer 40 gives the same camera as layer 8, since 40 modulo 32 is 8. The allocation row
    // covers the path through the event camera; it says nothing about the cost of the later steps.
    const FixtureCase kCases[] = {
        {"layer 8: the event camera, its camera disabled", 1},
        {"layer 40: the layer taken modulo 32", 1},
        {"layer 9: the main camera", 1},
        {"layer 10: the first enabled camera that renders it", 1},
        {"layer 11: only a disabled camera renders it", 1},
        {"layer 12: none", 1},
        {"bytes allocated by 10,000 calls through the event camera", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("UIToolsObjectCases", "Cameras"));
}

// Hit depth folds two orders into one number, with the panel weighing 1000 times the widget: depth
// 3 in a panel of depth 2 gives 3 + 2 x 1000 = 2003. Widgets of neighbouring panels therefore keep
// the panels' order as long as their own depths stay well under 1000.
TEST(UIToolsObjects, DepthsAreFoundShiftedAndCompactedAsTheRulesSay)
{
    StartUIKitRuntime();
    // ShiftDepth reports what it moved: 2 for widgets, 1 for panels, 0 for nothing. Inside a panel
    // a shift of 10 takes 3 and 7 to 13 and 17. On a panel it moves the panels and also reaches an
    // inactive one below, although GetNextFreeDepth leaves that panel's widget out and answers 7 +
    // 1 = 8. 2147483647 is the largest int, which a search for the minimum gives when all the
    // widgets are disabled; without widgets the answer is 0. Compacting keeps ties, so 5, 5, 9
    // becomes 0, 0, 1.
    const FixtureCase kCases[] = {
        {"GetNextFreeDepth without widgets", 0},
        {"GetNextFreeDepth over depths 3 and 7 (an inactive panel's widget left out)", 8},
        {"GetHitDepth of a widget: depth + 1000 x panel depth", 2003},
        {"GetHitDepth below: the smallest", 2003},
        {"GetHitDepth with only disabled widgets", 2147483647},
        {"GetHitDepth without widgets", 0},
        {"ShiftDepth inside a panel", 2},
        {"its widget at 3", 13},
        {"its widget at 7", 17},
        {"another panel's widget unchanged", 1},
        {"ShiftDepth on a panel", 1},
        {"the panel", 102},
        {"the inactive panel below it", 105},
        {"ShiftDepth outside any panel", 0},
        {"its widget unchanged", 0},
        {"ShiftDepth(null)", 0},
        {"CompactWidgetDepthList 5, 5, 9: first", 0},
        {"second", 0},
        {"third", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("UIToolsObjectCases", "Depths"));
}

TEST(UIToolsObjects, NamedCallsReachPrivateMethodsAndMessagesSkipDestroyedReceivers)
{
    StartUIKitRuntime();
    // The four call rows read as a running count: 1, then 2, still 2 because a missing method is
    // passed over without an error, then 3. In the message pair the first receiver destroys the
    // other. The rows count the survivors and do not name one, so the test does not depend on
    // which object is reached first.
    const FixtureCase kCases[] = {
        {"InvokeByName<PokeTarget>: the private method ran", 1},
        {"InvokeByName<MonoBehaviour>: components without it skipped", 2},
        {"InvokeByName of a missing method", 2},
        {"InvokeByNameInTree", 3},
        {"SendToAllObjects: the receiver destroyed by the first is skipped", 1},
        {"one of the pair is gone", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("UIToolsObjectCases", "Messages"));
}
