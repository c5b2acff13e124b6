// The serialization surrogates of generic lists and dictionaries through the class library's
// binary formatter: what a list's record holds, what reads back, and the records the formatter
// never writes (an empty list's, a short one's, one without an enumerable element member).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
using Texts = std::vector<std::string>;
} // namespace

TEST(SerializationSurrogates, AListIsItsCountItsElementArrayAndZero)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("SerializationCases", "Lists")),
              (Texts{
                  "_size=Int32:3 _items=Int32[]:4,5,6 _version=Int32:0",
                  "List`1:4,5,6",
                  "0",
                  // A list inside another object.
                  "a,b",
                  "List`1:",
                  // Only the stored count of elements is read.
                  "List`1:8,9",
                  "InvalidOperationException",
                  "InvalidCastException",
                  "InvalidCastException",
              }));
}

TEST(SerializationSurrogates, ADictionaryReadsBackWithItsComparerAndWithoutPairsWhenItHadNone)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("SerializationCases", "Dictionaries")),
              (Texts{"one=1,Two=2 ignores case True", "3  ignores case True", "three"}));
}

TEST(SerializationSurrogates, TheSelectorAnswersOnlyGenericListsAndDictionaries)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(
        FixtureTexts(CallCoreBindingFixture("SerializationCases", "Selector")),
        (Texts{"ListSerializationSurrogate True", "True", "DictionarySerializationSurrogate`2 True",
               "null null", "null null", "null null", "NotImplementedException", "NotImplementedException"}));
}
