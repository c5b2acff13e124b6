// The typewriter effect, the drop-down list's value and notifications, the language picker,
// saved choices and the volume control.

#include <gtest/gtest.h>

#include "Scripts/UIKit/Tests/UIKitTesting.h"

// Drives the typewriter, drop-down list, language picker, saved choices, volume control and drag
// items through the ChoiceCases fixtures. Most rows are checks decided in the fixture, where 1
// means that the label holds; others carry measured positions, sizes or volumes. Results are
// matched by position, so the tables must keep the fixture's order, and many rows go on from the
// state that the rows before them left.
TEST(UITypewriter, RevealTimingPausesAndSpeed)
{
    StartUIKitRuntime();
    // Characters come 0.05 s apart, and the period adds 0.5 s: the period shows at 0.10 s, so the
    // space is due at 0.10 + 0.05 + 0.5 = 0.65 s, which the rows at 0.649 and 0.651 s enclose. A
    // long frame catches up, as 0.21 / 0.05 gives four characters. A speed of 0 is raised to one a
    // second, or the text would never advance.
    const FixtureCase kCases[] = {
        {"0 s: \"H\"", 1},
        {"0.051 s: \"Hi\"", 1},
        {"0.101 s: \"Hi.\"", 1},
        {"0.649 s: still \"Hi.\" (period pause)", 1},
        {"0.651 s: \"Hi. \"", 1},
        {"0.701 s: \"Hi. Y\", no callbacks yet", 1},
        {"0.751 s: \"Hi. Yo\", callbacks in that update, inactive", 1},
        {"\"3.14\": no pause between digits", 1},
        {"\"No... x\": no pause after the first two periods, one after the third", 1},
        {"then the space", 1},
        {"a final \"!\": shown, callbacks wait", 1},
        {"callbacks after the period delay", 1},
        {"0 characters a second is one a second", 1},
        {"the next after a second", 1},
        {"a 0.21 s frame reveals four more", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ChoiceCases", "TypewriterTiming"));
}

TEST(UITypewriter, MarkupFadesFullSizeAndFinish)
{
    StartUIKitRuntime();
    // Tags must not be cut in half or shown as text, so they are revealed together with a
    // character. The code "[80]" is hexadecimal, 128 of 255, so the piece is about half opaque at
    // 0.1 s. Keeping the hidden rest in the label gives it the full size from the first frame.
    const FixtureCase kCases[] = {
        {"a tag comes with its character", 1},
        {"the closing tag with the next one", 1},
        {"a trailing tag finishes inside the text", 1},
        {"fade-in: the piece carries its alpha code", 1},
        {"at 0.1 s the first piece is at \"[80]\"", 1},
        {"keep full size: shown part, hiding marker, rest", 1},
        {"and the full text's printed size from the first frame", 1},
        {"Finish with a restart pending: callbacks, label unchanged", 1},
        {"no label: inactive", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ChoiceCases", "TypewriterMarkupAndFinish"));
}

TEST(UIDropDownList, ValueDataNotificationsStartAndFonts)
{
    StartUIKitRuntime();
    // The font scale is the font size over the default size, 16 / 20 = 0.8; a default below 1
    // falls back to scale 1, which also avoids dividing by zero. An old text scale turns into a
    // size instead: 1.5 * 20 = 30. A change made while a notification is running does not start a
    // second one.
    const FixtureCase kCases[] = {
        {"equal items: the first one's data", 1},
        {"a value not among the items: no data", 1},
        {"value callback, then change list", 1},
        {"without a valid change entry: the legacy message with the value", 1},
        {"no second notification while current; current restored", 1},
        {"Start: an empty value becomes item 0", 1},
        {"with one notification", 1},
        {"no atlas, font or items: not open", 1},
        {"default size 20, font size 16: scale 0.8", 1},
        {"a default size below 1: scale 1", 1},
        {"legacy text scale 1.5 over size 20: font size 30", 1},
        {"without a UI font: 16", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ChoiceCases", "DropDownValue"));
}

TEST(UIDropDownList, OpenListLayoutKeysAndClosing)
{
    StartUIKitRuntime();
    // An animated close turns the colliders off before the objects go, so a fading item cannot be
    // chosen again during the 0.15 s it remains. Moving up from label 0 does nothing; it does not
    // wrap to the end.
    const FixtureCase kCases[] = {
        {"three labels", 1},
        {"a value not among the items: none, no notification", 1},
        {"label 0 highlighted", 1},
        {"not animated: the background at full height", 1},
        {"label 1 at (4, -24, -1)", 1},
        {"font scale and label scale 0.8", 1},
        {"collider centre (cx/2, -10), size (cx, 25)", 1},
        {"down: highlight and value move, one notification", 1},
        {"up at label 0: nothing", 1},
        {"escape closes", 1},
        {"open: key focus suspended", 1},
        {"with an enabled key focus: keys do nothing", 1},
        {"a missing highlight sprite: background and highlight only", 1},
        {"closes as usual", 1},
        {"animated close: colliders off at once", 1},
        {"still there at 0.1 s", 1},
        {"gone after 0.15 s", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ChoiceCases", "DropDownOpenList"));
}

TEST(UIDropDownList, PlacementHighlightFollowingLanguageChangeAndClickSound)
{
    StartUIKitRuntime();
    // The object's edges are at -10 and 10. Opening below puts the list's top at -10; opening
    // upwards puts its bottom at 10, so with a height of 64 its top is at 74. Placement set to
    // below wins even in the lower half. The highlight must follow a sliding label, since a target
    // taken once would be out of date before its tween ended.
    const FixtureCase kCases[] = {
        {"automatic, upper half: opens below, top on the object's bottom edge", -10},
        {"its background 64 high", 64},
        {"automatic, lower half: opens upwards, bottom on the object's top edge", 10 + 64},
        {"its background 64 high", 64},
        {"placed below in the lower half: below", -10},
        {"a hover on a sliding label: the highlight follows it", 1},
        {"after 0.05 s the label is still sliding", 1},
        {"the highlight's tween aims at where the label is now", 1},
        {"following ends with the highlight's tween", 1},
        {"and starts again on the next hover", 1},
        {"language change: the localized list notifies", 1},
        {"the plain one does not", 0},
        {"choosing an item: the click sound at its volume, pitch 1, nothing else", 1},
    };
    ExpectFixtureCases(kCases,
                       CallKitFixtureArray("ChoiceCases", "DropDownPlacementFollowingLanguageAndSound"));
}

TEST(UILanguagePicker, FillsShowsAndSwitches)
{
    StartUIKitRuntime();
    // Filling the list also sets its value, which must not count as a choice; otherwise setting up
    // the picker would switch the language. Without known languages the items already there are
    // kept and can still be chosen.
    const FixtureCase kCases[] = {
        {"items are the known languages, value the current one", 1},
        {"setting up switches nothing", 1},
        {"\"English\" switches", 1},
        {"the current language again changes nothing", 1},
        {"no known languages: items and value kept", 1},
        {"a choice still switches", 1},
        {"a picker without a list does nothing", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ChoiceCases", "LanguagePicker"));
}

TEST(UISavedChoice, ListsTogglesAndGroups)
{
    StartUIKitRuntime();
    // The storage key comes from the object's name, so two objects of the same name overwrite each
    // other's choice. A group with no toggle on at disable writes nothing, which keeps the name
    // stored earlier.
    const FixtureCase kCases[] = {
        {"a list stores its value as a string", 1},
        {"a stored value no longer an item is still set", 1},
        {"a single toggle never saved: on", 1},
        {"and stores 0 when switched off", 1},
        {"a group with nothing stored keeps its starting toggle", 1},
        {"a group stores the on toggle's name", 1},
        {"a same-named object shares the key", 1},
        {"restored with none on afterwards", 1},
        {"disabled with none on: the stored name stays", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ChoiceCases", "SavedChoices"));
}

TEST(UIVolumeControl, StartsAtOneAndStoresSteppedValue)
{
    StartUIKitRuntime();
    // Five steps leave four gaps, so the stops are 0, 0.25, 0.5, 0.75 and 1. The value 0.3 is 1.2
    // gaps and goes to the first stop, 0.25, and it is this stepped value that gets stored.
    const FixtureCase kCases[] = {
        {"nothing stored: 1", 1},
        {"a steps-5 slider at 0.3: 0.25", 0.25},
        {"stored as 0.25", 0.25},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ChoiceCases", "VolumeControl"));
}

TEST(UIDragItem, StartRulesHoldAndPointers)
{
    StartUIKitRuntime();
    // Both directions accept a tie, so (10, 10) starts a drag either way, while one unit more on
    // the other axis refuses it. An item that waits for a hold starts from its update once the
    // time has passed and never from a drag start.
    const FixtureCase kCases[] = {
        {"Free: any movement", 1},
        {"Sideways (10, 10): yes", 1},
        {"Sideways (10, 11): no", 0},
        {"UpDown (10, 10): yes", 1},
        {"UpDown (11, 10): no", 0},
        {"AfterHold ignores drag starts", 0},
        {"AfterHold 1.0 s: begins at the first update past press + 1.0", 1},
        {"a recorded pointer or a disabled behaviour: no drag", 1},
        {"a second finger is ignored", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ChoiceCases", "DragRules"));
}

TEST(UIDragItem, DropTargetsRootsLayoutsAndClones)
{
    StartUIKitRuntime();
    // An item goes back to its home parent when there is no usable target. That includes a
    // container below the item itself, which would otherwise make the item its own descendant.
    // Outside a UI root there is no scale to apply, so a move of 10 takes world 105 to 115.
    // Layouts are told twice, at lift and at placement, since the item leaves one and joins
    // another.
    const FixtureCase kCases[] = {
        {"the last registered drop root wins", 1},
        {"lifted under the drop root, z 0", 1},
        {"outside a UI root a move uses factor 1 (world 105 + 10)", 115},
        {"dropped on nothing: home parent, world kept", 1},
        {"an object without a handle: home parent", 1},
        {"a handle with an empty target: its transform, z 0", 1},
        {"a handle with a target: the target, z 0", 1},
        {"a container under the item: home", 1},
        {"no drop root: stays under its parent, z 0", 1},
        {"grid and table asked to reposition at lift and place", 1},
        {"clone on drag: the copy is gone after release, the source unchanged", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ChoiceCases", "DropTable"));
}
