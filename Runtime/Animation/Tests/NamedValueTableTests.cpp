/*
 * Recomputes the hash of each name in the named value table to compare it with the stored ID, and
 * checks DampFloat against results worked out by hand.
 */
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "Runtime/Animation/kinetra/NamedValueTable.h"
#include "Runtime/Serialize/CRC32.h"

namespace
{
uint32_t Hash(const char* name)
{
    return FinishCRC32(ComputeCRC32(kCRC32Start, name, std::strlen(name)));
}
} // namespace

TEST(NamedValueTable, EveryEntryIsTheHashOfItsName)
{
    const NamedValue* table = GetNamedValueTable();
    std::set<uint32_t> ids;
    for (int32_t i = 0; i < kNamedValueCount; ++i)
    {
        EXPECT_EQ(Hash(table[i].name), table[i].m_ID) << table[i].name;
        ids.insert(table[i].m_ID);
    }
    // A set as large as the table means that no two entries share an ID.
    EXPECT_EQ(size_t(kNamedValueCount), ids.size());
    EXPECT_STREQ("T", table[0].name);
    EXPECT_STREQ("DynamicCurve", table[102].name);
    EXPECT_STREQ("GravityWeight", table[kNamedValueGravityWeight].name);
    EXPECT_EQ(0x7D7FBE84u, GetNamedValueID(43));
    EXPECT_STREQ("LeftFoot.WeightT", table[67].name);
    EXPECT_EQ(Hash("LeftFoot.WeightT"), GetNamedValueID(67));
    EXPECT_NE(Hash("LeftFootWeightT"), GetNamedValueID(67));
}

TEST(NamedValueTable, DampingIgnoresTheSignOfTheStep)
{
    FloatDamp forward{0.1f, 1.0f};
    FloatDamp backward{0.1f, 1.0f};
    DampFloat(forward, 3.0f, 0.02f);
    DampFloat(backward, 3.0f, -0.02f);
    EXPECT_EQ(forward.m_Value, backward.m_Value);
    // The step covers 0.02 / (0.1 + 0.02) of the remaining distance 2, so the value goes from 1 to
    // about 1.333.
    EXPECT_FLOAT_EQ(1.0f + 0.02f * 2.0f / 0.12f, forward.m_Value);
    // Without damping time the fraction is 1, so one step reaches the target.
    FloatDamp jump{0.0f, 1.0f};
    DampFloat(jump, 3.0f, 0.02f);
    EXPECT_EQ(3.0f, jump.m_Value);
}
