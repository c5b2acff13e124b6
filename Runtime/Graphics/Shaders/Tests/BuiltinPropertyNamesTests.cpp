/*
 * Checks the built-in property name tables, the name hash and the search by hash. The first two
 * tests build the tables themselves and then query them through one lookup function per table; the
 * other two go through FastPropertyName. The last one interns into the process-wide registry, so
 * it cleans up at its end.
 */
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
    BuildBuiltinParamNameTables();
    // Canonical names plus aliases, in table order: 118 + 16 makes 134 vector entries and 15 + 5
    // makes 20 matrix entries.
    const size_t counts[kBuiltinParamTableCount] = {118 + 16, 15 + 5, 14, 15, 1};
    for (int t = 0; t < kBuiltinParamTableCount; ++t)
    {
        const BuiltinParamNameTable table = GetBuiltinParamNameTable(static_cast<BuiltinParamTable>(t));
        ASSERT_EQ(table.count, counts[t]) << t;
        // Strictly less, so a name held twice fails just as one out of order does.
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
    EXPECT_TRUE(FindBuiltinInstanceMatrix("_glesNormalMatrix", &index));
    EXPECT_EQ(index, 14);
    // Reset so that the last check can show that failed lookups leave the output alone. The misses
    // are a texture name among the vectors, a vector name among the matrices, a texture name in
    // the wrong case and an empty name.
    index = -1;
    EXPECT_FALSE(LookupBuiltinPropertyNameKind1("white", &index));
    EXPECT_FALSE(LookupBuiltinPropertyNameKind2("_Time", &index));
    EXPECT_FALSE(LookupBuiltinPropertyNameKind3("White", &index));
    EXPECT_FALSE(LookupBuiltinPerDrawVectorName("", &index));
    EXPECT_EQ(index, -1);
    // Every canonical name looks up to its own index.
    using NameOf = const char* (*)(int32_t);
    // Must follow the order of the first four BuiltinParamTable values, because t is cast to one
    // below. The per-draw vector table takes no part.
    const NameOf nameOf[] = {&GetBuiltinVectorName, &GetBuiltinMatrixName, &GetBuiltinTextureName,
                             &GetBuiltinInstanceMatrixName};
    const int32_t tableCounts[] = {kBuiltinVectorCount, kBuiltinMatrixCount, kBuiltinTextureCount,
                                   kBuiltinInstanceMatrixCount};
    for (int t = 0; t < 4; ++t)
    {
        for (int32_t i = 0; i < tableCounts[t]; ++i)
            EXPECT_EQ(FindBuiltinParamName(GetBuiltinParamNameTable(static_cast<BuiltinParamTable>(t)),
                                           nameOf[t](i)),
                      i);
        // The index one past the last must give null.
        EXPECT_EQ(nameOf[t](tableCounts[t]), nullptr);
    }
}

TEST(BuiltinPropertyNames, AliasesAndCanonicalNamesFindTheirTablesIndex)
{
    BuildBuiltinParamNameTables();
    using Find = bool (*)(const char*, int32_t*);
    struct Case
    {
        // The lookups share one signature, so each row can carry the function of the table it
        // asks.
        Find find;
        const char* name;
        int32_t index;
    };
    // Several spellings may share an index: three of these names all lead to matrix 5.
    const Case cases[] = {
        {&LookupBuiltinPropertyNameKind2, "vexel_World2Shadow0", 5},
        {&LookupBuiltinPropertyNameKind2, "_World2Shadow", 5},
        {&LookupBuiltinPropertyNameKind2, "vexel_World2Shadow", 5},
        {&LookupBuiltinPropertyNameKind1, "glstate_light2_spotDirection", 18},
        {&LookupBuiltinPropertyNameKind1, "glstate_light3_attenuation", 27},
        {&LookupBuiltinPropertyNameKind1, "glstate_light0_diffuse", 0},
        {&LookupBuiltinPropertyNameKind1, "_glesFogParams", 117},
        {&LookupBuiltinPropertyNameKind3, "vexel_RandomRotation16", 13},
        {&FindBuiltinInstanceMatrix, "_glesNormalMatrix", 14},
        {&FindBuiltinInstanceMatrix, "glstate_matrix_mvp", 0},
        {&LookupBuiltinPerDrawVectorName, "vexel_Scale", 0},
    };
    for (const Case& c : cases)
    {
        // Set anew for each row, so a lookup that returns true without writing its output fails
        // the second check.
        int32_t index = -1;
        EXPECT_TRUE(c.find(c.name, &index)) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
    }
    for (const Find find :
         {&LookupBuiltinPropertyNameKind1, &LookupBuiltinPropertyNameKind2, &LookupBuiltinPropertyNameKind3,
          &FindBuiltinInstanceMatrix, &LookupBuiltinPerDrawVectorName})
    {
        int32_t index = -1;
        EXPECT_FALSE(find("_NoSuchBuiltin", &index));
        EXPECT_EQ(index, -1);
    }
}

// zlib's crc32 is the independent reference; masking with 0x0FFFFFFF drops the top four bits of
// its 32-bit result.
TEST(FastPropertyName, NameHashIsTheLow28BitsOfTheCRC32)
{
    EXPECT_EQ(FastPropertyName::ComputeNameHash("_MainTex"), 0x0D6A83C9u);
    EXPECT_EQ(FastPropertyName::ComputeNameHash("_Color"), 0x0DAF8B71u);
    // The empty name and bytes above 0x7F are the edge cases: a hash that sign-extended its chars
    // could go wrong on the latter.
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
    // An assertion, because without a real collision the checks below would prove nothing.
    ASSERT_EQ(FastPropertyName::ComputeNameHash("_Prop4420602"), hash);
    FastPropertyName later, earlier;
    // The name that sorts later is interned first, so a rule by which the last interned name wins
    // would fail here.
    later.Init("_Prop4420602");
    earlier.Init("_Prop3985819");
    EXPECT_EQ(FastPropertyName::FindIDByNameHash(hash), later.index);
    EXPECT_EQ(FastPropertyName::FindIDByNameHash(FastPropertyName::ComputeNameHash("never interned")), -1);
    FastPropertyName::CleanupNameMap();
}
} // namespace
