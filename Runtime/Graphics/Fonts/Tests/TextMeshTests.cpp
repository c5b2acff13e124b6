// The text mesh component: the geometry it makes from its generator (anchor, alignment,
// character size, pixel scale and z offset), the setters that rebuild only on a change, its
// hand-over to the mesh renderer, its owned hidden mesh and its stored form. The fonts here
// are static fonts with no characters, and the built-in resource table is empty, so a text
// mesh without its own font has no font at all.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Fonts/TextMesh.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
// Makes a text mesh that belongs to no game object, so the caller must delete it with
// DeleteObject. Reset gives it the default settings that the setter and stored form tests start
// from.
TextMesh* CreateTextMesh()
{
    auto* textMesh = static_cast<TextMesh*>(
        CreateObjectOfClass(ClassID::TextMesh, 0, kMemBaseObject, kCreateObjectDefault));
    textMesh->Reset();
    return textMesh;
}

// A font with pixel scale 0.1 that the text mesh uses.
class TextMeshTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StoredFont stored;
        // Differs from 1 so that the font's pixel scale shows in the expected vertices.
        stored.pixelScale = 0.1f;
        m_Font = LoadStoredFont(stored);
        ClearTextMeshGenerators();
    }
    void TearDown() override
    {
        // The cached generators were made for m_Font, so they are dropped before it is destroyed.
        ClearTextMeshGenerators();
        DestroyFont(m_Font);
    }

    // Replaces the generator of the text mesh's settings by one of text width 100 and height
    // 20 whose mesh is the single vertex (10, 5, 0).
    void FakeGenerator(const TextMesh& textMesh)
    {
        // Empties the cache so that the request below makes a new generator instead of returning
        // one that already holds the text's real geometry.
        ClearTextMeshGenerators();
        // The arguments must be the same ones the text mesh asks with, including no wrapping and
        // no pixel correction. ApplyToMesh then finds this generator in the cache and takes its
        // geometry. Call this after the setters: a later change of text, anchor or another part of
        // the key would make the text mesh look for a different generator.
        TextMeshGenerator* generator = GetTextMeshGenerator(
            UTF16String(textMesh.GetText()), m_Font, textMesh.GetAnchor(), textMesh.GetAlignment(), 0.0f,
            textMesh.GetTabSize(), textMesh.GetLineSpacing(), textMesh.GetRichText(), false,
            textMesh.GetColor(), textMesh.GetFontSize(), textMesh.GetFontStyle());
        ASSERT_NE(generator, nullptr);
        const Vector3f vertex(10.0f, 5.0f, 0.0f);
        generator->GetMesh()->SetVertices(&vertex, 1);
        // The text mesh's bounds are checked against the generator's, so these must fit the new
        // vertex.
        generator->GetMesh()->RecalculateBounds();
        generator->SetTextSize(100.0f, 20.0f);
    }

    Font* m_Font = nullptr;
};

