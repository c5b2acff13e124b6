// VexelEngine.UnhandledExceptionHandler: an exception nothing caught is logged with its inner
// exceptions, then stops the process with a trap on the main thread and does nothing on
// another thread.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
bool BeginsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}
} // namespace

TEST(UnhandledExceptionHandler, OnAnotherThreadTheChainIsLoggedAndNothingElseHappens)
{
    StartCoreBindingRuntime();
    LogCapture capture;
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("UnhandledExceptionCases", "OnAnotherThread")),
              std::vector<std::string>{"survived"});
    const std::vector<CapturedMessage> messages = capture.Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(
        BeginsWith(messages[0].message,
                   "Unhandled Exception: System.InvalidOperationException: outer failure ---> "
                   "System.ArgumentException: middle failure ---> System.FormatException: inner failure"))
        << messages[0].message;
    EXPECT_TRUE(BeginsWith(messages[1].message,
                           "Inner Exception: System.ArgumentException: middle failure ---> "
                           "System.FormatException: inner failure"))
        << messages[1].message;
    EXPECT_TRUE(BeginsWith(messages[2].message, "Inner Exception: System.FormatException: inner failure"))
        << messages[2].message;
    for (const CapturedMessage& message : messages)
        EXPECT_EQ(message.logType, LogType_Error);
}

// The runtime's crash handler may report the trap and end the process its own way, so any
// death passes once the chain was written.
TEST(UnhandledExceptionHandler, OnTheMainThreadTheChainIsLoggedThenTheProcessStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            StartCoreBindingRuntime();
            SetLogConsoleStream(stderr);
            CallCoreBindingFixture("UnhandledExceptionCases", "OnMainThread");
        },
        "Unhandled Exception: System.InvalidOperationException: outer failure(.|\n)*"
        "Inner Exception: System.ArgumentException: middle failure(.|\n)*"
        "Inner Exception: System.FormatException: inner failure");
}
