/*
 * Checks the fixed-size callback arrays by letting three functions append their letter to one
 * string, which then shows who ran and in what order.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Objects/GlobalCallbacks.h"

namespace
{
std::string g_Calls;

void A()
{
    g_Calls += "a";
}
void B()
{
    g_Calls += "b";
}
void C()
{
    g_Calls += "c";
}

TEST(GlobalCallbacks, EightEventsStartEmpty)
{
    g_Calls.clear();
    // These arrays are process-wide, so the test holds only while nothing has registered with
    // them.
    for (const CallbackArray& event : GetGlobalCallbacks().events)
        event.Invoke();
    EXPECT_EQ("", g_Calls);
}

TEST(GlobalCallbacks, SixSlotsFilledInOrderAndASeventhIsDropped)
{
    CallbackArray callbacks;
    for (GlobalCallback callback : {&A, &B, &A, &B, &A, &B, &C})
        callbacks.Register(callback);
    g_Calls.clear();
    callbacks.Invoke();
    EXPECT_EQ("ababab", g_Calls);
}

TEST(GlobalCallbacks, UnregisterClearsEverySlotOfTheFunctionAndFreesThem)
{
    CallbackArray callbacks;
    callbacks.Register(&A);
    callbacks.Register(&B);
    callbacks.Register(&A);
    // Slots A, B, A become empty, B, empty; C then takes the first and A the third, giving "cba".
    callbacks.Unregister(&A);
    g_Calls.clear();
    callbacks.Invoke();
    EXPECT_EQ("b", g_Calls);

    // The freed slots are taken first, so order is by slot, not by registration.
    callbacks.Register(&C);
    callbacks.Register(&A);
    g_Calls.clear();
    callbacks.Invoke();
    EXPECT_EQ("cba", g_Calls);
}
} // namespace
