/*
 * Exercises materials made from small shader texts: setting values, colour conversion, keywords,
 * copies and instances, pass set-up, the stored form and the loss of a shader. A material holds
 * its values twice, in the saved maps that are serialized and in a live property sheet. Setters
 * write the live value, and the saved one too when the shader declares the name; BuildProperties
 * then rebuilds the live sheet from the saved maps. The fixture owns the materials passed to Keep
 * and deletes them before the base class and the built-in resource tables are torn down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Shaders/Assets/Internal/MaterialRefresh.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Testing/MaterialTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Tests/ShaderAssetTestSupport.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

namespace
{
// _Tint is declared as a Vector although tests set it with SetColor, which shows that the
// declaration decides about conversion. There is no Queue tag, so the shader's queue is 2000.
constexpr const char kColored[] = R"(Shader "Colored" {
Properties {
    _Color ("Color", Color) = (1, 1, 1, 1)
    _Tint ("Tint", Vector) = (0.5, 0.5, 0.5, 0.5)
    _Cutoff ("Cutoff", Float) = 0.25
    _MainTex ("Base", 2D) = "white" {}
}
SubShader { Tags { "RenderType"="Opaque" } Pass { } }
})";

class MaterialTest : public ShaderAssetTest
{
protected:
    // No error shader is registered: the default shader is null.
    void SetUp() override
    {
        ShaderAssetTest::SetUp();
        CreateBuiltinResourceTables();
    }
    void TearDown() override
    {
        // Materials go first, while the shaders they refer to and the resource tables still exist.
        for (Material* material : m_Materials)
            DeleteObject(material);
        // One test turns the player off. Restoring it here also covers a test that ended early on
        // a failed assertion.
        SetPlayerRunning(true);
        ShaderAssetTest::TearDown();
        DestroyBuiltinResourceTables();
    }
    // Hands the material to the fixture for deletion and returns it, so a creating call can be
    // wrapped in place. Copies and instances need this as well, and a material must be passed only
    // once or it would be deleted twice.
    Material* Keep(Material* material)
    {
        m_Materials.push_back(material);
        return material;
    }
    Material* MakeMaterial(const char* text = kColored)
    {
        return Keep(Material::CreateMaterial(Make(text), 0));
    }

    std::vector<Material*> m_Materials;
};

} // namespace

TEST(ColorSpace, GammaToLinearAndBack)
{
    const struct
    {
        // 0.04045 is where the curve's straight part ends: 0.04045 / 12.92 = 0.0031308. The value
        // 2.0 is above one and maps to 2 to the power 2.4, about 5.278, where the usual formula
        // with its 0.055 offset would give about 4.95.
        float gamma, linear, tolerance;
    } cases[] = {{0.5f, 0.214041f, 1e-5f},
                 {0.04045f, 0.0031308f, 1e-6f},
                 {0.2f, 0.0331048f, 1e-6f},
                 {2.0f, 5.27803f, 1e-4f}};
    for (const auto& c : cases)
    {
        EXPECT_NEAR(GammaToLinearSpace(c.gamma), c.linear, c.tolerance) << c.gamma;
        EXPECT_NEAR(LinearToGammaSpace(GammaToLinearSpace(c.gamma)), c.gamma, 1e-4f) << c.gamma;
    }
    // The straight part continues below zero, but the way back clamps to 0, so negative values do
    // not survive the round trip.
    EXPECT_FLOAT_EQ(GammaToLinearSpace(-1.0f), -1.0f / 12.92f);
    EXPECT_EQ(LinearToGammaSpace(GammaToLinearSpace(-1.0f)), 0.0f);
}

TEST_F(MaterialTest, LinearProjectsKeepGammaColoursSavedAndLinearOnesLive)
{
    Material* material = MakeMaterial();
    const FastPropertyName color = Name("_Color");
    const FastPropertyName tint = Name("_Tint");
    {
        LinearProject linear;
        material->SetColor(color, ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
        material->SetColor(tint, ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
        // The saved colour stays as set, 0.5 in gamma, and only the live one becomes linear. Alpha
        // is not converted in either.
        const ColorRGBAf saved = material->GetSavedProperties().m_Colors.at(color);
        EXPECT_EQ(saved.r, 0.5f);
        EXPECT_EQ(saved.a, 0.5f);
        const Vector4f* live = material->GetPropertySheet()->FindVector(color);
        ASSERT_NE(live, nullptr);
        EXPECT_NEAR(live->x, 0.214041f, 1e-5f);
        EXPECT_NEAR(live->z, 0.214041f, 1e-5f);
        EXPECT_EQ(live->w, 0.5f);
        // Reading converts the live value back, so callers get what they set.
        EXPECT_NEAR(material->GetColor(color).g, 0.5f, 1e-5f);
        // A vector that is not declared as a colour converts nothing.
        EXPECT_EQ(material->GetPropertySheet()->FindVector(tint)->x, 0.5f);
        // The rebuild converts the saved colour again.
        material->BuildProperties();
        // The result is 0.214 again because the rebuild starts from the saved 0.5. Converting the
        // live value a second time would give about 0.038.
        EXPECT_NEAR(material->GetPropertySheet()->FindVector(color)->x, 0.214041f, 1e-5f);
        // The colour space is that of the device: without linear rendering it is gamma.
        linear.Settings().m_ActiveColorSpace = 0;
        // The colour has to be set again, since conversion happens when a value is set and not
        // when the project changes.
        material->SetColor(color, ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
        EXPECT_EQ(material->GetPropertySheet()->FindVector(color)->x, 0.5f);
    }
    // Without player settings (colour space -1) nothing converts either.
    ASSERT_EQ(GetActiveColorSpace(), -1);
    // The scope of LinearProject has ended, which takes the player settings away again.
    material->SetColor(color, ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(material->GetPropertySheet()->FindVector(color)->x, 0.5f);
}

TEST_F(MaterialTest, SavedAndLiveValuesAndTheirDefaults)
{
    Material* material = MakeMaterial();
    const FastPropertyName undeclared = Name("_Undeclared");
    // A name the shader does not declare is kept in the live sheet only.
    material->SetFloat(undeclared, 3.0f);
    EXPECT_EQ(material->GetFloat(undeclared), 3.0f);
    EXPECT_EQ(material->GetSavedProperties().m_Floats.count(undeclared), 0u);
    material->BuildProperties();
    // The rebuild drops the undeclared value because nothing was saved for it, and an absent float
    // reads as 0.
    EXPECT_EQ(material->GetFloat(undeclared), 0.0f);
    // Declared values reach the saved map and survive the rebuild.
    material->SetFloat(Name("_Cutoff"), 0.75f);
    material->BuildProperties();
    EXPECT_EQ(material->GetFloat(Name("_Cutoff")), 0.75f);

    const struct
    {
        // Any negative custom queue means the shader's own, here 2000. Zero is a real queue and
        // must not be taken for unset.
        int32_t custom, expected;
    } queues[] = {{0, 0}, {-1, 2000}, {-5, 2000}, {3000, 3000}};
    for (const auto& c : queues)
    {
        material->SetCustomRenderQueue(c.custom);
        EXPECT_EQ(material->GetRenderQueue(), c.expected) << c.custom;
    }

    const float nine[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // An array of nine floats is no matrix: GetMatrix must return identity instead of reading
    // sixteen values from it.
    material->GetPropertySheet()->SetValueArray(Name("_Nine"), 9, nine);
    float matrix[16];
    material->GetMatrix(Name("_Nine"), matrix);
    EXPECT_EQ(std::memcmp(matrix, Matrix4x4f::identity.GetPtr(), sizeof(matrix)), 0);
    float sixteen[16];
    // Sixteen distinct values make a transposed or shifted copy show up in the byte comparison.
    for (int i = 0; i < 16; ++i)
        sixteen[i] = static_cast<float>(i);
    material->SetMatrix(Name("_M"), sixteen);
    material->GetMatrix(Name("_M"), matrix);
    EXPECT_EQ(std::memcmp(matrix, sixteen, sizeof(matrix)), 0);

    // Unknown textures report the neutral transform, scale 1 and offset 0.
    EXPECT_EQ(material->GetTextureScale(Name("_Unknown")), Vector2f(1.0f, 1.0f));
    EXPECT_EQ(material->GetTextureOffset(Name("_Unknown")), Vector2f(0.0f, 0.0f));
    material->SetTextureScale(Name("_MainTex"), Vector2f(2.0f, 3.0f));
    EXPECT_EQ(material->GetTextureScale(Name("_MainTex")), Vector2f(2.0f, 3.0f));
    // The scale has to reach the saved entry too, or the next rebuild would lose it.
    EXPECT_EQ(material->GetSavedProperties().m_TexEnvs.at(Name("_MainTex")).m_Scale, Vector2f(2.0f, 3.0f));
    EXPECT_EQ(material->GetColor(Name("_Absent")).a, 0.0f);
    // The texture companions are not saved as colours.
    EXPECT_EQ(material->GetSavedProperties().m_Colors.count(Name("_MainTex_ST")), 0u);
}

TEST_F(MaterialTest, KeywordsCopiesAndTags)
{
    Material* material = MakeMaterial();
    material->EnableKeyword("A");
    // Enabling twice keeps one entry, so a single disable later is enough to remove the keyword.
    material->EnableKeyword("A");
    ASSERT_EQ(material->GetShaderKeywords().size(), 1u);
    const ShaderKeyword a = GetOrCreateShaderKeyword("A");
    EXPECT_TRUE(material->GetKeywordSet().IsEnabled(a));
    material->DisableKeyword("Absent");
    EXPECT_EQ(material->GetShaderKeywords().size(), 1u);
    material->SetCustomRenderQueue(3100);

    Material* copy = Keep(Material::CreateMaterialCopy(*material, 0));
    // The copy takes the name but neither keywords nor custom queue: it starts with none and with
    // -1, although the source has A and 3100.
    EXPECT_TRUE(copy->GetShaderKeywords().empty());
    EXPECT_FALSE(copy->GetKeywordSet().IsEnabled(a));
    EXPECT_EQ(copy->GetCustomRenderQueue(), -1);
    EXPECT_STREQ(copy->GetName(), "Colored");

    EXPECT_EQ(material->GetTag("RenderType", false, "x"), "Opaque");
    // Without a shader there are no tags to search, so the caller's default comes back.
    Material* bare = Keep(Material::CreateMaterial(nullptr, 0));
    EXPECT_EQ(bare->GetTag("RenderType", false, "x"), "x");
    material->DisableKeyword("A");
    EXPECT_TRUE(material->GetShaderKeywords().empty());
    // The keyword list and the bit set are two records of the same state and have to change
    // together.
    EXPECT_FALSE(material->GetKeywordSet().IsEnabled(a));
}

TEST_F(MaterialTest, InstancesAreMadeOncePerRendererAndOwnTheirSheet)
{
    Material* shared = MakeMaterial();
    shared->SetName("M");
    // Only the instance ID of this object matters, as the owner recorded in the instance.
    Material* renderer = MakeMaterial(); // any object with an instance ID stands in for the renderer
    {
        LogCapture log;
        Material* first = Keep(Material::GetInstantiatedMaterial(shared, renderer, false));
        // The material already belongs to this renderer, so it is returned as it is. Otherwise
        // each access would create another instance.
        EXPECT_EQ(Material::GetInstantiatedMaterial(first, renderer, false), first);
        EXPECT_STREQ(first->GetName(), "M (Instance)");
        EXPECT_EQ(first->GetOwnerInstanceID(), renderer->GetInstanceID());
        EXPECT_NE(first->GetPropertySheet(), shared->GetPropertySheet());
        first->SetFloat(Name("_Cutoff"), 0.9f);
        // The instance has its own sheet, so the shared material still reads the shader's default
        // of 0.25.
        EXPECT_EQ(shared->GetFloat(Name("_Cutoff")), 0.25f);
        EXPECT_EQ(log.Messages().size(), 0u);
    }
    // Outside a running player an instance made through the material accessor is reported. The
    // third argument, when true, suppresses that message.
    SetPlayerRunning(false);
    {
        LogCapture log;
        Keep(Material::GetInstantiatedMaterial(shared, renderer, true));
        EXPECT_EQ(log.Messages().size(), 0u);
        // Passing the shared material again makes a further instance, since its owner is not the
        // renderer. Each result therefore goes to Keep.
        Keep(Material::GetInstantiatedMaterial(shared, renderer, false));
        EXPECT_EQ(
            log.Count("Instantiating material due to calling renderer.material during edit mode. This will "
                      "leak materials into the scene. You most likely want to use renderer.sharedMaterial "
                      "instead."),
            1);
    }
}

// Source and target are the same object. A copy that cleared the target first would lose the value
// and fall back to the default 0.25.
TEST_F(MaterialTest, CopyingPropertiesFromItselfKeepsTheValues)
{
    Material* material = MakeMaterial();
    material->SetFloat(Name("_Cutoff"), 0.5f);
    material->CopyPropertiesFromMaterial(*material);
    EXPECT_EQ(material->GetFloat(Name("_Cutoff")), 0.5f);
    EXPECT_TRUE(material->GetPropertiesChanged());
}

TEST_F(MaterialTest, SetPassRestoresTheGlobalKeywordsAndDropsTheCacheOnChange)
{
    Material* material = MakeMaterial();
    material->EnableKeyword("B");
    ShaderKeywordSet& global = GlobalShaderKeywordSet();
    // Taken by value: the reference above would follow any change and the comparison would always
    // hold.
    const ShaderKeywordSet saved = global;
    // The arguments are the pass and then the sub-shader. The material's keyword B must not remain
    // in the global set after the call.
    EXPECT_NE(material->SetPass(0, 0), nullptr);
    EXPECT_EQ(global, saved);
    // Out-of-range passes and sub-shaders set nothing up.
    EXPECT_EQ(material->SetPass(1, 0), nullptr);
    EXPECT_EQ(material->SetPass(0, 7), nullptr);
    EXPECT_EQ(material->SetPass(-1, 0), nullptr);

    // A sheet is cached by hand to see whether SetPass keeps it. SetFloat marks the properties as
    // changed, so the next SetPass drops the cached sheet and clears the mark.
    material->CachePassSheet(*material->GetPropertySheet());
    material->SetFloat(Name("_Cutoff"), 0.5f);
    material->SetPass(0, 0);
    EXPECT_EQ(material->GetCachedPassSheetCount(), 0u);
    EXPECT_FALSE(material->GetPropertiesChanged());
    material->CachePassSheet(*material->GetPropertySheet());
    material->SetPass(0, 0);
    // Nothing changed since the last SetPass, so this sheet stays cached.
    EXPECT_EQ(material->GetCachedPassSheetCount(), 1u);
    material->ClearCachedPassData();
}

TEST_F(MaterialTest, TheCamerasAndShadersReachMaterialsByInstanceID)
{
    Material* material = MakeMaterial();
    EXPECT_EQ(GetMaterialPassCount(material->GetInstanceID()), 1);
    // ID 0 refers to no object, so the helpers answer with 0 passes and false.
    EXPECT_EQ(GetMaterialPassCount(0), 0);
    EXPECT_TRUE(MaterialLacksPrePassSubShader(material->GetInstanceID()));
    EXPECT_FALSE(MaterialLacksPrePassSubShader(0));
    material->CachePassSheet(*material->GetPropertySheet());
    // Works on all loaded materials without being given one, so it has to find this material by
    // itself.
    ClearLoadedMaterialsPassData();
    EXPECT_EQ(material->GetCachedPassSheetCount(), 0u);
}

namespace
{
// Builds the stored form by hand: values of four bytes in the machine's byte order, appended in
// field order.
struct Bytes
{
    std::vector<uint8_t> data;
    void Int(int32_t value)
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
        data.insert(data.end(), p, p + 4);
    }
    void Float(float value)
    {
        int32_t bits;
        // Copies the bit pattern, so the float is stored exactly and not converted to an integer.
        std::memcpy(&bits, &value, 4);
        Int(bits);
    }
    // Writes the length, then the characters without a terminator, then zeros up to a multiple of
    // four. "B" takes 4 + 1 + 3 = 8 bytes. The padding counts from the start of the buffer, which
    // works because every other value is four bytes long.
    void String(const char* text)
    {
        Int(static_cast<int32_t>(std::strlen(text)));
        data.insert(data.end(), text, text + std::strlen(text));
        while (data.size() % 4 != 0)
            data.push_back(0);
    }
};
} // namespace

// The input holds its names out of order and with a duplicate, so reading, choosing and sorting
// are each visible in the result.
TEST_F(MaterialTest, StoredFormReadsFirstDuplicatesAndWritesInSignedIDOrder)
{
    Material* material = MakeMaterial();
    const int32_t shaderID = material->GetShaderReference().GetInstanceID();
    Bytes in;
    in.String("M");
    in.Int(shaderID);
    in.Int(0);
    in.Int(2);
    // B comes before A to show that keywords keep their stored order and are not sorted.
    in.String("B");
    in.String("A");
    in.Int(-1);
    in.Int(2); // m_TexEnvs
    // The reverse of the order expected on writing. Each entry is a null texture reference of two
    // integers, then the scale (1, 1) and the offset (0, 0).
    for (const char* name : {"_MainTex", "lightmap"})
    {
        in.String(name);
        in.Int(0);
        in.Int(0);
        in.Float(1.0f);
        in.Float(1.0f);
        in.Float(0.0f);
        in.Float(0.0f);
    }
    in.Int(3); // m_Floats
    // The name appears twice with different values. The first, 0.5, has to win over 0.7.
    in.String("_Cutoff");
    in.Float(0.5f);
    in.String("_Cutoff");
    in.Float(0.7f);
    in.String("vexel_FogDensity");
    in.Float(1.0f);
    in.Int(1); // m_Colors
    in.String("_Color");
    for (float c : {0.1f, 0.2f, 0.3f, 0.4f})
        in.Float(c);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(in.data.begin(), in.data.end());
    ReadObjectFromMemory(*material, bytes, 0);
    // Follows the read, because the values checked through GetFloat and GetColor below come from
    // the live sheet.
    material->PostLoad(0);
    EXPECT_STREQ(material->GetName(), "M");
    EXPECT_EQ(material->GetSavedProperties().m_Floats.at(Name("_Cutoff")), 0.5f);
    EXPECT_EQ(material->GetFloat(Name("_Cutoff")), 0.5f);
    EXPECT_EQ(material->GetColor(Name("_Color")).b, 0.3f);
    ASSERT_EQ(material->GetShaderKeywords().size(), 2u);
    EXPECT_EQ(material->GetShaderKeywords()[0], "B");

    // Written back in signed-ID order: built-in textures before ordinary names, ordinary
    // names before built-in vectors; the defaults the shader declares are saved too.
    ASSERT_LT(Name("lightmap").index, Name("_MainTex").index);
    // These two checks guard the order tested below: it depends on the signed name indices, in
    // which built-in textures are lowest and built-in vectors highest.
    ASSERT_LT(Name("_Cutoff").index, Name("vexel_FogDensity").index);
    dynamic_array<uint8_t> written(kMemTempAlloc);
    WriteObjectToMemory(*material, written, 0);
    const std::string text(written.begin(), written.end());
    EXPECT_LT(text.find("lightmap"), text.find("_MainTex"));
    EXPECT_LT(text.find("_Cutoff"), text.find("vexel_FogDensity"));
    // Name, shader, keywords and queue come back as they were read, strings padded to 4.
    const size_t headerSize = 40;
    // The header is name 8, shader reference 4 + 4, keyword count 4, two keywords 8 each and queue
    // 4, which adds up to 40 bytes.
    ASSERT_GE(written.size(), headerSize);
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + headerSize),
              std::vector<uint8_t>(in.data.begin(), in.data.begin() + headerSize));
    Material* again = MakeMaterial();
    ReadObjectFromMemory(*again, written, 0);
    dynamic_array<uint8_t> rewritten(kMemTempAlloc);
    WriteObjectToMemory(*again, rewritten, 0);
    // The second write is compared with the first and not with the input, because the first one
    // dropped the duplicate and added the shader's defaults. From then on reading and writing must
    // change nothing.
    EXPECT_EQ(std::vector<uint8_t>(rewritten.begin(), rewritten.end()),
              std::vector<uint8_t>(written.begin(), written.end()));
}

namespace
{
// Searches depth first and tests a node before its children, so the outermost match wins; null
// means none. The result points into the given tree and is valid only as long as that tree.
const TypeTreeNode* FindNodeOfType(const TypeTreeNode& node, const char* typeName)
{
    if (node.typeName == typeName)
        return &node;
    for (const TypeTreeNode& child : node.children)
        if (const TypeTreeNode* found = FindNodeOfType(child, typeName))
            return found;
    return nullptr;
}
} // namespace

TEST_F(MaterialTest, StoredFormNamesItsSheetTypes)
{
    TypeTreeNode tree;
    GenerateTypeTree(*MakeMaterial(), tree, 0);
    const TypeTreeNode* sheet = FindNodeOfType(tree, "VexelPropertySheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->fieldName, "m_SavedProperties");
    // The type names, field names and version describe the stored form, so changing one in the
    // code has to be a deliberate change of the format.
    EXPECT_EQ(sheet->version, 2);
    EXPECT_NE(FindNodeOfType(*sheet, "VexelTexEnv"), nullptr);
    const TypeTreeNode* name = FindNodeOfType(*sheet, "FastPropertyName");
    ASSERT_NE(name, nullptr);
    // A property name is stored as a node of its own with a single child that holds the text.
    ASSERT_EQ(name->children.size(), 1u);
    EXPECT_EQ(name->children.front().fieldName, "name");
}

namespace
{
class RecordingFunctor : public GenerateIDFunctor
{
public:
    // Returns each ID unchanged, so recording the references does not alter the material.
    int32_t RemapID(int32_t instanceID, TransferMetaFlags) override
    {
        seen.push_back(instanceID);
        return instanceID;
    }
    std::vector<int32_t> seen;
};
} // namespace

TEST_F(MaterialTest, RemappingVisitsTheShaderAndTheTextures)
{
    Material* material = MakeMaterial();
    SavedTexEnv mainTex;
    // No objects have these IDs and none are needed, as the walk passes on the ID without loading
    // a texture.
    mainTex.m_Texture.SetInstanceID(77);
    SavedTexEnv bump;
    bump.m_Texture.SetInstanceID(78);
    material->GetSavedProperties().m_TexEnvs[Name("_MainTex")] = mainTex;
    // The shader does not declare _BumpMap. Written straight into the saved map it must still be
    // visited, or its reference would go stale when IDs are remapped.
    material->GetSavedProperties().m_TexEnvs[Name("_BumpMap")] = bump;

    RecordingFunctor functor;
    PPtrRemapTransfer transfer(0, false);
    transfer.SetGenerateIDFunctor(&functor);
    material->VirtualTransferRemapPPtrs(transfer);
    const int32_t shaderID = material->GetShaderReference().GetInstanceID();
    // A zero ID would mean there is no shader reference to look for.
    ASSERT_NE(shaderID, 0);
    // Checks only that each ID was seen, not how often or in which order.
    for (int32_t id : {shaderID, 77, 78})
        EXPECT_NE(std::find(functor.seen.begin(), functor.seen.end(), id), functor.seen.end()) << id;
}

namespace
{
// A shadow caster pass whose program reads `_Tint` only.
constexpr const char kCaster[] = R"(Shader "Caster" {
Properties {
    _Tint ("Tint", Vector) = (0.5, 0.5, 0.5, 0.5)
    _Other ("Other", Vector) = (0, 0, 0, 0)
}
SubShader {
    Pass { }
    Pass { Tags { "LightMode"="ShadowCaster" }
        Program "vp" { SubProgram "gles " { "!!GLES" Vector 0 [_Tint] } } }
}
})";
} // namespace

TEST_F(MaterialTest, OnlyANameTheCasterReadsRecomputesItsHash)
{
    Material* material = MakeMaterial(kCaster);
    // Computes the hash once, so that the checks below have a starting value.
    material->UpdateStateHashes();
    const uint32_t initial = material->GetShadowCasterHash();
    ASSERT_NE(initial, 0u);

    // The live sheet changes behind the material's back: the hash is stale until a setter
    // names a property the caster reads.
    material->GetPropertySheet()->SetVectorXYZW(Name("_Tint"), 1, 0, 0, 1);
    // The caster does not read _Other, so the setter leaves the hash alone even though the live
    // _Tint has already changed.
    material->SetColor(Name("_Other"), ColorRGBAf{1, 2, 3, 4});
    EXPECT_EQ(material->GetShadowCasterHash(), initial);
    material->SetColor(Name("_Tint"), ColorRGBAf{0, 1, 0, 1});
    const uint32_t changed = material->GetShadowCasterHash();
    EXPECT_NE(changed, initial);
    material->SetColor(Name("_Tint"), ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
    // The default _Tint gives the first hash again while _Other still has its new value, so the
    // hash follows the current values the caster reads and not the history of changes.
    EXPECT_EQ(material->GetShadowCasterHash(), initial);
}

// The three shaders have different queues, Transparent 3000, Overlay 4000 and 2000 by default, so
// the queue shows which shader the material really uses.
TEST_F(MaterialTest, TheShaderFoundIsTheReferencedOneAfterShadersAreReplacedOrDestroyed)
{
    Shader* first = Make(R"(Shader "First" { SubShader { Tags { "Queue"="Transparent" } Pass { } } })");
    Shader* second = Make(R"(Shader "Second" { SubShader { Tags { "Queue"="Overlay" } Pass { } } })");
    Shader* unrelated = Make(kColored);
    Material* material = Keep(Material::CreateMaterial(first, 0));
    ASSERT_EQ(material->GetShader(), first);
    ASSERT_EQ(material->GetRenderQueue(), 3000);

    // Another shader's end leaves the reference alone.
    m_Shaders.erase(std::find(m_Shaders.begin(), m_Shaders.end(), unrelated));
    // The shader was taken off the fixture's list first, otherwise it would be deleted a second
    // time at tear-down.
    DeleteObject(unrelated);
    EXPECT_EQ(material->GetShader(), first);
    EXPECT_EQ(material->GetRenderQueue(), 3000);

    material->SetShader(second);
    EXPECT_EQ(material->GetShader(), second);
    // The queue has to follow the new shader at once; a value kept from the first one would still
    // be 3000.
    EXPECT_EQ(material->GetRenderQueue(), 4000);

    // The referenced shader's end: the default shader (none here) and its queue.
    m_Shaders.erase(std::find(m_Shaders.begin(), m_Shaders.end(), second));
    DeleteObject(second);
    // The material must not hold on to the deleted shader, nor return to the first one, which
    // still exists.
    EXPECT_EQ(material->GetShader(), nullptr);
    EXPECT_EQ(material->GetRenderQueue(), 2000);
    // With no shader left the tag lookup returns the caller's default instead of the deleted
    // shader's Overlay.
    EXPECT_EQ(material->GetTag("Queue", false, "none"), "none");
}
