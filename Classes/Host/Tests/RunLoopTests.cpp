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
