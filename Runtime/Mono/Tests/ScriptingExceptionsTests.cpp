/*
 * Checks how native code raises managed exceptions and how a managed exception is turned back into
 * text with a file and line. In the first half, scripts call the internal call Raise, which leaves
 * through one of the raising functions, and CatchRaised returns what the script caught. In the
 * second half, ThrownBy obtains a real exception object and ExtractScriptingExceptionText splits
 * it into message, traces and location. Several tests swap or clear the manager's common methods
 * to reach the failure paths, which must happen after the runtime has started.
 */
#include <string>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Tests/MonoTestHarness.h"

using namespace monotest;

namespace
{
// Tells how Raise ended: 0 when it left by an exception, 1 when case 7 returned, and -1 when code
// behind a raise ran.
int g_Reached = 0;

// The body of the fixture's internal call. Each case raises; nothing after it may run.
void Raise(int which, MonoString* managedText)
{
    // Twice the raisers' buffer, so a long text arrives still longer than they can hold and the
    // cut that a test sees is theirs. A plain array needs no destructor.
    char text[kScriptingExceptionMessageBufferSize * 2];
    {
        // Gone before anything raises: the raise does not run destructors.
        const core::string converted = ScriptingStringToStd(managedText);
        snprintf(text, sizeof(text), "%s", converted.c_str());
    }
    // The raising cases have no break because control does not come back from them; a raise that
    // returned would fall into the next case.
    switch (which)
    {
    case 0:
        RaiseNullReferenceException("null %s", text);
    case 1:
        RaiseArgumentException("argument %d %s", 7, text);
    case 2:
        RaiseIndexOutOfRangeException("%s", text);
    case 3:
        RaiseSecurityException("%s", text);
    case 4:
        RaiseVexelException("%s", text);
    case 5:
        RaiseNullExceptionForObject(nullptr);
    case 6:
        // Null raises here. The break is reached only if it did not, and then the -1 below gives
        // it away.
        RequireNonNull(static_cast<const int*>(nullptr));
        break;
    case 7:
        // A valid pointer is handed back unchanged, so this reads 0 and stores 1. The return keeps
        // that value from being overwritten.
        g_Reached = *RequireNonNull(&g_Reached) + 1;
        return;
    default:
        break;
    }
    g_Reached = -1;
}

const ScriptingClassCalls kRaisers("VexelTests.Raisers");

const ScriptingInternalCall kRaiseCalls[] = {
    kRaisers.Call("Raise", &Raise),
};

// The integer is passed by address and the string as an object, and the script answers with the
// caught exception as text, or "returned" if there was none.
std::string CatchRaised(int which, const std::string& text)
{
    void* arguments[] = {&which, NewScriptingString(text.c_str())};
    return ToStd(CallStatic("Raisers", "CatchRaised", arguments));
}

// Invokes through Mono directly, so the exception arrives in the out parameter without passing
// through the engine's invocation code and its logging.
MonoObject* ThrownBy(const char* methodName)
{
    ScriptingObjectPtr target = NewScriptingObject(TestClass("Target"));
    MonoMethod* method = mono_class_get_method_from_name(TestClass("Target"), methodName, 0);
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, target, nullptr, &exception);
    EXPECT_NE(exception, nullptr);
    return exception;
}

void ReplaceCommonMethod(ScriptingMethodPtr& slot, const char* standInName)
{
    slot = GetMonoManager().GetMethodRegistry().GetMethod(TestClass("StackTraceStandIns"), standInName);
    ASSERT_NE(slot, nullptr);
}
} // namespace

TEST(ScriptingExceptions, RaisersGiveTheirClassNamespaceAndMessage)
{
    AddScriptingInternalCalls(kRaiseCalls);
    StartRuntimeAndLoadAssemblies();
    struct Case
    {
        int which;
        std::string expected;
    };
    // The message is formatted before it is raised: case 1 fills in 7 and the text. Cases 5 and 6
    // both concern a null, but 5 gives an empty message and 6 gives (null).
    const Case cases[] = {
        {0, "System.NullReferenceException|mscorlib|null text"},
        {1, "System.ArgumentException|mscorlib|argument 7 text"},
        {2, "System.IndexOutOfRangeException|mscorlib|text"},
        {3, "System.Security.SecurityException|mscorlib|text"},
        {4, "VexelEngine.VexelException|VexelEngine|text"},
        {5, "System.NullReferenceException|mscorlib|"},
        {6, "System.NullReferenceException|mscorlib|(null)"},
        {7, "returned"},
    };
    for (const Case& c : cases)
    {
        // Reset for each case, since case 7 adds one to the value it finds.
        g_Reached = 0;
        EXPECT_EQ(CatchRaised(c.which, "text"), c.expected) << c.which;
        EXPECT_EQ(g_Reached, c.which == 7 ? 1 : 0) << "code after a raise ran for " << c.which;
    }
}

