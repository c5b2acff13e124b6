// The stack-trace utility of the engine assembly: exception texts with inner exceptions,
// the clean-up of the runtime's stack format, formatted call stacks, and the engine's
// exception classes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
// Arguments follow Mono's invoke convention: the managed string goes in as the object pointer
// itself, the bool as the address of its value. `strip` is a by-value parameter, so that address
// stays valid for the whole call. `at(0)` throws on an empty answer, which fails the test instead
// of reading past the end.
std::string Postprocessed(const char* text, bool strip)
{
    void* arguments[] = {NewScriptingString(text), &strip};
    return FixtureTexts(CallCoreBindingFixture("StackTraceCases", "Postprocess", arguments)).at(0);
}

// A text shorter than the prefix compares unequal rather than raising, because `compare` clamps
// the length to what is there and position 0 is valid even in an empty string.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Frames in the runtime's format: class-library frames, a script frame, a frame without a
// file, a runtime wrapper, an end-of-trace marker, a bracketed line, the engine's coroutine
// driver and a frame after it.
constexpr const char* kRuntimeTrace =
    "  at System.Collections.Generic.List`1[T].get_Item (System.Int32 index) [0x00009] in <abc>:0 \n"
    "  at System.Linq.Enumerable.First (x) [0x00001] in <abc>:0 \n"
    "  at Game.Player.Update () [0x00005] in /data/Assets/Player.cs:12 \n"
    "  at Game.NoFile () [0x00000] in <filename unknown>:0\n"
    "  at (wrapper runtime-invoke) object.runtime_invoke_void (object,intptr) [0x0001e] in <def>:0\n"
    "--- End of stack trace from previous location where exception was thrown ---\n"
    "\n"
    "[ note ]\n"
    "  at VexelEngine.SetupCoroutine.InvokeMember (object) [0x00000] in /x/SetupCoroutine.cs:5\n"
    "  at Game.After () [0x00000] in C:\\data\\After.cs:3\n";
} // namespace

TEST(StackTraceUtility, InnermostExceptionComesFirst)
{
    StartCoreBindingRuntime();
    const std::vector<std::string> texts =
        FixtureTexts(CallCoreBindingFixture("StackTraceCases", "NestedException"));
    // Stops here on a wrong count, since the indexing below needs both entries: the message first,
    // then the trace.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "InvalidOperationException: innermost");
    const std::string& trace = texts[1];
    EXPECT_TRUE(StartsWith(trace, "  at CoreBindingTests.StackTraceCases.ThrowInnermost ()")) << trace;
    // The leading newline and the frame after the header are part of the search, so a match proves
    // that the header starts its own line and that the rethrowing method's frame follows it
    // directly.
    const size_t middle = trace.find(
        "\nRethrow as ArgumentException: middle\n  at CoreBindingTests.StackTraceCases.ThrowMiddle ()");
    const size_t outer =
        trace.find("\nRethrow as VexelException: outer\n  at CoreBindingTests.StackTraceCases.ThrowOuter ()");
    ASSERT_NE(middle, std::string::npos) << trace;
    ASSERT_NE(outer, std::string::npos) << trace;
    // Finding both headers does not prove their order; comparing the positions does: innermost
    // frames at 0, then middle, then outer.
    EXPECT_LT(middle, outer);
}

// All four answers are bare class names. With a message the text would read like
// "InvalidOperationException: innermost" in the test above, so a blank one must leave no colon
// behind.
TEST(StackTraceUtility, BlankMessagesAndBadArguments)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("StackTraceCases", "BlankMessageAndBadArguments")),
              (std::vector<std::string>{"InvalidOperationException", "ArgumentException", "ArgumentException",
                                        "InvalidCastException"}));
}

TEST(StackTraceUtility, PostprocessingWithAndWithoutStripping)
{
    StartCoreBindingRuntime();
    // Empty input has to give empty text, not a lone newline.
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("StackTraceCases", "PostprocessEmpty")),
              (std::vector<std::string>{"", ""}));
    // Stripping drops the List frame but keeps the Linq one, whose "<abc>:0" location goes. It
    // also ends the trace at the coroutine driver, so Game.After is lost although it is a script
    // frame. The offset in "[0x00005] in /data/Assets/Player.cs:12" gives way to "(at
    // /data/Assets/Player.cs:12)".
    EXPECT_EQ(Postprocessed(kRuntimeTrace, true), "System.Linq.Enumerable.First (x)\n"
                                                  "Game.Player.Update () (at /data/Assets/Player.cs:12)\n"
                                                  "Game.NoFile ()\n");
    // The wrapper, the end-of-trace marker, the blank line and the "<filename unknown>" location
    // disappear even without stripping, while the bracketed note stays. Backslashes become forward
    // slashes, as in After.cs.
    EXPECT_EQ(Postprocessed(kRuntimeTrace, false),
              "System.Collections.Generic.List`1[T].get_Item (System.Int32 index) (at <abc>:0)\n"
              "System.Linq.Enumerable.First (x) (at <abc>:0)\n"
              "Game.Player.Update () (at /data/Assets/Player.cs:12)\n"
              "Game.NoFile ()\n"
              "[ note ]\n"
              "VexelEngine.SetupCoroutine.InvokeMember (object) (at /x/SetupCoroutine.cs:5)\n"
              "Game.After () (at C:/data/After.cs:3)\n");
}

TEST(StackTraceUtility, FramesCarryTheirFileAndLine)
{
    StartCoreBindingRuntime();
    const std::vector<std::string> texts =
        FixtureTexts(CallCoreBindingFixture("StackTraceCases", "CurrentStack"));
    ASSERT_EQ(texts.size(), 2u);
    // The utility's own frame is left out; the next frame is the caller's.
    EXPECT_TRUE(StartsWith(texts[0], "CoreBindingTests.StackTraceCases:Here() (at /")) << texts[0];
    // The line number after the colon is left open, so editing the fixture script does not break
    // the test.
    EXPECT_NE(texts[0].find("/StackTraceFixtures.cs:"), std::string::npos) << texts[0];
    // Starting the search at the closing parenthesis of a frame shows that CurrentStack's frame
    // comes right after another one, with nothing between them.
    EXPECT_NE(texts[0].find(")\nCoreBindingTests.StackTraceCases:CurrentStack() (at /"), std::string::npos)
        << texts[0];
    // The second text names the same frame by the bare file name, where the first has an absolute
    // path.
    EXPECT_TRUE(StartsWith(texts[1], "CoreBindingTests.StackTraceCases:Here() (at StackTraceFixtures.cs:"))
        << texts[1];
}

// Each entry is class, result code in hexadecimal, then message. The first two share the default
// message, the next two carry their own, and only the "stored" one has a different code. The list
// follows the fixture's order.
TEST(StackTraceUtility, EngineExceptionsCarryTheirResultCode)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("StackTraceCases", "EngineExceptions")),
              (std::vector<std::string>{
                  "VexelException 80004003 An engine exception occurred.",
                  "MissingComponentException 80004003 An engine exception occurred.",
                  "UnassignedReferenceException 80004003 unassigned",
                  "MissingReferenceException 80004003 missing",
                  "VexelException 80131501 stored",
                  "now",
              }));
}