// Compares with a tolerance, since products with 0.1 are not exact in binary floating point.
void ExpectNear(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TextMeshTest, TheGeneratorsGeometryIsAnchoredAlignedScaledMirroredAndOffsetInZ)
{
    struct Case
    {
        int16_t anchor;
        int16_t alignment;
        Vector3f vertex;
    };
    // The scale is character size 2 times pixel scale 0.1 = 0.2, and y is mirrored: (10, 5)
    // becomes (2, -1). Anchor 2 moves the text left by its width, (10 - 100) * 0.2 = -18. With
    // anchor 4 and alignment 1 the shifts of -50 and +50 cancel in x, while y gives (20 / 2 - 5) *
    // 0.2 = 1. Anchor 8 gives y = (20 - 5) * 0.2 = 3.
    const Case cases[] = {
        {0, 0, Vector3f(2.0f, -1.0f, 3.0f)},
        {4, 1, Vector3f(2.0f, 1.0f, 3.0f)},
        {8, 2, Vector3f(2.0f, 3.0f, 3.0f)},
        {2, 0, Vector3f(-18.0f, -1.0f, 3.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << ", alignment " << c.alignment);
        TextMesh* textMesh = CreateTextMesh();
        textMesh->SetFont(m_Font->GetInstanceID());
        textMesh->SetCharacterSize(2.0f);
        textMesh->SetOffsetZ(3.0f);
        textMesh->SetAnchor(c.anchor);
        textMesh->SetAlignment(c.alignment);
        // The setters above have already built the mesh from real generators, so the fake one
        // shows up only after the explicit ApplyToMesh that follows.
        FakeGenerator(*textMesh);
        textMesh->ApplyToMesh();

        Mesh* mesh = textMesh->GetMesh();
        ASSERT_EQ(mesh->GetVertexCount(), 1u);
        Vector3f vertex;
        mesh->GetVertices(&vertex);
        ExpectNear(vertex, c.vertex);
        // The generator's one-point box lands on the transformed vertex.
        ExpectNear(mesh->GetLocalAABB().m_Center, c.vertex);
        // A box around a single point has no extent, and scaling and mirroring must leave it so.
        ExpectNear(mesh->GetLocalAABB().m_Extent, Vector3f(0.0f, 0.0f, 0.0f));
        DeleteObject(textMesh);
    }
}

TEST_F(TextMeshTest, TheZOffsetMovesTheTextByExactlyItsAmountAtAnyCharacterSize)
{
    // The offset must be added after scaling. Were it scaled along with the vertex, 3 would become
    // 3 * 7 * 0.1 = 2.1 at size 7.
    for (const float size : {0.5f, 1.0f, 7.0f})
    {
        SCOPED_TRACE(size);
        TextMesh* textMesh = CreateTextMesh();
        textMesh->SetFont(m_Font->GetInstanceID());
        textMesh->SetCharacterSize(size);
        FakeGenerator(*textMesh);
        textMesh->ApplyToMesh();
        // The vertex before the offset serves as the reference, so the test needs no expected x
        // and y for each size.
        Vector3f before;
        textMesh->GetMesh()->GetVertices(&before);
        textMesh->SetOffsetZ(3.0f);
        FakeGenerator(*textMesh);
        textMesh->ApplyToMesh();
        Vector3f after;
        textMesh->GetMesh()->GetVertices(&after);
        ExpectNear(after, Vector3f(before.x, before.y, before.z + 3.0f));
        DeleteObject(textMesh);
    }
}

// Relies on the defaults: each "same" entry passes the value a text mesh has after Reset, such as
// tab size 4, line spacing 1 and rich text on. If a default changes, its entry must change with
// it.
TEST_F(TextMeshTest, ASetterGivenTheHeldValueBuildsNothingAndAnotherValueBuildsOnce)
{
    struct Case
    {
        const char* name;
        std::function<void(TextMesh&)> same;
        std::function<void(TextMesh&)> other;
    };
    const Case cases[] = {
        {"text", [](TextMesh& t) { t.SetText(""); }, [](TextMesh& t) { t.SetText("a"); }},
        {"font", [](TextMesh& t) { t.SetFont(0); },
         [this](TextMesh& t) { t.SetFont(m_Font->GetInstanceID()); }},
        {"font size", [](TextMesh& t) { t.SetFontSize(0); }, [](TextMesh& t) { t.SetFontSize(12); }},
        {"font style", [](TextMesh& t) { t.SetFontStyle(0); }, [](TextMesh& t) { t.SetFontStyle(1); }},
        {"alignment", [](TextMesh& t) { t.SetAlignment(0); }, [](TextMesh& t) { t.SetAlignment(2); }},
        {"anchor", [](TextMesh& t) { t.SetAnchor(0); }, [](TextMesh& t) { t.SetAnchor(4); }},
        {"offset z", [](TextMesh& t) { t.SetOffsetZ(0.0f); }, [](TextMesh& t) { t.SetOffsetZ(1.0f); }},
        {"character size", [](TextMesh& t) { t.SetCharacterSize(1.0f); },
         [](TextMesh& t) { t.SetCharacterSize(2.0f); }},
        {"line spacing", [](TextMesh& t) { t.SetLineSpacing(1.0f); },
         [](TextMesh& t) { t.SetLineSpacing(1.5f); }},
        {"tab size", [](TextMesh& t) { t.SetTabSize(4.0f); }, [](TextMesh& t) { t.SetTabSize(8.0f); }},
        {"rich text", [](TextMesh& t) { t.SetRichText(true); }, [](TextMesh& t) { t.SetRichText(false); }},
        {"colour", [](TextMesh& t) { t.SetColor(ColorRGBA32{0xFFFFFFFFu}); },
         [](TextMesh& t) { t.SetColor(ColorRGBA32{0xFFFFFF00u}); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextMesh* textMesh = CreateTextMesh();
        // The count is shared by all text meshes and keeps growing, so only differences from this
        // value mean anything.
        const int32_t applied = TextMesh::GetApplyToMeshCount();
        c.same(*textMesh);
        EXPECT_EQ(TextMesh::GetApplyToMeshCount(), applied);
        c.other(*textMesh);
        EXPECT_EQ(TextMesh::GetApplyToMeshCount(), applied + 1);
        // The value is now the held one, so giving it again must not build a second time.
        c.other(*textMesh);
        EXPECT_EQ(TextMesh::GetApplyToMeshCount(), applied + 1);
        DeleteObject(textMesh);
    }
}

// The renderer is there before the text mesh, so a hand-over would be possible from the start;
// what holds it back is the inactive object.
TEST_F(TextMeshTest, OnAnInactiveObjectNothingIsBuiltUntilTheTextChangesWhichHandsTheMeshOn)
{
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("inactive", nullptr, false);
    auto& renderer = scene.AddComponent<MeshRenderer>(gameObject, ClassID::MeshRenderer);
    const int32_t applied = TextMesh::GetApplyToMeshCount();
    auto& textMesh = scene.AddComponent<TextMesh>(gameObject, ClassID::TextMesh);
    EXPECT_EQ(TextMesh::GetApplyToMeshCount(), applied);
    // Nothing was built, so the renderer has no mesh yet.
    EXPECT_EQ(renderer.GetSharedMesh(), 0);

    // A changed setting rebuilds whether or not the object is active. There is no font either, yet
    // the mesh is made and handed to the renderer.
    textMesh.SetText("Hi");
    EXPECT_EQ(TextMesh::GetApplyToMeshCount(), applied + 1);
    EXPECT_NE(textMesh.GetMeshInstanceID(), 0);
    EXPECT_EQ(renderer.GetSharedMesh(), textMesh.GetMeshInstanceID());
}

TEST_F(TextMeshTest, ARendererAddedToAnActiveObjectGetsTheMeshWithoutARebuild)
{
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("active");
    auto& textMesh = scene.AddComponent<TextMesh>(gameObject, ClassID::TextMesh);
    textMesh.SetFont(m_Font->GetInstanceID());
    // Taken after SetFont, whose own rebuild must not be counted.
    const int32_t applied = TextMesh::GetApplyToMeshCount();
    // Adding the renderer is enough for it to receive the mesh; the geometry already made is
    // passed on as it is.
    auto& renderer = scene.AddComponent<MeshRenderer>(gameObject, ClassID::MeshRenderer);
    EXPECT_EQ(TextMesh::GetApplyToMeshCount(), applied);
    EXPECT_NE(textMesh.GetMeshInstanceID(), 0);
    EXPECT_EQ(renderer.GetSharedMesh(), textMesh.GetMeshInstanceID());
}

TEST_F(TextMeshTest, WithoutAnyFontTheMeshIsEmptiedAndStillHandedOnWithoutAMessage)
{
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("fontless");
    auto& renderer = scene.AddComponent<MeshRenderer>(gameObject, ClassID::MeshRenderer);
    auto& textMesh = scene.AddComponent<TextMesh>(gameObject, ClassID::TextMesh);
    textMesh.SetFont(m_Font->GetInstanceID());
    // Gives the mesh a vertex first, so that the empty mesh further down is the work of SetFont(0)
    // and not just how it began.
    FakeGenerator(textMesh);
    textMesh.ApplyToMesh();
    ASSERT_EQ(textMesh.GetMesh()->GetVertexCount(), 1u);

    LogCapture log;
    EXPECT_EQ(textMesh.GetFont(), m_Font);
    // Taking the font away starts a rebuild. It finds neither an own font nor a built-in one, and
    // it must clear the old geometry instead of leaving it on screen.
    textMesh.SetFont(0);
    EXPECT_EQ(textMesh.GetFont(), nullptr);
    EXPECT_EQ(textMesh.GetMesh()->GetVertexCount(), 0u);
    // The renderer keeps the same mesh, now empty, and is not left without one.
    EXPECT_EQ(renderer.GetSharedMesh(), textMesh.GetMeshInstanceID());
    EXPECT_TRUE(log.Empty());
}

TEST_F(TextMeshTest, TheOwnedMeshIsHiddenAndGoesWithTheComponent)
{
    TextMesh* textMesh = CreateTextMesh();
    // Asking for the ID doesn't make the mesh, so it is 0 until GetMesh is first called.
    EXPECT_EQ(textMesh->GetMeshInstanceID(), 0);
    Mesh* mesh = textMesh->GetMesh();
    EXPECT_EQ(mesh->GetHideFlags(), 13u);
    // Later calls return the mesh made by the first one.
    EXPECT_EQ(textMesh->GetMesh(), mesh);
    // The ID is saved because the mesh pointer is no longer valid once the component is deleted;
    // looking up the ID shows whether the mesh still exists.
    const int32_t meshID = mesh->GetInstanceID();
    DeleteObject(textMesh);
    EXPECT_EQ(InstanceIDToObject(meshID), nullptr);
}

// Low byte first: -2 is 0xFFFE and is stored as FE FF.
void Append16(Bytes& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// Returns the whole stored form, the part common to components followed by the text mesh's own
// fields, as a plain byte vector that can be compared.
Bytes WriteTextMesh(TextMesh& textMesh)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(textMesh, bytes, 0);
    return Bytes(bytes.begin(), bytes.end());
}

TEST_F(TextMeshTest, TheStoredFormIsLaidOutFieldByFieldAndReadsBack)
{
    TextMesh* textMesh = CreateTextMesh();
    // With an empty text the fields take 48 bytes: 4 for the length, 12 for three floats, 4 for
    // anchor and alignment, 12 for tab size, font size and style, 4 for the padded bool, 8 for the
    // font and 4 for the colour. What remains is the component's part in front, whose size is thus
    // measured and not written down here.
    const size_t componentBytes = WriteTextMesh(*textMesh).size() - 48;
    textMesh->SetText("Hey");
    textMesh->SetOffsetZ(0.5f);
    textMesh->SetCharacterSize(2.0f);
    textMesh->SetLineSpacing(1.5f);
    // Not a valid anchor, but a negative value shows that the field is stored as 16 bits and comes
    // back with its sign.
    textMesh->SetAnchor(-2);
    textMesh->SetAlignment(2);
    textMesh->SetTabSize(8.0f);
    textMesh->SetFontSize(24);
    textMesh->SetFontStyle(3);
    textMesh->SetRichText(false);
    textMesh->SetFont(m_Font->GetInstanceID());
    textMesh->SetColor(ColorRGBA32{0x80402010u});

    // The text as length, bytes and padding; the bool and three bytes of padding; the font
    // as instance ID and path ID; the colour as one word.
    Bytes fields;
    // The order of the appends below is the stored order, which differs from the order of the
    // setters above. A new or moved field in the text mesh must be mirrored here and in the 48
    // bytes above.
    AppendStored32(fields, 3);
    fields.insert(fields.end(), {'H', 'e', 'y', 0});
    AppendStoredFloat(fields, 0.5f);
    AppendStoredFloat(fields, 2.0f);
    AppendStoredFloat(fields, 1.5f);
    Append16(fields, static_cast<uint16_t>(-2));
    Append16(fields, 2);
    AppendStoredFloat(fields, 8.0f);
    AppendStored32(fields, 24);
    AppendStored32(fields, 3);
    fields.insert(fields.end(), {0, 0, 0, 0});
    AppendStored32(fields, static_cast<uint32_t>(m_Font->GetInstanceID()));
    AppendStored32(fields, 0);
    AppendStored32(fields, 0x80402010u);

    const Bytes written = WriteTextMesh(*textMesh);
    // Checked first and fatal, since the iterator below would run past the end if the stored form
    // were shorter than the component's part.
    ASSERT_EQ(written.size(), componentBytes + fields.size());
    EXPECT_EQ(Bytes(written.begin() + static_cast<std::ptrdiff_t>(componentBytes), written.end()), fields);

    TextMesh* read = CreateTextMesh();
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    stored.assign(written.begin(), written.end());
    ReadObjectFromMemory(*read, stored, 0);
    // Writing the read object again and comparing every byte covers all fields, including those
    // not checked one by one below.
    EXPECT_EQ(WriteTextMesh(*read), written);
    EXPECT_EQ(read->GetText(), "Hey");
    EXPECT_EQ(read->GetAnchor(), -2);
    EXPECT_EQ(read->GetColor().rgba, 0x80402010u);
    EXPECT_FALSE(read->GetRichText());
    DeleteObject(read);
    DeleteObject(textMesh);
}
} // namespace
