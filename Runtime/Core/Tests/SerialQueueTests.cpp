// The serial queue: its thread's name, work run in the order posted on that thread, Drain,
// and the end that still runs what was queued.

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Core/Threads/SerialQueue.h"

TEST(SerialQueueTest, WorkRunsInOrderOnTheNamedThread)
{
    SerialQueue queue("cameraQueue");
    EXPECT_STREQ(queue.GetName(), "cameraQueue");
    std::vector<int> order;
    char name[16] = {};
    bool onOtherThread = false;
    const pthread_t self = pthread_self();
    for (int item = 0; item < 5; ++item)
        queue.Post([&order, item] { order.push_back(item); });
    queue.Post(
        [&]
        {
            pthread_getname_np(pthread_self(), name, sizeof(name));
            onOtherThread = !pthread_equal(pthread_self(), self);
        });
    // The tasks write plain locals without a lock, and these are destroyed before the queue. Drain
    // has to come first, so that reading them is no race and no task outlives them.
    queue.Drain();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_STREQ(name, "cameraQueue");
    EXPECT_TRUE(onOtherThread);
}

TEST(SerialQueueTest, TheEndRunsWhatIsStillQueued)
{
    std::atomic<int> ran{0};
    {
        SerialQueue queue("endQueue");
        // The sleeping task holds up the thread, so the ten increments are most likely still
        // waiting when the block ends and the queue is destroyed. The counter lives outside the
        // block because those tasks still write to it then.
        queue.Post([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
        for (int item = 0; item < 10; ++item)
            queue.Post([&ran] { ++ran; });
    }
    EXPECT_EQ(ran.load(), 10);
}

TEST(SerialQueueTest, PostsFromSeveralThreadsAllRun)
{
    std::atomic<int> ran{0};
    SerialQueue queue("postQueue");
    std::vector<std::thread> posters;
    for (int poster = 0; poster < 4; ++poster)
        posters.emplace_back(
            [&]
            {
                for (int item = 0; item < 100; ++item)
                    queue.Post([&ran] { ++ran; });
            });
    // Joining comes before Drain: a Drain while threads still post could return before the last
    // items are queued. Four threads with 100 items each give 400.
    for (std::thread& poster : posters)
        poster.join();
    queue.Drain();
    EXPECT_EQ(ran.load(), 400);
}
