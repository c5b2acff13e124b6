/*
 * Takes the property-name registry through its whole life: queries before anything exists,
 * interning, reading names back, clean-up, interning again, and the engine-level start and
 * release. The top two bits of an ID tell its kind: 0x4 leads a vector, 0x8 a matrix, 0xC a
 * texture, and ordinary names take plain numbers from a running count. Each step builds on the one
 * before, so one more ordinary name shifts the numbers expected after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/Shaders/BuiltinPropertyNames.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/Internal/PropertyNameMap.h"
#include "Runtime/Graphics/Shaders/ShaderSystem.h"

namespace
{
// Needs an existing registry, since it dereferences the map.
std::vector<std::pair<std::string, int32_t>> Entries()
{
    std::vector<std::pair<std::string, int32_t>> entries;
    for (const auto& [name, id] : *GetPropertyNameMap())
        entries.emplace_back(name, id);
    return entries;
}

int32_t Intern(const char* name)
{
    FastPropertyName property;
    return property.Init(name);
}

// Sets the index directly, so GetName can be asked about IDs that no Init ever returned.
std::string NameOf(int32_t id)
{
    FastPropertyName property;
    property.index = id;
    return property.GetName();
}

// One test in its own process: the registry is process-wide, starts numbering at 0 and
// numbers on across clean-ups. Under the sanitizers a name text freed twice or never fails
// the run.
TEST(NameRegistry, InternsTagsBuiltinsNumbersOrdinaryNamesAndStartsAnewAfterCleanup)
{
    // Both queries must answer with nothing built yet: no ID for the hash, and an empty table.
    EXPECT_EQ(FastPropertyName::FindIDByNameHash(FastPropertyName::ComputeNameHash("_MainTex")), -1);
    EXPECT_EQ(GetBuiltinParamNameTable(kBuiltinVectorTable).count, 0u);

    struct Case
    {
        const char* name;
        // Unsigned to keep the kind bits readable in hex; as int32_t the matrix and texture IDs
        // are negative.
        uint32_t id;
        const char* canonical;
    };
    // The low bits are the index in the table of that kind: 0x40000075 is vector 117 and
    // 0xC000000D texture 13. "glstate_matrix_mvp" and "vexel_Scale" get ordinary numbers although
    // built-in tables list them, and "_maintex" shows that case matters.
    const Case cases[] = {
        {"white", 0xC0000000u, "white"},
        {"vexel_RandomRotation16", 0xC000000Du, "vexel_RandomRotation16"},
        {"_Time", 0x4000003Fu, "_Time"},
        {"white_TexelSize", 0x40000055u, "white_TexelSize"},
        {"vexel_FogColor", 0x4000004Cu, "vexel_FogColor"},
        {"_glesFogParams", 0x40000075u, "_glesFogParams"},
        {"glstate_light2_position", 0x4000000Au, "vexel_LightPosition2"},
        {"vexel_LightPosition2", 0x4000000Au, "vexel_LightPosition2"},
        {"vexel_World2Shadow", 0x80000005u, "_World2Shadow"},
        {"_LightMatrix0", 0x8000000Eu, "_LightMatrix0"},
        {"_MainTex", 0, "_MainTex"},
        {"glstate_matrix_mvp", 1, "glstate_matrix_mvp"},
        {"vexel_Scale", 2, "vexel_Scale"},
        {"_maintex", 3, "_maintex"},
        {"_MainTex", 0, "_MainTex"},
    };
    for (const Case& c : cases)
    {
        FastPropertyName property;
        EXPECT_EQ(static_cast<uint32_t>(property.Init(c.name)), c.id) << c.name;
        EXPECT_EQ(static_cast<uint32_t>(property.index), c.id) << c.name;
        EXPECT_STREQ(property.GetName(), c.canonical) << c.name;
    }
    // An alias and its canonical name are separate keys of one ID.
    EXPECT_EQ(Entries().size(), 14u);

    // Most of these lie just past an end: 4 follows the ordinary names 0 to 3, 0x76 is 118 for 118
    // vectors, 0x0F is 15 for 15 matrices and 0x0E is 14 for 14 textures.
    for (int32_t id : {-1, 4, 999, static_cast<int32_t>(0x40000076u), static_cast<int32_t>(0x8000000Fu),
                       static_cast<int32_t>(0xC000000Eu)})
        EXPECT_EQ(NameOf(id), "<noninit>") << id;

    EXPECT_EQ(FastPropertyName::FindIDByNameHash(FastPropertyName::ComputeNameHash("_MainTex")), 0);
    EXPECT_EQ(FastPropertyName::FindIDByNameHash(FastPropertyName::ComputeNameHash("_Color")), -1);

    FastPropertyName::CleanupNameMap();
    EXPECT_EQ(GetPropertyNameMap(), nullptr);
    EXPECT_EQ(GetBuiltinParamNameTable(kBuiltinVectorTable).count, 0u);
    EXPECT_EQ(FastPropertyName::FindIDByNameHash(FastPropertyName::ComputeNameHash("_MainTex")), -1);
    FastPropertyName::CleanupNameMap();
    EXPECT_EQ(GetPropertyNameMap(), nullptr);

    // The ordinary count goes on; the built-in tables are built anew.
    EXPECT_EQ(Intern("_MainTex"), 4);
    EXPECT_EQ(Intern("white"), static_cast<int32_t>(0xC0000000u));
    // Interning a single built-in name is enough to bring back the full table, 118 names and 16
    // aliases.
    EXPECT_EQ(GetBuiltinParamNameTable(kBuiltinVectorTable).count, 134u);
    EXPECT_EQ(Entries(), (std::vector<std::pair<std::string, int32_t>>{
                             {"_MainTex", 4}, {"white", static_cast<int32_t>(0xC0000000u)}}));

    // Engine start makes the global sheet and the default environments once; shutdown frees
    // them with the registry.
    CreateShaderPropertyGlobals();
    ShaderKit::PropertySheet* global = ShaderKit::GetGlobalPropertySheet();
    ASSERT_NE(global, nullptr);
    for (int32_t dimension = 0; dimension < kTexDimCount; ++dimension)
        EXPECT_EQ(ShaderKit::GetDefaultTexEnv(dimension).GetRequiredDimension(), dimension);
    CreateShaderPropertyGlobals();
    // The second start keeps the first sheet, and the single release below still frees it, so
    // starts are not counted.
    EXPECT_EQ(ShaderKit::GetGlobalPropertySheet(), global);
    ReleaseShaderPropertyGlobals();
    EXPECT_EQ(ShaderKit::GetGlobalPropertySheet(), nullptr);
    EXPECT_EQ(GetPropertyNameMap(), nullptr);
}
} // namespace
