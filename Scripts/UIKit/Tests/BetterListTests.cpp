// BetterList: growth, insertion and removal at the edges, spare slots, trimming, stable
// sorting and enumeration over a list that changes.

#include <gtest/gtest.h>

#include "Scripts/UIKit/Tests/UIKitTesting.h"

namespace
{
// In the order of BetterListCases.Results().
const FixtureCase kBetterListCases[] = {
    {"new: items is null", 1},
    {"1 Add: capacity", 32},
    {"33 Adds: capacity", 64},
    {"65 Adds: capacity", 128},
    {"[a,b,c] Insert(3, x): count", 4},
    {"Insert(3, x): items[3] is x", 1},
    {"Insert(-1, y): items[4] is y", 1},
    {"Insert(99, z): items[5] is z", 1},
    {"Insert(1, w) into a full list: capacity", 64},
    {"Insert(1, w) into a full list: items[1] is w, items[2] was items[1]", 1},
    {"RemoveAt(3) of [a,b,c]: count", 3},
    {"RemoveAt(-1) of [a,b,c]: count", 3},
    {"RemoveAt(0) of [a,b,c]: count", 2},
    {"RemoveAt(0): [b,c]", 1},
    {"RemoveAt(0): items[2] is null", 1},
    {"Clear: count", 0},
    {"Clear: items[0] kept", 1},
    {"Pop on empty: null", 1},
    {"Pop on empty: count", 0},
    {"Pop on [1,2]: 2", 2},
    {"Pop on [1,2]: items[1] is 0", 0},
    {"5 in 32, ToArray: length", 5},
    {"ToArray answers items itself", 1},
    {"Add after ToArray: capacity", 32},
    {"Trim of an empty list: items is null", 1},
    {"ToArray of an empty list: null", 1},
    {"Release: items is null", 1},
    {"3 in 32, GetItem(3): the spare slot", 7},
    {"GetItem(32) raises IndexOutOfRangeException", 1},
    {"GetItem(0) without storage raises IndexOutOfRangeException", 1},
    {"[a,b,a] Remove(a): true", 1},
    {"[a,b,a] Remove(a): [b,a]", 1},
    {"[a,b,a] Remove(a): items[2] is null", 1},
    {"[null,x] Remove(null): true", 1},
    {"[null,x] Contains(x)", 1},
    {"[null,x] IndexOf(x)", 1},
    {"[null,x] Contains(null)", 1},
    {"Contains(y) not stored", 0},
    {"IndexOf without storage", -1},
    {"Remove without storage", 0},
    {"Sort [3,1,2]", 123},
    {"Sort of equal keys keeps their order", 1},
    {"Sort of 0 elements: comparisons", 0},
    {"Sort of 1 element: comparisons", 0},
    {"enumeration yields [1,2,3]", 123},
    {"enumeration re-reads count: added while enumerating", 4},
    {"enumeration of a list without storage", 0},
    {"Reset raises NotSupportedException", 1},
    {"MoveNext after Dispose", 0},
    {"30 in 32, AddRange of 5: count", 35},
    {"AddRange of 5: capacity doubled", 64},
    {"AddRange of 5: the old and the new in order", 1},
    {"AddRange of 100 onto no storage: capacity", 128},
    {"AddRange of length 5 from 2: stops at the source's end", 37},
    {"AddRange of null, of 0 and of -1: nothing", 37},
};
} // namespace

// Capacity starts at 32 and doubles: 30 elements plus 5 need 35, so 64, and 100 onto no storage
// goes 32, 64, 128. ToArray trims storage to the count, so an Add after 5 elements returns to the
// minimum of 32 and not to 10. An Insert index outside the list, such as -1 or 99, appends.
// GetItem is bounded by the storage and not by the count: with 3 in 32, index 3 reads a spare slot
// and 32 raises.
TEST(BetterList, GrowsRemovesTrimsSortsAndEnumeratesAsTheTableSays)
{
    StartUIKitRuntime();
    // Each result is a single number, so a sequence is packed into digits: 123 stands for 1, 2, 3
    // in that order. The last counts build on each other: 30 + 5 = 35, then a length of 5 asked of
    // a source of 2 adds only 2, giving 37, which null, 0 and -1 leave unchanged.
    ExpectFixtureCases(kBetterListCases, CallKitFixtureArray("BetterListCases", "Results"));
}
