// The Game Center callback queue and the unsupported device: results reach the managed side
// (here a recording receiver) one per frame in the order queued; the unsupported path answers
// at once.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/ChildCheck.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Platform/Device/GameCenter.h"

namespace
{
// The receiver gets no context argument, so what it hears has to go into a global.
std::vector<std::string> g_Heard;

void Record(const char* name, int32_t value)
{
    // A result without an argument is recorded as the bare name, which keeps it distinct from one
    // that carries 0.
    g_Heard.push_back(value == GameCenter::kNoArgument ? std::string(name)
                                                       : std::string(name) + " " + std::to_string(value));
}

// A receiver that queues another result while its own is delivered.
void RecordAndQueueAgain(const char* name, int32_t value)
{
    Record(name, value);
    if (std::string(name) == "ProgressCallbackWrapper")
        GameCenter::QueueCallback("ScoreCallbackWrapper", 1);
}

// The queue and the receiver belong to the process, not to a test, so the fixture empties the one
// and restores the other.
class GameCenterQueueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = GameCenter::SetCallbackReceiver(&Record);
        // Results left by an earlier test are delivered to Record, not to the previous receiver.
        // They land in g_Heard, which is why it is cleared after this loop.
        while (GameCenter::PendingCallbackCount() != 0)
            GameCenter::DeliverPendingCallback();
        g_Heard.clear();
    }
    void TearDown() override { GameCenter::SetCallbackReceiver(m_Previous); }

    // One frame's last step; what it delivered.
    std::vector<std::string> Frame()
    {
        // Clearing first limits the returned list to this frame. It also drops whatever was
        // answered directly since the last one.
        g_Heard.clear();
        GameCenter::DeliverPendingCallback();
        return g_Heard;
    }

private:
    GameCenter::Receiver m_Previous = nullptr;
};

using Texts = std::vector<std::string>;
} // namespace

TEST_F(GameCenterQueueTest, QueuedResultsArriveOnePerFrameInOrder)
{
    // The three results cover an argument of 1, no argument, and an argument of 0, which must not
    // be mistaken for none.
    GameCenter::QueueCallback("AuthenticateCallbackWrapper", 1);
    GameCenter::QueueCallback("TriggerUsersCallbackWrapper");
    GameCenter::QueueCallback("LeaderboardCallbackWrapper", 0);
    EXPECT_EQ(GameCenter::PendingCallbackCount(), 3u);
    EXPECT_EQ(Frame(), (Texts{"AuthenticateCallbackWrapper 1"}));
    EXPECT_EQ(Frame(), (Texts{"TriggerUsersCallbackWrapper"}));
    EXPECT_EQ(Frame(), (Texts{"LeaderboardCallbackWrapper 0"}));
    EXPECT_EQ(Frame(), Texts{});
    EXPECT_EQ(GameCenter::PendingCallbackCount(), 0u);
}

TEST_F(GameCenterQueueTest, AResultQueuedDuringDeliveryArrivesInTheNextFrame)
{
    GameCenter::SetCallbackReceiver(&RecordAndQueueAgain);
    GameCenter::QueueCallback("ProgressCallbackWrapper", 0);
    EXPECT_EQ(Frame(), (Texts{"ProgressCallbackWrapper 0"}));
    // One result still pending shows that the new one was held back, not delivered within the same
    // frame.
    EXPECT_EQ(GameCenter::PendingCallbackCount(), 1u);
    EXPECT_EQ(Frame(), (Texts{"ScoreCallbackWrapper 1"}));
    EXPECT_EQ(Frame(), Texts{});
}

