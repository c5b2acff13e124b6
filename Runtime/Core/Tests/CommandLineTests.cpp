/*
 * Feeds fixed argument arrays to SetupArgv and checks what the flag and value queries then report.
 * The command line is state shared by the whole program, so a test sets it first and the fixture
 * empties it afterwards.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Utilities/CommandLine.h"

namespace
{
// The command line is kept by reference, so the argument arrays live as long as the test
// program.
const char* const kBatchArgs[] = {"player", "-BATCHMODE", "-logFile", "out.txt",
                                  "-extra", "one",        "two",      "-x"};
const char* const kAutomatedArgs[] = {"player", "-Automated"};
const char* const kPlainArgs[] = {"player", "batchmode", "--batchmode", "-batchmodex"};

class CommandLine : public testing::Test
{
protected:
    // Runs even when an assertion in the test body failed, so the next test does not start with
    // this one's arguments.
    ~CommandLine() override { SetupArgv(0, nullptr); }
};

TEST_F(CommandLine, BatchModeFlagsAndValues)
{
    // Undashed arguments after a flag are its values up to the next dashed one: -extra gets one
    // and two, the closing -x gets none. Letter case in flag names is ignored.
    SetupArgv(std::size(kBatchArgs), kBatchArgs);
    EXPECT_TRUE(IsBatchmode());
    EXPECT_FALSE(IsInteractiveMode());
    EXPECT_TRUE(HasARGV("batchmode"));
    EXPECT_TRUE(HasARGV("LOGFILE"));
    EXPECT_FALSE(HasARGV("out.txt"));
    EXPECT_EQ(GetFirstValueForARGV("logfile"), "out.txt");
    EXPECT_TRUE(GetValuesForARGV("batchmode").empty());
    EXPECT_EQ(GetValuesForARGV("extra"), (core::vector<core::string>{"one", "two"}));
    EXPECT_TRUE(GetValuesForARGV("x").empty());
    EXPECT_EQ(GetFirstValueForARGV("x"), "");
    EXPECT_TRUE(GetValuesForARGV("missing").empty());
    EXPECT_EQ(GetFirstValueForARGV("missing"), "");
}

TEST_F(CommandLine, AutomatedAloneEndsInteractiveMode)
{
    // This flag ends interactive mode without turning on batch mode, so the two queries are not
    // opposites.
    SetupArgv(std::size(kAutomatedArgs), kAutomatedArgs);
    EXPECT_FALSE(IsBatchmode());
    EXPECT_FALSE(IsInteractiveMode());
}

TEST_F(CommandLine, FlagsMustMatchWholeArgumentsWithOneDash)
{
    // Near misses: no dash, two dashes, and one letter too many.
    SetupArgv(std::size(kPlainArgs), kPlainArgs);
    EXPECT_FALSE(HasARGV("batchmode"));
    EXPECT_FALSE(IsBatchmode());
    EXPECT_TRUE(IsInteractiveMode());
}

TEST_F(CommandLine, EmptyCommandLineIsInteractive)
{
    SetupArgv(0, nullptr);
    EXPECT_TRUE(IsInteractiveMode());
    EXPECT_FALSE(HasARGV("batchmode"));
    EXPECT_TRUE(GetValuesForARGV("logfile").empty());
}
} // namespace
