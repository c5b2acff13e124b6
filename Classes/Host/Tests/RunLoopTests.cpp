// The run loop's passes, its descriptor sources and wake-ups, and the virtual clock's refreshes
// with the display link on them.

#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Classes/Host/DisplayLink.h"
#include "Classes/Host/RunLoop.h"

namespace
{
TEST(RunLoop, PostedTasksRunInOrderAndTasksPostedMeanwhileWaitForTheNextPass)
{
    RefreshClock clock(RefreshClock::Mode::kVirtual);
    RunLoop loop(clock);
    std::vector<std::string> ran;
    loop.Post(
        [&]
        {
            ran.push_back("first");
            loop.Post([&] { ran.push_back("posted by first"); });
        });
    loop.Post([&] { ran.push_back("second"); });

    loop.RunOnePass();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    // Nothing is posted after this one: the pass would wait for input.
    loop.Wake();
    loop.RunOnePass();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted by first"}));
}

TEST(RunLoop, ReadableSourcesRunTheirHandlerAndAWakeEndsAWait)
{
    RefreshClock clock(RefreshClock::Mode::kReal);
    RunLoop loop(clock);
    const int fd = eventfd(0, EFD_NONBLOCK);
    int reads = 0;
    loop.AddFdSource(fd,
                     [&]
                     {
                         uint64_t value = 0;
                         ASSERT_EQ(read(fd, &value, sizeof(value)), static_cast<ssize_t>(sizeof(value)));
                         ++reads;
                     });
    const uint64_t one = 1;
    ASSERT_EQ(write(fd, &one, sizeof(one)), static_cast<ssize_t>(sizeof(one)));
    loop.RunOnePass();
    EXPECT_EQ(reads, 1);

    // Nothing posted and nothing readable: the pass waits until woken, and runs no handler.
    loop.Wake();
    loop.RunOnePass();
    EXPECT_EQ(reads, 1);

    loop.RemoveFdSource(fd);
    ASSERT_EQ(write(fd, &one, sizeof(one)), static_cast<ssize_t>(sizeof(one)));
    loop.Wake();
    loop.RunOnePass();
    EXPECT_EQ(reads, 1);
    close(fd);
}

TEST(RunLoop, VirtualClockCountsARefreshOnlyInPassesWithNothingElseToDo)
{
    RefreshClock clock(RefreshClock::Mode::kVirtual);
    RunLoop loop(clock);
    std::vector<double> times;
    loop.AddRefreshHandler([&] { times.push_back(clock.Now()); });

    loop.Post([] {});
    loop.Post([&] { loop.Post([] {}); });
    loop.RunOnePass(); // a task is waiting: no refresh
    EXPECT_TRUE(times.empty());
    loop.RunOnePass();
    loop.RunOnePass();
    loop.RunOnePass();
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[0], 1.0 / 60);
    EXPECT_EQ(times[2], 3.0 / 60);
    EXPECT_EQ(clock.GetRefreshCount(), 3);
    // Between refreshes the virtual clock stands still.
    EXPECT_EQ(clock.Now(), 3.0 / 60);

    loop.Post([&] { loop.Stop(); });
    loop.Run();
    EXPECT_TRUE(loop.IsStopped());
    EXPECT_EQ(clock.GetRefreshCount(), 3);
}

TEST(RunLoop, TimersFallDueOnTheVirtualClockOnceInOrderAndACancelStopsOneDueInTheSamePass)
{
    RefreshClock clock(RefreshClock::Mode::kVirtual);
    RunLoop loop(clock);
    loop.AddRefreshHandler([] {});
    std::vector<std::string> ran;
    uint64_t later = 0;
    const uint64_t half =
        loop.AddTimer(0.5, [&] { ran.push_back("half " + std::to_string(clock.GetRefreshCount())); });
    loop.AddTimer(0.5,
                  [&]
                  {
                      ran.push_back("canceller");
                      loop.CancelTimer(later);
                      loop.AddTimer(0.0, [&] { ran.push_back("added when due"); });
                  });
    later = loop.AddTimer(0.5, [&] { ran.push_back("cancelled when due"); });
    const uint64_t never = loop.AddTimer(1.0, [&] { ran.push_back("never"); });
    EXPECT_NE(half, 0u);
    loop.CancelTimer(never);
    loop.CancelTimer(0);
    loop.CancelTimer(12345);

    // Thirty refreshes are half a second: the timers run in the pass after the thirtieth.
    for (int i = 0; i < 30; ++i)
        loop.RunOnePass();
    EXPECT_TRUE(ran.empty());
    loop.RunOnePass();
    EXPECT_EQ(ran, (std::vector<std::string>{"half 30", "canceller"}));
    loop.RunOnePass();
    EXPECT_EQ(ran.back(), "added when due");
    for (int i = 0; i < 120; ++i)
        loop.RunOnePass();
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_EQ(loop.GetPendingTimerCount(), 0u);
    loop.CancelTimer(half);
}

TEST(RunLoop, AWaitWithoutInputEndsWhenTheNextTimerFallsDueOnTheRealClock)
{
    RefreshClock clock(RefreshClock::Mode::kReal);
    RunLoop loop(clock);
    double firedAt = 0.0;
    loop.AddTimer(0.02,
                  [&]
                  {
                      firedAt = clock.Now();
                      loop.Stop();
                  });
    // With nothing else to wake it, the loop sleeps until the timer and the timer ends it.
    loop.Run();
    EXPECT_GE(firedAt, 0.02);
}

TEST(DisplayLink, TicksEveryFrameIntervalRefreshesAndTakesANewIntervalFromTheNextRefresh)
{
    RefreshClock clock(RefreshClock::Mode::kVirtual);
    RunLoop loop(clock);
    std::vector<int64_t> tickedAt;
    DisplayLink link(loop, 2, [&] { tickedAt.push_back(clock.GetRefreshCount()); });
    for (int i = 0; i < 6; ++i)
        loop.RunOnePass();
    EXPECT_EQ(tickedAt, (std::vector<int64_t>{2, 4, 6}));
    link.SetFrameInterval(3);
    for (int i = 0; i < 6; ++i)
        loop.RunOnePass();
    link.SetFrameInterval(1);
    loop.RunOnePass();
    EXPECT_EQ(tickedAt, (std::vector<int64_t>{2, 4, 6, 9, 12, 13}));
}
} // namespace
