// The script log handler that Application registers: every message of the log sink reaches
// it with its log type, on the main thread or, registered as threaded, on attached threads.

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

// Fixture scripts register a log handler, and the texts it collected are read back and compared.
// The first two tests cover messages that arise while the script runs, checking their types and
// call stacks. The last one logs from native threads between two script calls, one that registers
// the handler and one that removes it and returns what it heard.
TEST(LogHandler, ReceivesEachLevelAsItsLogTypeUntilRemoved)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("LogHandlerCases", "EachLevel")),
              (std::vector<std::string>{"3:message", "2:warning", "0:error",
                                        "4:InvalidOperationException: thrown"}));
}

TEST(LogHandler, ScriptMessagesCarryTheScriptsCallStack)
{
    StartCoreBindingRuntime();
    const std::vector<std::string> traces =
        FixtureTexts(CallCoreBindingFixture("LogHandlerCases", "StackTraces"));
    ASSERT_EQ(traces.size(), 2u);
    // Only the start of the trace is compared, as the source path after "(at /" depends on where
    // the scripts were built.
    const std::string scriptFrames = "VexelEngine.Debug:Internal_Log(Int32, String, Object)\n"
                                     "VexelEngine.Debug:Log(Object)\n"
                                     "CoreBindingTests.LogHandlerCases:StackTraces() (at /";
    EXPECT_EQ(traces[0].compare(0, scriptFrames.size(), scriptFrames), 0) << traces[0];
    EXPECT_EQ(traces[1], "");
}

TEST(LogHandler, ThreadedRunsOnAttachedThreadsAndRefusesOthers)
{
    StartCoreBindingRuntime();
    // The capture's console printing stays; registering replaces its output hook.
    LogCapture capture;
    CallCoreBindingFixture("LogHandlerCases", "RegisterThreaded");
    // The domain is fetched here because a new thread has no current one until it is attached.
    MonoDomain* domain = CurrentScriptingDomain();
    std::thread attached(
        [domain]
        {
            ASSERT_NE(AttachScriptingThreadRef(domain), nullptr);
            ErrorString("from an attached thread");
            EXPECT_TRUE(DetachScriptingThreadRef());
        });
    // Joining first ensures the message has been handled before the texts are collected.
    attached.join();
    std::thread foreign([] { ErrorString("from a foreign thread"); });
    foreign.join();
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("LogHandlerCases", "Unregister")),
              (std::vector<std::string>{"0:from an attached thread"}));
    // The foreign thread's message is missing from the texts above; this refusal is its trace.
    EXPECT_NE(capture.Console().find("Thread is not attached to scripting runtime\n"), std::string::npos);
}
