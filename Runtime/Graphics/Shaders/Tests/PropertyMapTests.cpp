/*
 * Fills a PropertyMap with 301 mixed keys, then checks that each is found, that values stayed
 * where they were first placed, that iteration runs in signed key order and that a copy is
 * independent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/Shaders/Internal/PropertyMap.h"

namespace
{
FastPropertyName ID(int32_t index)
{
    FastPropertyName name;
    name.index = index;
    return name;
}

TEST(PropertyMap, FindsEveryKeyThroughGrowthAtStableAddressesInSignedOrder)
{
    // Ordinary IDs, tagged built-in IDs (negative and above 0x40000000) and -1, interleaved.
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < 300; ++i)
        keys.push_back(i % 3 == 0 ? i : i % 3 == 1 ? static_cast<int32_t>(0x80000000u | i) : 0x40000000 | i);
    keys.push_back(-1);

    PropertyMap<int32_t> map;
    EXPECT_EQ(map.Find(ID(0)), nullptr);
    std::vector<const int32_t*> addresses;
    for (int32_t key : keys)
    {
        const auto [value, inserted] = map.TryEmplace(ID(key), key);
        EXPECT_TRUE(inserted);
        addresses.push_back(value);
    }
    // A second insert under a known key must not overwrite: the loop below still expects keys[5]
    // there.
    EXPECT_FALSE(map.TryEmplace(ID(keys[5]), 0).second);
    map[ID(keys[7])] = 70;
    EXPECT_EQ(map.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
    {
        EXPECT_EQ(map.Find(ID(keys[i])), addresses[i]) << keys[i];
        EXPECT_EQ(*map.Find(ID(keys[i])), i == 7 ? 70 : keys[i]);
    }
    // 1 and 0x40000000 share their low bits with the stored 0x80000001 and 0, so a lookup that
    // dropped the tag bits would find them.
    for (int32_t absent : {1, 301, 0x40000000, static_cast<int32_t>(0xC0000000u)})
        EXPECT_FALSE(map.Contains(ID(absent))) << absent;

    // The lowest key is 0x80000001, so even the first strict comparison holds.
    int32_t previous = INT32_MIN;
    for (const auto& [name, value] : map)
    {
        EXPECT_LT(previous, name.index);
        previous = name.index;
    }

    // A copy finds its own values.
    PropertyMap<int32_t> copy(map);
    *copy.Find(ID(keys[3])) = -5;
    EXPECT_NE(copy.Find(ID(keys[3])), map.Find(ID(keys[3])));
    EXPECT_EQ(*map.Find(ID(keys[3])), keys[3]);
    EXPECT_EQ(copy.size(), map.size());
}
} // namespace
