#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Utilities/vector_set.h"

namespace
{
TEST(VectorSet, InsertKeepsTheValuesSortedAndAnswersWhereTheValueIs)
{
    vector_set<int> set;
    struct Case
    {
        int value;
        ptrdiff_t position;
        bool inserted;
    };
    const Case cases[] = {{5, 0, true},  {2, 0, true}, {9, 2, true},
                          {5, 1, false}, {7, 2, true}, {9, 3, false}};
    for (const Case& c : cases)
    {
        const auto [position, inserted] = set.insert(c.value);
        EXPECT_EQ(position - set.begin(), c.position) << c.value;
        EXPECT_EQ(inserted, c.inserted) << c.value;
        EXPECT_EQ(*position, c.value);
    }
    EXPECT_EQ(std::vector<int>(set.begin(), set.end()), (std::vector<int>{2, 5, 7, 9}));
    EXPECT_EQ(set.find(7) - set.begin(), 2);
    EXPECT_EQ(set.find(6), set.end());
}

TEST(VectorSet, EraseRemovesOnlyAHeldValueAndKeepsTheOrder)
{
    vector_set<int> set;
    for (int value : {4, 1, 8, 6})
        set.insert(value);
    EXPECT_FALSE(set.erase(5));
    EXPECT_TRUE(set.erase(4));
    EXPECT_FALSE(set.erase(4));
    EXPECT_EQ(std::vector<int>(set.begin(), set.end()), (std::vector<int>{1, 6, 8}));
    set.clear();
    EXPECT_TRUE(set.empty());
}
} // namespace
