/*
 * Checks how shaders are found by name: the mapper's matching rules, which of several
 * registrations wins, the stored bytes of the name map, and the dependency list that
 * FindNamedShader fills or searches. Tests register names through Make or directly in the map,
 * then look them up. The two storage tests write or read the bytes by hand.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Graphics/Shaders/Assets/Tests/ShaderAssetTestSupport.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
constexpr const char kDiffuse[] = "Shader \"Diffuse\" { SubShader { Pass { } } }";
} // namespace

using ShaderNameMap = ShaderAssetTest;

// A leading space is skipped, while a trailing space or another case does not match.
// "Lightmapped/Glossy" is a former name, and its look-up ends at the registered "Legacy
// Shaders/Lightmapped/Specular".
TEST_F(ShaderNameMap, NamesAreExactAndFormerBuiltinNamesReachTheirCurrentOnes)
{
    Shader* diffuse = Make(kDiffuse, "Diffuse");
    Shader* specular = Make("Shader \"Legacy Shaders/Lightmapped/Specular\" { SubShader { Pass { } } }",
                            "Legacy Shaders/Lightmapped/Specular");
    const struct
    {
        const char* name;
        Shader* expected;
    } cases[] = {
        {"Diffuse", diffuse},
        {" Diffuse", diffuse},
        {"diffuse", nullptr},
        {"Diffuse ", nullptr},
        {"Lightmapped/Glossy", specular},
        {"Lightmapped/Specular", specular},
        {"Lightmapped/Diffuse", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_Mapper->FindShader(c.name), c.expected) << c.name;
    EXPECT_STREQ(LookupCurrentBuiltinShaderName("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass"),
                 "Nature/Terrain/Diffuse");
    // Null for a name that is not a former one.
    EXPECT_EQ(LookupCurrentBuiltinShaderName("VertexLit"), nullptr);
}

TEST_F(ShaderNameMap, TheLaterLiveOrdinaryRegistrationWins)
{
    Shader* made[] = {Make(kDiffuse, "Diffuse"), Make(kDiffuse, "Diffuse")};
    // Run-time instance IDs count down: order them.
    const bool ascending = made[0]->GetInstanceID() < made[1]->GetInstanceID();
    Shader* first = ascending ? made[0] : made[1];
    Shader* second = ascending ? made[1] : made[0];
    EXPECT_EQ(m_Mapper->FindShader("Diffuse"), second);
    // Flags of 13 take a shader out of the first choice. When both have them, the one with the
    // lower ID is returned, so the name still resolves.
    second->SetHideFlags(13);
    EXPECT_EQ(m_Mapper->FindShader("Diffuse"), first);
    first->SetHideFlags(13);
    EXPECT_EQ(m_Mapper->FindShader("Diffuse"), first);
    // A dead registration is skipped.
    m_Mapper->GetShaders().Add(987654321, "Diffuse");
    first->SetHideFlags(0);
    second->SetHideFlags(0);
    EXPECT_EQ(m_Mapper->FindShader("Diffuse"), second);
}

// Added as 7 and then 3, but stored by ID. With the padding the bytes are 4 for the count, 20 for
// Diffuse and 16 for Ab.
TEST_F(ShaderNameMap, StoredFormIsCountThenReferenceAndPaddedNamePerEntry)
{
    m_Mapper->GetShaders().Add(7, "Ab");
    m_Mapper->GetShaders().Add(3, "Diffuse");
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(*m_Mapper, bytes, 0);
    // Entries in instance-ID order; names padded to 4 bytes.
    std::vector<uint8_t> layout;
    // Appends the value's bytes as they lie in memory. A reference is two such values, the ID and
    // a 0.
    auto put = [&](int32_t value)
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
        layout.insert(layout.end(), p, p + 4);
    };
    auto putName = [&](const char* name)
    {
        put(static_cast<int32_t>(std::strlen(name)));
        layout.insert(layout.end(), name, name + std::strlen(name));
        // Two zeros follow "Ab" and one follows "Diffuse".
        while (layout.size() % 4 != 0)
            layout.push_back(0);
    };
    put(2);
    put(3);
    put(0);
    putName("Diffuse");
    put(7);
    put(0);
    putName("Ab");
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), layout);
}

TEST_F(ShaderNameMap, ReadingTwoEntriesForOneShaderKeepsTheFirst)
{
    Shader* shader = Make(kDiffuse);
    std::vector<uint8_t> data;
    auto put = [&](int32_t value)
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
        data.insert(data.end(), p, p + 4);
    };
    // Two entries with the same shader reference. The names have four letters each, so no padding
    // is needed.
    put(2);
    for (const char* name : {"Firs", "Last"})
    {
        put(shader->GetInstanceID());
        put(0);
        put(4);
        data.insert(data.end(), name, name + 4);
    }
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data.begin(), data.end());
    ReadObjectFromMemory(*m_Mapper, bytes, 0);
    ASSERT_EQ(m_Mapper->GetShaders().GetObjectToName().size(), 1u);
    EXPECT_EQ(m_Mapper->GetShaders().GetObjectToName()[0].second, "Firs");
    EXPECT_EQ(m_Mapper->FindShader("Firs"), shader);
    EXPECT_EQ(m_Mapper->FindShader("Last"), nullptr);
}

// Two spellings of one look-up add one entry.
TEST_F(ShaderNameMap, FindNamedShaderRecordsUnbakedLookupsOnceAndBakedOnesSearchOnlyTheList)
{
    Shader* diffuse = Make(kDiffuse, "Diffuse");
    Shader::Dependencies dependencies(kMemShader);
    EXPECT_EQ(ShaderKit::FindNamedShader("Diffuse", dependencies, false), diffuse);
    EXPECT_EQ(ShaderKit::FindNamedShader(" Diffuse", dependencies, false), diffuse);
    ASSERT_EQ(dependencies.size(), 1u);
    EXPECT_EQ(dependencies[0].GetInstanceID(), diffuse->GetInstanceID());

    // The mapper knows Diffuse, but a baked look-up with an empty list does not ask it.
    Shader::Dependencies empty(kMemShader);
    EXPECT_EQ(ShaderKit::FindNamedShader("Diffuse", empty, true), nullptr);
    // Baked: by the parsed name, or the current name of a former one.
    EXPECT_EQ(ShaderKit::FindNamedShader(" Diffuse", dependencies, true), diffuse);
    EXPECT_EQ(ShaderKit::FindNamedShader("Other", dependencies, true), nullptr);
    // A baked look-up adds nothing to the list.
    EXPECT_EQ(dependencies.size(), 1u);
}
