// The native texture map's growth, erase, reuse and shrink rules, and its hash.

#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"

namespace
{
// Jenkins' integer hash written out in its multiplying form.
uint32_t ReferenceHash(uint32_t k)
{
    // Multiplying by 4097, 33 and 9 equals adding k shifted left by 12, 5 and 3 bits. Unsigned
    // arithmetic makes the wrap at 32 bits well defined.
    k = k * 4097u + 0x7ED55D16u;
    k = (k ^ 0xC761C23Cu) ^ (k >> 19);
    k = k * 33u + 0x165667B1u;
    k = (k + 0xD3A2646Cu) ^ (k << 9);
    k = k * 9u + 0xFD7046C5u;
    k = (k ^ 0xB55A4F09u) ^ (k >> 16);
    return k;
}
} // namespace

TEST(TextureIDHashMap, HashMatchesTheReferenceFormula)
{
    for (const int32_t key : {0, 1, 11, 0x7FFFFFFF})
        EXPECT_EQ(JenkinsHash()(key), ReferenceHash(static_cast<uint32_t>(key))) << key;
}

TEST(TextureIDHashMap, RegisteringTwiceKeepsOnePairWithTheSecondName)
{
    TextureIDHashMap map;
    EXPECT_EQ(map.Get(11), 0u);
    map.Register(11, 100);
    // The second registration overwrites the name in the existing bucket, so the element count
    // stays at 1.
    map.Register(11, 200);
    EXPECT_EQ(map.Get(11), 200u);
    EXPECT_EQ(map.GetElementCount(), 1u);
}

TEST(TextureIDHashMap, SeventeenthPairGrowsThirtyTwoBucketsToSixtyFour)
{
    TextureIDHashMap map;
    // Sixteen pairs are exactly half of 32 buckets, which the enlarge threshold still admits.
    for (int32_t id = 11; id < 11 + 16; ++id)
        map.Register(id, static_cast<uint32_t>(id) * 3);
    EXPECT_EQ(map.GetBucketCount(), 32u);
    map.Register(100, 7);
    EXPECT_EQ(map.GetBucketCount(), 64u);
    // Growth changes the bucket mask, so each old pair has to be found again at its new position.
    for (int32_t id = 11; id < 11 + 16; ++id)
        EXPECT_EQ(map.Get(id), static_cast<uint32_t>(id) * 3);
    EXPECT_EQ(map.Get(100), 7u);
}

TEST(TextureIDHashMap, ErasedKeyIsAbsentAndReRegisteringReusesItsBucket)
{
    TextureIDHashMap map;
    map.Register(11, 5);
    map.Register(12, 6);
    EXPECT_TRUE(map.Erase(11));
    EXPECT_FALSE(map.Erase(11));
    EXPECT_EQ(map.Get(11), 0u);
    // An erased pair leaves a deleted marker that still counts as an element until it is reused or
    // the table is rebuilt. That is why the element count below is 2, not 3.
    EXPECT_EQ(map.GetDeletedCount(), 1u);
    map.Register(11, 9);
    EXPECT_EQ(map.GetDeletedCount(), 0u);
    EXPECT_EQ(map.GetElementCount(), 2u);
    EXPECT_EQ(map.Get(11), 9u);
    EXPECT_EQ(map.Get(12), 6u);
}

TEST(TextureIDHashMap, OnlyDeletedPairsFindNothing)
{
    TextureIDHashMap map;
    for (int32_t id = 11; id < 20; ++id)
        map.Register(id, 1);
    for (int32_t id = 11; id < 20; ++id)
        map.Erase(id);
    // A search has to step over the nine deleted markers and stop at an empty bucket; treating a
    // marker as a match would return a pair here.
    for (int32_t id = 0; id < 40; ++id)
        EXPECT_EQ(map.Find(id), nullptr) << id;
}

TEST(TextureIDHashMap, InsertionAfterMassEraseShrinksTheTable)
{
    TextureIDHashMap map;
    // For 1000 pairs, 1024 buckets would allow only 512, so the table reaches 2048, which allows
    // 1024.
    for (int32_t id = 11; id < 1011; ++id)
        map.Register(id, static_cast<uint32_t>(id));
    EXPECT_EQ(map.GetBucketCount(), 2048u);
    for (int32_t id = 11; id < 1001; ++id)
        map.Erase(id);
    // Erase only marks buckets and requests a shrink check; the table is resized at the next
    // insertion of a new key.
    EXPECT_EQ(map.GetBucketCount(), 2048u);
    // 10 live pairs: halved while the size reached exceeds 65, so 2048 becomes 64.
    map.Register(5000, 1);
    EXPECT_EQ(map.GetBucketCount(), 64u);
    EXPECT_EQ(map.GetDeletedCount(), 0u);
    EXPECT_EQ(map.GetElementCount(), 11u);
    for (int32_t id = 1001; id < 1011; ++id)
        EXPECT_EQ(map.Get(id), static_cast<uint32_t>(id));
    EXPECT_EQ(map.Get(5000), 1u);
}

TEST(TextureIDHashMap, ReservedKeysAreRefusedWithAnError)
{
    TextureIDHashMap map;
    map.Register(11, 4);
    for (const int32_t key : {-1, -2})
    {
        // A capture per key keeps the two messages apart.
        LogCapture log;
        map.Register(key, 3);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{
                                   "Texture ID " + std::to_string(key) +
                                   " is reserved by the native texture map and cannot be registered"});
        EXPECT_EQ(map.Get(key), 0u);
    }
    EXPECT_EQ(map.GetElementCount(), 1u);
    EXPECT_EQ(map.Get(11), 4u);
}

TEST(TextureIDHashMap, DeviceSlotsGoThroughTheProcessMap)
{
    NullGfxDevice device;
    device.RegisterNativeTexture(7001, 42);
    EXPECT_EQ(device.GetNativeTextureID(7001), 42u);
    EXPECT_EQ(GetTextureIDHashMap().Get(7001), 42u);
    // Erasing through the map shows that the device reads the same table, and takes this ID out of
    // the state shared with other tests.
    EXPECT_TRUE(GetTextureIDHashMap().Erase(7001));
    EXPECT_EQ(device.GetNativeTextureID(7001), 0u);
}