// Completion handlers of other threads queue while the frames deliver: nothing is lost or
// delivered twice, and each producer's results keep their order.
TEST_F(GameCenterQueueTest, ProducersOnOtherThreadsLoseNothing)
{
    constexpr int kPerThread = 500;
    // Static, so the producer lambda can use the names without capturing them.
    static const char* const kNames[] = {"ScoreCallbackWrapper", "ProgressCallbackWrapper"};
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < 2; ++t)
        producers.emplace_back(
            [t, &finished]
            {
                // The value sent is the producer's own running number, which lets the consumer
                // check the order.
                for (int i = 0; i < kPerThread; ++i)
                    GameCenter::QueueCallback(kNames[t], i);
                // Counted after the last result is queued, so a count of 2 means that all 1000 are
                // in.
                ++finished;
            });
    Texts heard;
    // Starts at -1 so that the first value expected from each producer is 0.
    int last[2] = {-1, -1};
    bool ordered = true;
    auto drain = [&]
    {
        for (const std::string& line : Frame())
        {
            heard.push_back(line);
            // rfind with position 0 tests for a prefix. "ScoreCallbackWrapper 17" gives producer 0
            // and value 17.
            const int producer = line.rfind(kNames[0], 0) == 0 ? 0 : 1;
            const int value = std::stoi(line.substr(line.find(' ') + 1));
            // Exactly one more than the last value: a lost result would skip a number and a
            // repeated one would not advance.
            ordered = ordered && value == last[producer] + 1;
            last[producer] = value;
        }
    };
    // Frames run while the producers queue, until both are done.
    while (finished.load() < 2)
        drain();
    for (std::thread& producer : producers)
        producer.join();
    // A frame delivers one result, so a backlog usually remains once the producers have finished.
    while (GameCenter::PendingCallbackCount() != 0)
        drain();
    // Together with the order check, the total of 1000 proves that each result arrived exactly
    // once.
    EXPECT_EQ(heard.size(), 2u * kPerThread);
    EXPECT_TRUE(ordered);
}

