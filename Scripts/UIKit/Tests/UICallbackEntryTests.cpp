// UICallbackEntry: resolution by name (private, inherited, overloaded, non-void), argument
// records, equality and the list operations, and running lists that their callbacks change.

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

// Exercises callback entries in two managed fixtures: first a single entry's resolution,
// arguments, equality and list helpers, then whole lists whose callbacks alter them during a run.
// Both compare returned numbers by position and then the complete log, so an unexpected message
// fails the test as surely as a missing one.
TEST(UICallbackEntry, ResolvesByNameCallsWithArgumentsAndComparesAsTheTableSays)
{
    StartUIKitRuntime();
    LogCapture capture;
    // A result of 1 from Invoke does not mean that the method ran: the call refused for passing
    // "x" as an int also gives 1. Of the Invoke rows only the unresolved name gives 0, so separate
    // rows check what ran. The argument values are emptied after a refusal too.
    const FixtureCase kCases[] = {
        {"(probe, Hit) Invoke", 1},
        {"the first call cached a handler", 1},
        {"Invoke again", 1},
        {"Hit ran twice", 2},
        {"Secret: Invoke", 1},
        {"Secret ran", 1},
        {"Missing: Invoke", 0},
        {"Bad (non-void): Invoke", 1},
        {"Bad ran", 1},
        {"Amb: Invoke", 1},
        {"the base's Amb ran", 1},
        {"the overloads did not", 0},
        {"Two: two argument records", 2},
        {"their expected types", 1},
        {"Two with [5, (probe, name)]: Invoke", 1},
        {"number", 5},
        {"text is probe.name", 1},
        {"argumentValues emptied", 1},
        {"Two with \"x\" for the int: Invoke", 1},
        {"argumentValues emptied after the refusal", 1},
        {"setting the method name drops the records", 1},
        {"a live target: Equals(null)", 0},
        {"a destroyed target: Equals(null)", 1},
        {"entries differing only in arguments are equal", 1},
        {"AddEntryToList of both: count", 1},
        {"the list holds a copy sharing the records", 1},
        {"lambda: a raw entry", 1},
        {"callable", 1},
        {"active", 1},
        {"ToString is the raw text", 1},
        {"Invoke", 1},
        {"the lambda ran", 1},
        {"ToString of (probe, Hit)", 1},
        {"AddToListEx of a present handler: the existing entry", 1},
        {"its runOnce unchanged", 0},
        {"count", 1},
        {"AddToList(null, h): null", 1},
        {"RemoveFromList", 1},
        {"count after", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("CallbackCases", "Entries"));
    // The messages come in the order of the rows that cause them. Bad is reported for its return
    // value although it did run.
    EXPECT_EQ(
        capture.Texts(),
        (std::vector<std::string>{
            "Could not find method 'Missing' on UIKitTests.Probe",
            "UIKitTests.Probe.Bad returns a value; a callback method must return void",
            "Could not call UIKitTests.Probe/Two (Object of type 'System.String' cannot be converted to type "
            "'System.Int32'.): expects (System.Int32, System.String), was given (System.String, "
            "UIKitTests.Probe)",
            "A callback cannot be added: the callback list is missing",
        }));
}

TEST(UICallbackEntry, RunListRunsEveryEntryOnceWhileCallbacksChangeTheList)
{
    StartUIKitRuntime();
    LogCapture capture;
    // Each pass gives its entries' call counts as digits, in the order the entries are named.
    const FixtureCase kCases[] = {
        {"[A, B removes itself, C]: A, B, C", 111},
        {"count", 2},
        {"[A appends D, B]: A, B, D", 111},
        {"[A clears, B]: A, B", 10},
        {"[A one-shot that throws, B]: A, B", 11},
        {"A removed", 1},
        {"[X, A one-shot removing X, B]: X, A, B", 111},
        {"A removed too", 1},
        {"[A inserting Y at 0, B]: A, B, Y", 110},
        {"count", 3},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("CallbackCases", "Lists"));
    // A throwing one-shot is logged, yet it is removed and B still runs.
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"thrown by A"}));
}
