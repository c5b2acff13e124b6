/*
 * Callbacks that push their template number into one shared vector make the order of start-up and
 * cleanup visible. The order test fills the table around an entry made during static
 * initialisation, and the death test fills it to the limit in a child process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "Runtime/Core/Utilities/InitCleanup.h"

namespace
{
std::vector<int> g_Calls;

template <int N> void Record()
{
    g_Calls.push_back(N);
}

// Registered before main, as every subsystem does: the table must already work then.
// Init records 20, cleanup -20.
const bool g_RegisteredStatically = []
{
    RegisterInitCleanupCallbacks(&Record<20>, &Record<-20>, 2);
    return true;
}();
constexpr int kStaticRegistrations = 1;

TEST(InitCleanup, InitRunsByAscendingOrderAndCleanupRunsBackwards)
{
    ASSERT_TRUE(g_RegisteredStatically);
    RegisterInitCleanupCallbacks(&Record<5>, &Record<-5>, 5);
    RegisterInitCleanupCallbacks(&Record<1>, &Record<-1>, 1);
    RegisterInitCleanupCallbacks(nullptr, nullptr, 4);
    RegisterInitCleanupCallbacks(&Record<3>, &Record<-3>, 3);
    RegisterInitCleanupCallbacks(&Record<6>, nullptr, 6);
    RegisterInitCleanupCallbacks(nullptr, &Record<-7>, 7);

    RunInitCallbacks();
    // 20 was registered first but has order 2, so it lands between 1 and 3. The null pair at 4
    // leaves no trace.
    EXPECT_EQ(g_Calls, (std::vector<int>{1, 20, 3, 5, 6}));

    g_Calls.clear();
    RunCleanupCallbacks();
    EXPECT_EQ(g_Calls, (std::vector<int>{-7, -5, -3, -20, -1}));
}

void Nothing() {}

TEST(InitCleanupDeathTest, RegistrationPastCapacityAborts)
{
    // This style starts the program afresh for the child, so its table holds just the static
    // entries when the loop begins.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            for (int i = kStaticRegistrations; i < kMaxInitCleanupCallbacks; ++i)
                RegisterInitCleanupCallbacks(&Nothing, &Nothing, i);
            std::fputs("all entries taken\n", stderr);
            RegisterInitCleanupCallbacks(&Nothing, &Nothing, 0);
        },
        "all entries taken\nRegisterInitCleanupCallbacks: the start-up callback table is full \\(40 "
        "entries\\)");
}
} // namespace