TEST(GameCenter, AnUnsupportedDeviceWarnsOnceAndAnswersAtOnce)
{
    // Runs in a child process, which keeps its receiver and the state of its GameCenter instance
    // away from the other tests. The second Get must not print the warning again. Both requests
    // answer inside the call, before any frame, and the exit code 0 is reached at the end of the
    // block.
    EXPECT_EXIT(
        {
            LogCapture log;
            GameCenter::SetCallbackReceiver(&Record);
            g_Heard.clear();
            GameCenter& center = GameCenter::Get();
            GameCenter::Get();
            CHILD_CHECK(!center.IsSupported());
            CHILD_CHECK(log.Console() == "Warning, GameCenter is not supported on this device\n");
            center.Authenticate();
            center.LoadFriends();
            CHILD_CHECK(g_Heard ==
                        (Texts{"AuthenticateCallbackWrapper 0", "TriggerFriendsCallbackWrapper 0"}));
            CHILD_CHECK(log.Console() ==
                        "Warning, GameCenter is not supported on this device\nMust authenticate first\n");
            CHILD_CHECK(!center.Authenticated() && !center.Underage() && center.UserName().empty() &&
                        center.UserID().empty());
            // Nothing waits for a frame.
            CHILD_CHECK(GameCenter::PendingCallbackCount() == 0);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

namespace
{
// The bridge over a kit of the test's own; the queue's results go to the recording receiver.
class GameCenterKitTest : public GameCenterQueueTest
{
protected:
    void SetUp() override
    {
        // The base comes first, so the queue is empty and Record is listening before the kit can
        // produce results.
        GameCenterQueueTest::SetUp();
        m_Kit.localPlayer = {"Ada", "G:1"};
        GameCenter::Get().SetKit(&m_Kit);
    }
    void TearDown() override
    {
        // The GameCenter instance outlives the fixture, so it must let go of m_Kit before that
        // member is destroyed.
        GameCenter::Get().SetKit(nullptr);
        GameCenterQueueTest::TearDown();
    }

    GameCenterKit m_Kit;
};
} // namespace

TEST_F(GameCenterKitTest, ResultsOfThreeRequestsArriveOnThreeConsecutiveFramesInOrder)
{
    GameCenter& center = GameCenter::Get();
    EXPECT_TRUE(center.IsSupported());
    center.Authenticate();
    center.ReportScore(1200, "board");
    center.ResetAllAchievements();
    // With a kit, even results that are ready at once go through the queue and wait for a frame.
    EXPECT_TRUE(g_Heard.empty()) << "nothing at once";
    EXPECT_EQ(Frame(), (Texts{"AuthenticateCallbackWrapper 1"}));
    EXPECT_EQ(Frame(), (Texts{"ScoreCallbackWrapper 1"}));
    EXPECT_EQ(Frame(), (Texts{"TriggerResetAchievementCallback 1"}));
    EXPECT_EQ(Frame(), Texts{});
    EXPECT_TRUE(center.Authenticated());
    EXPECT_EQ(center.UserName(), "Ada");
    // Signed in already: at once.
    center.Authenticate();
    // The last Frame left g_Heard empty and none has run since, so this entry came straight from
    // the call.
    EXPECT_EQ(g_Heard, (Texts{"AuthenticateCallbackWrapper 1"}));
}

TEST_F(GameCenterKitTest, ProgressNotAboveTheCachedProgressIsRefusedWithoutARequest)
{
    // These become the cached values: 50 for "a" and 100 for "done".
    m_Kit.achievements = {{.identifier = "a", .percentComplete = 50.0},
                          {.identifier = "done", .percentComplete = 100.0}};
    GameCenter& center = GameCenter::Get();
    // The cases share one cache and must run in this order. The first fills it with two entries;
    // the later logs then show a count of 2 and no further load. 50 and 40 are refused against 50,
    // 75 passes, and 120 is refused for an entry already at 100.
    struct Case
    {
        const char* identifier;
        double progress;
        const char* log;
        const char* request;
        const char* heard;
    } const cases[] = {
        // The first report loads the achievements into the cache.
        {"a", 50.0,
         "Adding to cache a - 50.000000\nAdding to cache done - 100.000000\nLooking for a, cache count is "
         "2\nAlready reported a\n",
         "loadAchievements", "ProgressCallbackWrapper 0"},
        {"a", 40.0, "Looking for a, cache count is 2\nAlready reported a\n", nullptr,
         "ProgressCallbackWrapper 0"},
        {"done", 120.0, "Looking for done, cache count is 2\nAlready reported done\n", nullptr,
         "ProgressCallbackWrapper 0"},
        {"a", 75.0, "Looking for a, cache count is 2\nReporting achievement a, with 75.000000\n",
         "reportAchievement a 75", "ProgressCallbackWrapper 1"},
        {"new", 10.0, "Looking for new, cache count is 2\nReporting achievement new, with 10.000000\n",
         "reportAchievement new 10", "ProgressCallbackWrapper 1"},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, so the request compared below was made by this call. A null
        // request in the table means that none may be made.
        m_Kit.requests.clear();
        LogCapture log;
        center.ReportProgress(c.identifier, c.progress);
        EXPECT_EQ(log.Console(), c.log) << c.identifier << " " << c.progress;
        EXPECT_EQ(m_Kit.requests.empty() ? std::string() : std::string(m_Kit.requests.back().c_str()),
                  c.request != nullptr ? c.request : "")
            << c.identifier << " " << c.progress;
        // A refusal also arrives through the queue, and taking it here leaves the queue empty for
        // the next case.
        EXPECT_EQ(Frame(), (Texts{c.heard}));
    }
}

TEST_F(GameCenterKitTest, FailedRequestsReportZeroAndAFailedCacheFillDeliversNothing)
{
    // One error text makes all three requests fail. The failed score report adds no log line of
    // its own.
    m_Kit.error = "The network is down.";
    GameCenter& center = GameCenter::Get();
    LogCapture log;
    center.Authenticate();
    center.ReportProgress("a", 10.0);
    center.ReportScore(1, "board");
    EXPECT_EQ(log.Console(), "Failed to authenticate local user The network is down.\n"
                             "Failed to populate achievement cache\n");
    EXPECT_EQ(Frame(), (Texts{"AuthenticateCallbackWrapper 0"}));
    // The score result comes directly after the authentication result: the progress report between
    // them stopped at the cache fill and queued nothing.
    EXPECT_EQ(Frame(), (Texts{"ScoreCallbackWrapper 0"}));
    EXPECT_EQ(Frame(), Texts{});
    EXPECT_FALSE(center.Authenticated());
}
