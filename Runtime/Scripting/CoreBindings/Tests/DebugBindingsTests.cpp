// Debug and the class library's console writer called from scripts, checked at the log
// sink: each message's text and the log type its level gives.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
struct Logged
{
    std::string message;
    int logType;
    bool operator==(const Logged&) const = default;
};

std::vector<Logged> MessagesOf(const LogCapture& capture)
{
    std::vector<Logged> messages;
    for (const CapturedMessage& message : capture.Messages())
        messages.push_back({message.message, message.logType});
    return messages;
}

void PrintTo(const Logged& logged, std::ostream* out)
{
    *out << '"' << logged.message << "\" type " << logged.logType;
}
} // namespace

TEST(DebugBindings, LevelsReachTheSinkAsTheirLogTypes)
{
    StartCoreBindingRuntime();
    LogCapture capture;
    const std::vector<std::string> raised = FixtureTexts(CallCoreBindingFixture("DebugCases", "Results"));

    // A null message is logged as the placeholder, except by the members that call its
    // ToString directly, which raise before anything is logged.
    EXPECT_EQ(raised, (std::vector<std::string>{"", "", "", "NullReferenceException", "", "",
                                                "NullReferenceException", "", "", ""}));
    EXPECT_EQ(MessagesOf(capture), (std::vector<Logged>{
                                       {"plain", 3},
                                       {"Null", 3},
                                       {"careful", 2},
                                       {"broken", 0},
                                       {"Null", 0},
                                       {"InvalidOperationException: thrown", 4},
                                       {"Opening Console File is not supported on this platform.", 0},
                                       {"level five", 0},
                                   }));
}

TEST(DebugBindings, ConsoleAndDrawingCallsHaveNoEffect)
{
    StartCoreBindingRuntime();
    LogCapture capture;
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("DebugCases", "ConsoleState")),
              (std::vector<std::string>{"False", "False"}));
    EXPECT_TRUE(capture.Empty());
}

TEST(DebugBindings, ConsoleWriterPrintsEachWriteAndNothingForNull)
{
    StartCoreBindingRuntime();
    LogCapture capture;
    CallCoreBindingFixture("DebugCases", "WriteToConsole");
    EXPECT_EQ(capture.Console(), "ctext");
    EXPECT_TRUE(capture.Messages().empty());
}