TEST(ScriptingExceptions, LongMessagesAreCutToTheBuffer)
{
    AddScriptingInternalCalls(kRaiseCalls);
    StartRuntimeAndLoadAssemblies();
    const std::string raised = CatchRaised(2, std::string(6000, 'm'));
    const std::string prefix = "System.IndexOutOfRangeException|mscorlib|";
    ASSERT_EQ(raised.rfind(prefix, 0), 0u);
    // One byte of the buffer goes to the terminating zero, so size - 1 characters remain of the
    // 6000.
    EXPECT_EQ(raised.substr(prefix.size()), std::string(kScriptingExceptionMessageBufferSize - 1, 'm'));
}

TEST(ScriptingExceptions, AVexelExceptionWithoutTheEngineClassIsAPlainException)
{
    AddScriptingInternalCalls(kRaiseCalls);
    StartRuntimeAndLoadAssemblies();
    // The names are replaced after the assemblies have loaded. What the script catches is expected
    // to match case 4 of the table above.
    GetMonoManager().SetAssemblyNames({"Missing.dll"});
    EXPECT_EQ(CatchRaised(4, "text"), "VexelEngine.VexelException|VexelEngine|text");
}

TEST(ScriptingExceptions, FileAndLineOfTheFrameToReport)
{
    SetBasePath("/game");
    struct Case
    {
        const char* what;
        const char* trace;
        const char* file;
        int line;
    };
    // A first frame that is relative or inside the base path wins. Otherwise the first later
    // relative frame is taken, and failing that the first frame stands. So /usr/src/A.cs:5 gives
    // way to Assets/C.cs:7 but not to /game/B.cs:6.
    const Case cases[] = {
        {"no location", "Foo.Bar ()\n", "untouched", 99},
        {"no colon", "Foo.Bar () (at Assets/A.cs", "untouched", 99},
        {"relative first frame", "A () (at Assets/A.cs:12)\nB () (at Assets/B.cs:3)\n", "Assets/A.cs", 12},
        {"first frame in the base path", "A () (at /game/A.cs:5)\nB () (at Assets/B.cs:3)\n", "/game/A.cs",
         5},
        {"absolute then relative",
         "A () (at /usr/src/A.cs:5)\nB () (at /other/B.cs:6)\nC () (at Assets/C.cs:7)\n", "Assets/C.cs", 7},
        {"absolute only", "A () (at /usr/src/A.cs:5)\nB () (at /other/B.cs:6)\n", "/usr/src/A.cs", 5},
        {"a later absolute path inside the base path is passed over",
         "A () (at /usr/src/A.cs:5)\nB () (at /game/B.cs:6)\n", "/usr/src/A.cs", 5},
        {"back-slashes", "A () (at Assets\\Sub\\A.cs:8)", "Assets/Sub/A.cs", 8},
        {"the first colon ends the file", "A () (at C:/src/A.cs:8)", "C", 0},
        {"no digits", "A () (at Assets/A.cs:x)", "Assets/A.cs", 0},
    };
    for (const Case& c : cases)
    {
        // Preset so that a trace without a usable location can be seen to leave both outputs
        // unwritten.
        core::string file = "untouched";
        int line = 99;
        ExtractFileAndLineFromStackTrace(c.trace, line, file);
        EXPECT_EQ(std::string(file.c_str()), c.file) << c.what;
        EXPECT_EQ(line, c.line) << c.what;
    }
    SetBasePath("");
    core::string file;
    int line = -1;
    ExtractFileAndLineFromStackTrace("A () (at /usr/src/A.cs:5)\nB () (at Assets/B.cs:3)\n", line, file);
    EXPECT_EQ(std::string(file.c_str()), "/usr/src/A.cs");
    core::string slashes = "a\\b\\c";
    // Converts in place; the separators keep their positions and the length does not change.
    ConvertBackslashesToSlashes(slashes);
    EXPECT_EQ(std::string(slashes.c_str()), "a/b/c");
}

