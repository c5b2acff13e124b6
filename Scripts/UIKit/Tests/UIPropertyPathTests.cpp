// UIPropertyPath and UIValueLink: conversions into members, read-only and missing members,
// the two-way rule, destroyed targets, renamed members and a link that syncs once at start.

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

TEST(UIPropertyPath, ConvertsWritesAndLinksMembersAsTheTableSays)
{
    StartUIKitRuntime();
    LogCapture capture;
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A refused conversion
    // returns 0 and leaves the member as it was, which is why i still reads 42 after "4x2". When
    // both ends of a two-way link have changed, the source wins.
    const FixtureCase kCases[] = {
        {"\"42\" into i", 1},
        {"i", 42},
        {"\"4x2\" into i", 0},
        {"i unchanged", 42},
        {"2.5 into i", 1},
        {"i rounds to even", 2},
        {"3.5 into i", 1},
        {"i", 4},
        {"7 into the float f: no int-to-float rule", 0},
        {"7 into s", 1},
        {"s is \"7\"", 1},
        {"null into s", 1},
        {"into the read-only ro", 0},
        {"ro unchanged", 9},
        {"its member type", 1},
        {"into a missing member", 0},
        {"a missing member reads null", 1},
        {"ToString", 1},
        {"equal paths, one hash code", 1},
        {"CanConvert(float, string)", 1},
        {"CanConvert(string, int): needs a value", 0},
        {"GetValue of i", 8},
        {"after renaming to i2", 20},
        {"BothWays of s and i: i unchanged", 1},
        {"BothWays of i and i2: the source copied", 3},
        {"a changed destination goes to the source", 8},
        {"both changed: the source wins", 11},
        {"a destroyed target: valid", 0},
        {"equals null", 1},
        {"ToString null", 1},
        {"Sync does nothing", 30},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("PropertyPathCases", "Paths"));
    // Two refused conversions log, the text "4x2" and the int into a float. The exact list also
    // shows that refused writes to the read-only and the missing member stay silent.
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Cannot convert System.String to System.Int32",
                                                         "Cannot convert System.Int32 to System.Single"}));

    // The three steps depend on their order: the fixture sets up the link and keeps it between
    // calls, the stepped frame lets its start run, and AfterStart then reads the outcome.
    CallKitFixture("PropertyPathCases", "StartOnce");
    StepFrame(0.1);
    const FixtureCase kStartCases[] = {
        {"OnStart synced", 6},
        {"and disabled the link", 0},
        {"no sync after", 6},
    };
    ExpectFixtureCases(kStartCases, CallKitFixtureArray("PropertyPathCases", "AfterStart"));
}
