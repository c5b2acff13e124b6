#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Utilities/UTF16String.h"
#include "Runtime/Core/Utilities/UTF8.h"

namespace
{
struct FromUTF8Case
{
    const char* text;
    bool hasText;
    int32_t length;
    bool owns;
};

TEST(UTF16String, FromUTF8)
{
    const FromUTF8Case cases[] = {
        {"", false, 0, false},
        {"\xc3\xa9", true, 1, true},          // two bytes, one unit
        {"a\xf0\x9f\x98\x80", true, 3, true}, // a surrogate pair
        {"\xff\xfe", true, 0, true},          // ill-formed: the buffer stays, no units
    };
    for (const FromUTF8Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const UTF16String text(c.text);
        EXPECT_EQ(text.data() != nullptr, c.hasText);
        EXPECT_EQ(text.length(), c.length);
        EXPECT_EQ(text.owns(), c.owns);
    }
    const UTF16String accented("\xc3\xa9");
    EXPECT_EQ(accented.data()[0], 0xE9);
    EXPECT_EQ(UTF16ToUTF8String(accented.data(), accented.length()), "\xc3\xa9");
}

TEST(UTF16String, CopiesOwnTheirUnitsAndBorrowedUnitsAreLeftAlone)
{
    std::vector<uint16_t> managed = {'a', 'b', 'c'};
    {
        UTF16String borrowed("xyz");
        borrowed.Borrow(managed.data(), 3);
        EXPECT_FALSE(borrowed.owns());
        EXPECT_EQ(borrowed.data(), managed.data());

        UTF16String copy(borrowed);
        EXPECT_TRUE(copy.owns());
        EXPECT_NE(copy.data(), managed.data());
        EXPECT_TRUE(copy == borrowed);

        UTF16String assigned("longer text");
        assigned = copy;
        EXPECT_EQ(assigned.length(), 3);
        EXPECT_TRUE(assigned == UTF16String("abc"));
        EXPECT_FALSE(assigned == UTF16String("abd"));

        UTF16String empty;
        empty = UTF16String("");
        EXPECT_EQ(empty.data(), nullptr);
        EXPECT_FALSE(empty.owns());

        UTF16String none("q");
        none.Borrow(nullptr, 4);
        EXPECT_EQ(none.data(), nullptr);
        EXPECT_EQ(none.length(), 0);
    }
    EXPECT_EQ(managed, (std::vector<uint16_t>{'a', 'b', 'c'}));
}
} // namespace