TEST(ScriptingExceptions, ExtractedTextOfAThrownException)
{
    StartRuntimeAndLoadAssemblies();
    ScriptingExceptionText text;
    ExtractScriptingExceptionText(ThrownBy("Throws"), text);
    EXPECT_EQ(text.message, "InvalidOperationException: boom");
    EXPECT_NE(text.stackTrace.find("VexelTests.Target.Throws"), core::string::npos) << text.stackTrace;
    // The processed trace carries the "(at file:line)" part from which the file and line below are
    // taken.
    EXPECT_NE(text.strippedStackTrace.find("VexelTests.Target.Throws () (at "), core::string::npos)
        << text.strippedStackTrace;
    EXPECT_EQ(text.errorNum, 0);
    // Only the file name and a positive line are tested, so the fixture can move or gain lines
    // without breaking this.
    EXPECT_NE(text.file.find("Fixtures.cs"), core::string::npos) << text.file;
    EXPECT_GT(text.line, 0);
}

TEST(ScriptingExceptions, AStackTraceUtilityThatThrowsIsReportedOnce)
{
    StartRuntimeAndLoadAssemblies();
    ReplaceCommonMethod(GetMonoManager().GetCommonClasses().extractStringFromException, "ThrowingExtract");
    ScriptingExceptionText text;
    // Preset to show that a failed extraction leaves the record's message alone.
    text.message = "kept";
    LogCapture capture;
    ExtractScriptingExceptionText(ThrownBy("Throws"), text);
    // The second exception is itself not extracted, which would fail the same way again; one
    // message names its class instead.
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{"Couldn't extract exception string from exception (another "
                                       "exception of class 'FormatException' was thrown while "
                                       "processing the stack trace)"});
    EXPECT_EQ(text.message, "kept");
}

TEST(ScriptingExceptions, AFailingPostprocessingLeavesNoLocation)
{
    StartRuntimeAndLoadAssemblies();
    // Extraction itself still works here, so message and raw trace are filled. The file and line
    // come from the processed trace, so they keep their defaults, an empty name and -1.
    ReplaceCommonMethod(GetMonoManager().GetCommonClasses().postprocessStacktrace, "ThrowingPostprocess");
    ScriptingExceptionText text;
    LogCapture capture;
    ExtractScriptingExceptionText(ThrownBy("Throws"), text);
    EXPECT_EQ(capture.Console(), "Failed to postprocess stacktrace\n");
    EXPECT_EQ(text.message, "InvalidOperationException: boom");
    EXPECT_FALSE(text.stackTrace.empty());
    EXPECT_TRUE(text.strippedStackTrace.empty());
    EXPECT_TRUE(text.file.empty());
    EXPECT_EQ(text.line, -1);
}

TEST(ScriptingExceptions, PostprocessingThatIsNotCalledGivesEmptyText)
{
    StartRuntimeAndLoadAssemblies();
    // With no method to call, the output is cleared rather than left stale or filled with the raw
    // trace, and nothing is logged.
    GetMonoManager().GetCommonClasses().postprocessStacktrace = nullptr;
    core::string output = "stale";
    LogCapture capture;
    PostprocessStackTrace("VexelTests.Target.Throws ()", output);
    EXPECT_TRUE(output.empty()) << output;
    EXPECT_TRUE(capture.Empty());
}

TEST(ScriptingExceptions, WithoutTheUtilityTheRecordIsEmpty)
{
    StartRuntimeAndLoadAssemblies();
    // Without the extracting method there is neither message nor trace, and so no location either;
    // the line stays at -1.
    GetMonoManager().GetCommonClasses().extractStringFromException = nullptr;
    ScriptingExceptionText text;
    ExtractScriptingExceptionText(ThrownBy("Throws"), text);
    EXPECT_TRUE(text.message.empty());
    EXPECT_TRUE(text.stackTrace.empty());
    EXPECT_EQ(text.line, -1);
}
