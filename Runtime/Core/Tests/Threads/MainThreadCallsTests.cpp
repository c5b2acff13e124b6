/*
 * Checks that a call made on the main thread runs at once, while calls made on other threads queue
 * up until the main thread runs the queue. The queued functions append their argument to one
 * global string, so its text shows both which calls ran and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "Runtime/Core/Threads/MainThreadCalls.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
struct Heard
{
    std::string calls;
    bool offMainThread = false;
};

Heard g_Heard;

void Hear(void* argument)
{
    g_Heard.calls += static_cast<const char*>(argument);
    g_Heard.offMainThread = g_Heard.offMainThread || !Thread::IsMainThread();
}

// Queues a call from the main thread's own run.
void HearAndQueueAnother(void* argument)
{
    Hear(argument);
    // Joined here, so the new call is in the queue before the run that is executing this function
    // ends.
    std::thread([] { CallOnMainThread(&Hear, const_cast<char*>("later ")); }).join();
}

TEST(MainThreadCalls, CallsFromOtherThreadsRunOnTheMainThreadInOrder)
{
    g_Heard = {};
    CallOnMainThread(&Hear, const_cast<char*>("now "));
    EXPECT_EQ(g_Heard.calls, "now ");
    std::thread(
        []
        {
            CallOnMainThread(&Hear, const_cast<char*>("first "));
            CallOnMainThread(&HearAndQueueAnother, const_cast<char*>("second "));
        })
        .join();
    EXPECT_EQ(g_Heard.calls, "now ");
    EXPECT_EQ(GetQueuedMainThreadCallCount(), 2u);

    RunQueuedMainThreadCalls();
    // The call queued while the queue ran waits for the next run.
    EXPECT_EQ(g_Heard.calls, "now first second ");
    EXPECT_EQ(GetQueuedMainThreadCallCount(), 1u);
    RunQueuedMainThreadCalls();
    EXPECT_EQ(g_Heard.calls, "now first second later ");
    EXPECT_EQ(GetQueuedMainThreadCallCount(), 0u);
    RunQueuedMainThreadCalls();
    EXPECT_FALSE(g_Heard.offMainThread);
}
} // namespace
