// VexelEngine.Application and AsyncOperation without a running engine: the fixed answers and
// the platform's, the web-player bridge's log lines, crash testing that does not crash, user
// authorization, and level loads through the player engine's hooks.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Files/ApplicationFolders.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Platform/InternetReachability.h"
#include "Runtime/Platform/SystemLanguage.h"
#include "Runtime/Scripting/CoreBindings/ApplicationPlayerHooks.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"
#include "Runtime/Serialize/AsyncOperation.h"

namespace
{
// An operation that stays unfinished at progress 0.25, so a script reads known values. The setters
// store whatever they are given, so a complaint about a bad value has to come from outside this
// class.
class TestOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return false; }
    float GetProgress() const override { return 0.25f; }
    int32_t GetPriority() const override { return priority; }
    void SetPriority(int32_t value) override { priority = value; }
    bool GetAllowSceneActivation() const override { return allow; }
    void SetAllowSceneActivation(bool value) override { allow = value; }

    int32_t priority = 1;
    bool allow = true;
};

// One request as the player hook received it. The name is an owned copy, because the hook gets a
// string_view, which does not keep its characters alive.
struct LoadCall
{
    std::string name;
    int32_t index;
    bool additive;
    bool mustCompleteNextFrame;
};

std::vector<LoadCall> g_Loads;
// A plain pointer that holds no reference; the test that sets it keeps the operation alive.
TestOperation* g_Operation = nullptr;
std::vector<std::pair<std::string, int32_t>> g_Screenshots;

AsyncOperation* RecordLoad(core::string_view name, int32_t index, bool additive, bool mustCompleteNextFrame)
{
    g_Loads.push_back({std::string(name), index, additive, mustCompleteNextFrame});
    // A load by name arrives with index -1 and gets null, like a level that cannot be loaded; a
    // load by index, such as 2, gets the shared operation.
    return index >= 0 ? g_Operation : nullptr;
}
} // namespace

TEST(ApplicationBindings, FixedAndPlatformAnswers)
{
    StartCoreBindingRuntime();
    // Answers are compared by position. The last six depend on the machine and its folders, so
    // they are asked of the platform functions here instead of being written out; language and
    // reachability are compared as numbers.
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("ApplicationCases", "Answers")),
              (std::vector<std::string>{"0",
                                        "0",
                                        "1",
                                        "False",
                                        "8",
                                        "False",
                                        "False",
                                        "True",
                                        "False",
                                        "0",
                                        "False",
                                        "",
                                        "1.0.0f1",
                                        "1008001",
                                        GetDataPath().c_str(),
                                        GetStreamingAssetsPath().c_str(),
                                        GetPersistentDataPath().c_str(),
                                        GetTemporaryCachePath().c_str(),
                                        std::to_string(GetSystemLanguage()),
                                        std::to_string(GetInternetReachability())}));
}

TEST(ApplicationBindings, IsPlayingIsThePlayersRunState)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("ApplicationCases", "IsPlaying")),
              std::vector<std::string>{"True"});
    SetPlayerRunning(false);
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("ApplicationCases", "IsPlaying")),
              std::vector<std::string>{"False"});
    // Put back to the running state that the first answer showed.
    SetPlayerRunning(true);
}

TEST(ApplicationBindings, ExternalCallsAreLoggedAndCrashTestsAskedForNothingDoNothing)
{
    StartCoreBindingRuntime();
    LogCapture capture;
    CallCoreBindingFixture("ApplicationCases", "ExternalCalls");
    // "100%s%n;" comes through unchanged, so script text is not taken as a format string. The h
    // line shows how arguments are written: numbers bare, strings quoted with inner quotes and
    // newlines escaped, null and booleans in lower case, arrays in brackets.
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                   "External Call: f();",
                                   "External Call: g();",
                                   "External Call: ",
                                   "External Call: 100%s%n;",
                                   "External Call: h(1,2.5,\"a\\\"b\\n\",null,true,[1,2],\"\\\"\");",
                                   "Intentionally caused fatal error",
                               }));
    const std::vector<CapturedMessage> messages = capture.Messages();
    // An assertion that ends the test, because the indexes below would run past a shorter list.
    ASSERT_EQ(messages.size(), 6u);
    // An external call is logged with type 3, and the crash test's line, the last one, with type
    // 0.
    EXPECT_EQ(messages[0].logType, 3);
    EXPECT_EQ(messages[5].logType, 0);
}

// The runtime's crash handler reports the abort and may end the process its own way (the
// thread sanitizer makes it exit with its status), so any death passes.
TEST(ApplicationBindings, CommitSuicideZeroEndsTheProcess)
{
    // In this style the death test runs the program again for the child instead of only forking,
    // which matters where threads may be running. The runtime is started inside the statement, so
    // it is the child's own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            StartCoreBindingRuntime();
            CallCoreBindingFixture("ApplicationCases", "CommitSuicideAtOnce");
        },
        "");
}

TEST(ApplicationBindings, UserAuthorizationRequests)
{
    StartCoreBindingRuntime();
    LogCapture capture;
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("ApplicationCases", "UserAuthorizationRequests")),
              (std::vector<std::string>{"True", "True", "True 0", "4", "True 0", "False 0", "True 0", "0",
                                        "True"}));
    // Comparing the whole list also fixes the count: the complaint about a pending request comes
    // exactly once in the sequence.
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"A RequestUserAuthorization is already pending."});
}

TEST(ApplicationBindings, LevelLoadsGoThroughThePlayerAndReturnTheirOperation)
{
    StartCoreBindingRuntime();
    // Both hooks are plain functions without captures, so they record into the file-level lists,
    // which the test reads after the script has returned.
    ScopedHookOverride<ApplicationPlayerHooks> player(ApplicationPlayerHooks{
        .loadLevelAsync = &RecordLoad,
        .requestScreenshot = [](core::string_view name, int32_t superSize)
        { g_Screenshots.emplace_back(std::string(name), superSize); },
    });
    TestOperation* operation = new TestOperation();
    g_Operation = operation;
    // The test's own reference, given back at the end, so that the operation outlives the script's
    // use of it.
    operation->AddRef();
    LogCapture capture;
    // "null" answers the load by name. "False 0.25 1 True" is the fresh operation: not done, its
    // fixed progress, then the initial priority and activation flag. The last two entries are
    // exceptions that reached the script, not failures of the test.
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("ApplicationCases", "LevelOperation")),
              (std::vector<std::string>{"null", "False 0.25 1 True", "3", "0", "False",
                                        "NullReferenceException: GetRef", "NullReferenceException: GetRef"}));
    // TestOperation would have stored a negative priority silently, so this line shows that the
    // value is checked outside it.
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Priority can't be set to negative value"});
    // The entries are read by index below, so a missing load has to stop the test here.
    ASSERT_EQ(g_Loads.size(), 2u);
    EXPECT_EQ(g_Loads[0].name, "Missing");
    EXPECT_EQ(g_Loads[0].index, -1);
    EXPECT_FALSE(g_Loads[0].additive);
    EXPECT_FALSE(g_Loads[0].mustCompleteNextFrame);
    EXPECT_EQ(g_Loads[1].name, "");
    EXPECT_EQ(g_Loads[1].index, 2);
    EXPECT_TRUE(g_Loads[1].additive);
    EXPECT_FALSE(g_Loads[1].mustCompleteNextFrame);
    // The player clamps the factor (Runtime/Player/Engine/Screenshot.h).
    EXPECT_EQ(g_Screenshots,
              (std::vector<std::pair<std::string, int32_t>>{{"shot.png", 40}, {"plain.png", 0}}));
    operation->Release();
}
