/*
 * Sends messages through the logging entry points and compares the resulting console text and
 * recorded messages with exact expectations. Most tests open a LogCapture before they log and then
 * read it back, as one text per print, as one joined string or as recorded messages. Tests that
 * look at the real standard streams or a temporary file print without a LogCapture. Hooks and the
 * console stream are shared by the whole process, so a test that sets one passes null again before
 * it ends; otherwise later tests would run with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/PrintWordsWrapped.h"
#include "Runtime/Core/Testing/LogCapture.h"

namespace
{
// The sink always passes a console stack trace, so its messages read: the message, a line
// holding a single space, the file and line in parentheses, and an empty line.
TEST(LogSink, ErrorPrintsTheMultiLineForm)
{
    LogCapture capture;
    LogDebugString("Oops", 0, "Foo", 12, kLogError, 0, 0);
    const auto console = capture.ConsoleTexts();
    ASSERT_EQ(console.size(), 1u);
    EXPECT_EQ(console[0].text, "Oops\n \n(Filename: Foo Line: 12)\n\n");
    EXPECT_EQ(console[0].printType, kPrintError);
    const auto messages = capture.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, "Oops");
    EXPECT_EQ(messages[0].logType, LogType_Error);
}

TEST(LogSink, ErrorNumberStandsBeforeTheFileName)
{
    LogCapture capture;
    LogDebugString("Oops", 5, "Foo", 12, kLogError, 0, 0);
    EXPECT_EQ(capture.Console(), "Oops\n \n(Error: 5 Filename: Foo Line: 12)\n\n");
}

// Log type and writer are chosen separately from the same flags. 0x804 is recorded as an error but
// printed as info, and 0 is recorded as a plain log but printed as an error. Adding 0x20000 to 0x1
// turns the error into an exception and leaves the writer alone.
TEST(LogSink, ModeFlagsChooseLogTypeAndWriter)
{
    struct Case
    {
        int mode;
        int logType;
        int printType;
    };
    const Case cases[] = {
        {0x1, LogType_Error, kPrintError},
        {0x2, LogType_Assert, kPrintAssert},
        {0x4, LogType_Log, kPrintInfo},
        {0x200, LogType_Warning, kPrintWarning},
        {0x1000, LogType_Warning, kPrintError},
        {0x804, LogType_Error, kPrintInfo},
        {0x20001, LogType_Exception, kPrintError},
        {0x8011, LogType_Error, kPrintError},
        {0x0, LogType_Log, kPrintError},
    };
    for (const Case& c : cases)
    {
        // A new capture for each row keeps the counts below at one message and one print.
        LogCapture capture;
        LogDebugString("m", 0, "f", 1, c.mode, 0, 0);
        const auto messages = capture.Messages();
        const auto console = capture.ConsoleTexts();
        ASSERT_EQ(messages.size(), 1u) << std::hex << c.mode;
        ASSERT_EQ(console.size(), 1u) << std::hex << c.mode;
        EXPECT_EQ(messages[0].logType, c.logType) << std::hex << c.mode;
        EXPECT_EQ(console[0].printType, c.printType) << std::hex << c.mode;
    }
}

TEST(LogSink, SingleLineFormWithoutConsoleStackTrace)
{
    LogCapture capture;
    // Calling the formatter directly allows a null console trace, which selects the form on one
    // line. Error number 0 is left out of the parentheses, while 7 is printed.
    FormatAndOutputLog("Oops", "", nullptr, 0, "Foo", 12, kLogError, 0, 0);
    FormatAndOutputLog("Oops", "", nullptr, 7, "Foo", 12, kLogError, 0, 0);
    const auto console = capture.ConsoleTexts();
    ASSERT_EQ(console.size(), 2u);
    EXPECT_EQ(console[0].text, "Oops (Filename: Foo Line: 12)\n");
    EXPECT_EQ(console[1].text, "Oops (Error: 7 Filename: Foo Line: 12)\n");
}

TEST(LogSink, ConsoleStackTraceFollowsTheMessage)
{
    LogCapture capture;
    // Only the third argument reaches the console; the second, "trace", must not show up there.
    // The space after the trace is the same one that stands alone on its line when the trace is
    // empty.
    FormatAndOutputLog("Oops", "trace", "at Foo()", 0, "Foo", 3, kLogError, 0, 0);
    EXPECT_EQ(capture.Console(), "Oops\nat Foo() \n(Filename: Foo Line: 3)\n\n");
}

// A hook that logs again on the same thread: the inner message must be dropped.
int g_HookCalls = 0;
void LoggingOutputHook(const char*, const char*, int)
{
    // Counted before logging, so a nested run of the hook would push the count past 1.
    ++g_HookCalls;
    LogDebugString("inner", 0, "f", 1, kLogError, 0, 0);
}

TEST(LogSink, MessageFromInsideTheOutputHookIsDropped)
{
    LogCapture capture;
    g_HookCalls = 0;
    SetLogOutputHook(&LoggingOutputHook, false);
    LogDebugString("outer", 0, "f", 1, kLogError, 0, 0);
    SetLogOutputHook(nullptr, false);
    // The inner message must reach neither the hook, which would have been counted again, nor the
    // console, which holds the outer text alone.
    EXPECT_EQ(g_HookCalls, 1);
    EXPECT_EQ(capture.Console(), "outer\n \n(Filename: f Line: 1)\n\n");
}

int g_OutputHookCalls = 0;
void CountingOutputHook(const char*, const char*, int)
{
    ++g_OutputHookCalls;
}

TEST(LogSink, OutputHookRunsOnTheMainThreadOnlyUnlessInstalledForEveryThread)
{
    LogCapture capture;
    g_OutputHookCalls = 0;
    SetLogOutputHook(&CountingOutputHook, false);
    // join() waits for the worker's message and also makes its change to the plain int counter
    // visible to this thread. A skipped hook does not hold the message back: it still reaches the
    // console.
    std::thread([] { LogDebugString("worker", 0, "f", 1, kLogError, 0, 0); }).join();
    EXPECT_EQ(g_OutputHookCalls, 0);
    EXPECT_EQ(capture.Console(), "worker\n \n(Filename: f Line: 1)\n\n");

    SetLogOutputHook(&CountingOutputHook, true);
    std::thread([] { LogDebugString("worker", 0, "f", 1, kLogError, 0, 0); }).join();
    EXPECT_EQ(g_OutputHookCalls, 1);
    SetLogOutputHook(nullptr, false);
}

int g_PrintHookAnswer = 0;
std::string g_PrintHookText;
// Formatting uses up the argument list it is given, and the text is kept so that the test can
// compare it. The return value decides whether the sink goes on to print.
int AnsweringPrintHook(int, const char* format, va_list args)
{
    char buffer[256];
    vsnprintf(buffer, sizeof(buffer), format, args);
    g_PrintHookText += buffer;
    return g_PrintHookAnswer;
}

TEST(LogSink, PrintHookAnsweringOneLetsStandardOutputPrint)
{
    // The hook sees the text with either answer; with 0 nothing reaches standard output.
    for (int answer : {0, 1})
    {
        g_PrintHookAnswer = answer;
        g_PrintHookText.clear();
        SetLogPrintHook(&AnsweringPrintHook);
        testing::internal::CaptureStdout();
        LogPrintf("value %d\n", 42);
        const std::string out = testing::internal::GetCapturedStdout();
        SetLogPrintHook(nullptr);
        EXPECT_EQ(g_PrintHookText, "value 42\n");
        // The hook consumed its own copy of the arguments: the console text is intact.
        EXPECT_EQ(out, answer == 1 ? "value 42\n" : "");
    }
}

TEST(LogSink, LongLinesAreSplitAt1023Characters)
{
    LogCapture capture;
    // 2500 characters give 1023 + 1023 + 454, and each piece gets a line break of its own.
    PrintLongMessageLines(std::string(2500, 'x').c_str());
    const auto console = capture.ConsoleTexts();
    ASSERT_EQ(console.size(), 3u);
    EXPECT_EQ(console[0].text, std::string(1023, 'x') + "\n");
    EXPECT_EQ(console[1].text, std::string(1023, 'x') + "\n");
    EXPECT_EQ(console[2].text, std::string(454, 'x') + "\n");
}

TEST(LogSink, WordListsWrapAtSpacesAndKeepEveryWord)
{
    LogCapture capture;
    // Lines of at most 10: "GL_A GL_BB" fits exactly; a word longer than a line stands alone.
    PrintWordsWrapped("  GL_A GL_BB GL_CCC  GL_LONGER_THAN_TEN GL_D ", 10);
    // "GL_A GL_BB" is 4 + 1 + 5 = 10 characters, so GL_CCC starts a new line. Leading, doubled and
    // trailing spaces must give neither empty words nor empty lines.
    std::vector<std::string> lines;
    for (const auto& line : capture.ConsoleTexts())
        lines.push_back(line.text);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"GL_A GL_BB\n", "GL_CCC\n", "GL_LONGER_THAN_TEN\n", "GL_D\n"}));
    // The second capture must not show the first one's lines, so an empty list means that blanks
    // alone print nothing.
    LogCapture empty;
    PrintWordsWrapped("   ");
    EXPECT_TRUE(empty.ConsoleTexts().empty());
}

TEST(LogSink, LineBreakRunsSeparateLines)
{
    LogCapture capture;
    // A run of breaks counts as one separator, whether "\r\n" or "\n". A run at the start gives no
    // empty line, and the unfinished last line still gets its break.
    PrintLongMessageLines("\r\n\r\nA\n\nB");
    const auto console = capture.ConsoleTexts();
    ASSERT_EQ(console.size(), 2u);
    EXPECT_EQ(console[0].text, "A\n");
    EXPECT_EQ(console[1].text, "B\n");
}

// The strings and the line number come by reference, so assigning to them changes what the sink
// prints afterwards. Of the two traces only "console" is expected in the console text.
void RewritingPreprocessHook(const char*, core::string& stackTrace, core::string& consoleStackTrace, int,
                             core::string& file, int& line, int, int)
{
    stackTrace = "st";
    consoleStackTrace = "console";
    file = "Other.cs";
    line = 99;
}

TEST(LogSink, PreprocessHookMayRewriteFileLineAndTraces)
{
    LogCapture capture;
    SetLogPreprocessHook(&RewritingPreprocessHook);
    ErrorString("Oops");
    SetLogPreprocessHook(nullptr);
    EXPECT_EQ(capture.Console(), "Oops\nconsole \n(Filename: Other.cs Line: 99)\n\n");
}

TEST(LogSink, ConsoleTextGoesToTheChosenStreamThenBackToStandardOutput)
{
    FILE* stream = tmpfile();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(GetLogConsoleStream(), stdout);
    SetLogConsoleStream(stream);
    LogPrintf("to the stream %d\n", 1);
    // Null selects the default again. This has to come before fclose, or the sink would keep a
    // closed stream.
    SetLogConsoleStream(nullptr);
    EXPECT_EQ(GetLogConsoleStream(), stdout);
    // Switching one FILE from writing to reading needs a repositioning call in between; rewind
    // also flushes the text and returns to its start.
    rewind(stream);
    char text[64] = {};
    ASSERT_NE(fgets(text, sizeof(text), stream), nullptr);
    EXPECT_STREQ(text, "to the stream 1\n");
    fclose(stream);
}

TEST(LogSink, ErrorsAndAssertsGoToStandardErrorTheRestToStandardOutput)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    LogPrintf("plain\n");
    LogPrintfWarning("warning\n");
    LogPrintfError("error\n");
    LogPrintfAssert("assert\n");
    ErrorString("Oops");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "plain\nwarning\n");
    // 6 + 7 + 5 = 18 characters cover the three lines. The rest is not compared, because it
    // carries the file and line of the ErrorString call.
    EXPECT_EQ(errors.substr(0, 18), "error\nassert\nOops\n") << errors;
    // A chosen stream takes them all.
    FILE* stream = tmpfile();
    ASSERT_NE(stream, nullptr);
    SetLogConsoleStream(stream);
    EXPECT_EQ(GetLogConsoleStream(kPrintError), stream);
    SetLogConsoleStream(nullptr);
    EXPECT_EQ(GetLogConsoleStream(kPrintError), stderr);
    fclose(stream);
}

TEST(LogSink, ConsoleLogPathIsEmpty)
{
    EXPECT_TRUE(GetConsoleLogPath().empty());
    // The sink's start, run again, changes nothing of it and leaves messages flowing.
    InitLogSystem();
    EXPECT_TRUE(GetConsoleLogPath().empty());
    LogCapture log;
    ErrorString("after the start");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"after the start"});
}
} // namespace
