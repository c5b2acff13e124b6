#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>

#include "Runtime/Graphics/Shaders/BuiltinPropertyNames.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"

namespace
{
TEST(BuiltinPropertyNames, TablesHoldTheirNamesAndAliasesSortedByName)
{
    BuildBuiltinPropertyNameTables();
    const size_t counts[kBuiltinParamTableCount] = {118 + 16, 15 + 5, 14, 15, 1};
    for (int t = 0; t < kBuiltinParamTableCount; ++t)
    {
        const BuiltinParamNameTable table = GetBuiltinParamNameTable(static_cast<BuiltinParamTable>(t));
        ASSERT_EQ(table.count, counts[t]) << t;
        for (size_t i = 1; i < table.count; ++i)
            EXPECT_LT(std::strcmp(table.entries[i - 1].name, table.entries[i].name), 0)
                << table.entries[i].name;
    }

    int32_t index = -1;
    EXPECT_TRUE(LookupBuiltinPropertyNameKind1("glstate_light3_attenuation", &index));
    EXPECT_EQ(index, 27);
    EXPECT_TRUE(LookupBuiltinPropertyNameKind1("vexel_RandomRotation16_TexelSize", &index));
    EXPECT_EQ(index, 100);
    EXPECT_TRUE(LookupBuiltinPropertyNameKind2("vexel_World2Shadow3", &index));
    EXPECT_EQ(index, 8);
    EXPECT_TRUE(LookupBuiltinPropertyNameKind3("_DitherMaskLOD", &index));
    EXPECT_EQ(index, 12);
    EXPECT_TRUE(LookupBuiltinPerDrawVectorName("vexel_Scale", &index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(FindBuiltinParamName(GetBuiltinParamNameTable(kBuiltinPerDrawMatrixTable), "_glesNormalMatrix"),
              14);
    index = -1;
    EXPECT_FALSE(LookupBuiltinPropertyNameKind1("white", &index));
    EXPECT_FALSE(LookupBuiltinPropertyNameKind2("_Time", &index));
    EXPECT_FALSE(LookupBuiltinPropertyNameKind3("White", &index));
    EXPECT_FALSE(LookupBuiltinPerDrawVectorName("", &index));
    EXPECT_EQ(index, -1);
    // Every canonical name looks up to its own index.
    for (int kind = 1; kind <= 3; ++kind)
        for (int32_t i = 0; GetBuiltinParamCanonicalName(kind, i) != nullptr; ++i)
            EXPECT_EQ(FindBuiltinParamName(GetBuiltinParamNameTable(static_cast<BuiltinParamTable>(kind - 1)),
                                           GetBuiltinParamCanonicalName(kind, i)),
                      i);
}

TEST(FastPropertyName, NameHashIsTheLow28BitsOfTheCRC32)
{
    EXPECT_EQ(FastPropertyName::ComputeNameHash("_MainTex"), 0x0D6A83C9u);
    EXPECT_EQ(FastPropertyName::ComputeNameHash("_Color"), 0x0DAF8B71u);
    for (const char* name : {"", "a", "_glesFrontMaterial.shininess", "\xff\x80 high bytes"})
    {
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(name), static_cast<uInt>(std::strlen(name)));
        EXPECT_EQ(FastPropertyName::ComputeNameHash(name), static_cast<uint32_t>(crc) & 0x0FFFFFFFu) << name;
    }
}

TEST(FastPropertyName, FindIDByNameHashKeepsTheLaterNameOfAnEqualHashPair)
{
    // Two names of one 28-bit hash, interned against their name order.
    const uint32_t hash = FastPropertyName::ComputeNameHash("_Prop3985819");
    ASSERT_EQ(FastPropertyName::ComputeNameHash("_Prop4420602"), hash);
    FastPropertyName later, earlier;
    later.Init("_Prop4420602");
    earlier.Init("_Prop3985819");
    EXPECT_EQ(FastPropertyName::FindIDByNameHash(hash), later.index);
    EXPECT_EQ(FastPropertyName::FindIDByNameHash(FastPropertyName::ComputeNameHash("never interned")), -1);
    FastPropertyName::CleanupNameMap();
}
} // namespace
