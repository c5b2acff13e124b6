/*
 * Keeps a text with its style settings and rebuilds a mesh it owns whenever one of them changes.
 * The setters store a changed value and call ApplyToMesh, which asks a generator for the laid-out
 * text, copies that geometry, scaled and anchored, into the owned mesh and hands it to the
 * MeshRenderer of the same game object. The mesh and the fonts are held by instance ID and
 * resolved again at each use instead of being kept as pointers.
 */
#include "Runtime/Graphics/Fonts/TextMesh.h"

#include <cstring>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Utilities/UTF16String.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Loading/BuiltinResources.h"

IMPLEMENT_OBJECT_SERIALIZE(TextMesh)

namespace
{
// Counts the calls of ApplyToMesh over all text meshes, including those that end with an empty
// mesh.
int32_t g_ApplyToMeshCount = 0;
// The built-in "Arial.ttf", once found.
int32_t g_BuiltinFont = 0;

// The class is checked before the cast, so an ID that belongs to another kind of object gives
// null, as an unknown one does.
Font* ResolveFontReference(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Font)
               ? static_cast<Font*>(object)
               : nullptr;
}
} // namespace

TextMesh::TextMesh(MemoryLabel label) : Component(label) {}

TextMesh::~TextMesh()
{
    // Resolved without GetMesh, which would create a mesh just to delete it.
    if (Mesh* mesh = ResolveOwnedMesh())
        DeleteObject(mesh);
}

void TextMesh::InitializeClass()
{
    // Lets a MeshRenderer added after the text receive the mesh at once, without waiting for the
    // next change.
    RegisterMessageCallback(kClassID, kOnDidAddComponent, &HandleDidAddComponent, ClassID::Component);
}

void TextMesh::HandleDidAddComponent(Object* receiver, int32_t, MessageData&)
{
    static_cast<TextMesh*>(receiver)->SetupMeshRenderer();
}

void TextMesh::Reset()
{
    Component::Reset();
    // The fields are written directly, not through the setters, which would rebuild the mesh for
    // each changed value.
    m_OffsetZ = 0.0f;
    m_CharacterSize = 1.0f;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
}

void TextMesh::PostLoad(int32_t mode)
{
    Component::PostLoad(mode);
    GameObject* gameObject = GetGameObjectOrNull();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    SetupMeshRenderer();
    ApplyToMesh();
}

// Falls back from the assigned font to the cached built-in one, then to a lookup by name. The
// cache holds an ID, so if that no longer resolves to a font, the lookup runs again. Null is
// possible, and ApplyToMesh handles it.
Font* TextMesh::GetFont() const
{
    if (Font* font = ResolveFontReference(m_Font.GetInstanceID()))
        return font;
    if (Font* builtin = ResolveFontReference(g_BuiltinFont))
        return builtin;
    Object* object = GetBuiltinResourceTable().GetResource(ClassID::Font, "Arial.ttf");
    g_BuiltinFont = object != nullptr ? object->GetInstanceID() : 0;
    return ResolveFontReference(g_BuiltinFont);
}

Mesh* TextMesh::ResolveOwnedMesh() const
{
    return m_MeshID != 0 ? ResolveMesh(m_MeshID) : nullptr;
}

// Creates the mesh on first use, and again if the stored ID no longer resolves to one.
Mesh* TextMesh::GetMesh()
{
    if (Mesh* mesh = ResolveOwnedMesh())
        return mesh;
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemBaseObject);
    mesh->SetHideFlags(kMeshHideFlags);
    m_MeshID = mesh->GetInstanceID();
    return mesh;
}

void TextMesh::HandMeshToRenderer(Mesh& mesh)
{
    GameObject* gameObject = GetGameObjectOrNull();
    if (gameObject == nullptr)
        return;
    // The query matches the exact class, which is what the cast relies on. Without a renderer the
    // mesh is simply kept until one is added.
    if (auto* renderer =
            static_cast<MeshRenderer*>(gameObject->QueryComponentExactClassID(ClassID::MeshRenderer)))
        renderer->SetSharedMesh(mesh.GetInstanceID());
}

void TextMesh::SetupMeshRenderer()
{
    GameObject* gameObject = GetGameObjectOrNull();
    // The renderer is looked for before GetMesh is called, so an object without one gets no mesh
    // here.
    if (gameObject == nullptr || !gameObject->IsActive() ||
        gameObject->QueryComponentExactClassID(ClassID::MeshRenderer) == nullptr)
        return;
    HandMeshToRenderer(*GetMesh());
}

void TextMesh::ApplyToMesh()
{
    ++g_ApplyToMeshCount;
    Mesh* mesh = GetMesh();
    const UTF16String text(m_Text);
    Font* font = GetFont();
    // The generation may rebuild the font's texture, which rebuilds every text mesh (this one
    // too) and clears the generators: the generator is used only once it is returned.
    TextMeshGenerator* generator =
        font != nullptr
            ? GetTextMeshGenerator(text, font, m_Anchor, m_Alignment, 0.0f, m_TabSize, m_LineSpacing,
                                   m_RichText, false, m_Color, m_FontSize, m_FontStyle)
            : nullptr;
    const Mesh* generated = generator != nullptr ? generator->GetMesh() : nullptr;
    // Asked for again because the pointer was obtained before the generation; the pixel scale
    // below is read from this one.
    font = GetFont();
    if (generated == nullptr || font == nullptr)
    {
        // No font at all: nothing to lay out, but the renderer still shows this (empty) mesh.
        mesh->Clear(false);
        mesh->SetBounds(AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)));
        HandMeshToRenderer(*mesh);
        return;
    }
    const float width = generator->GetTextWidth();
    const float height = generator->GetTextHeight();
    Vector2f offset = generator->GetRectAnchorOffset(Rectf{0.0f, 0.0f, -width, 2.0f * height});
    // Centred lines lie around x 0 and right-aligned ones end there. Adding half or all of the
    // width brings the left edge back to 0: for a width of 30, by 15 or 30.
    if (m_Alignment == 1)
        offset.x += width * 0.5f;
    else if (m_Alignment == 2)
        offset.x += width;
    const float scale = m_CharacterSize * font->GetPixelScale();
    Matrix4x4f matrix;
    // The anchor offset is in layout units and needs the scale; m_OffsetZ is used as given. The
    // negative y scale below turns the layout's downward y upwards.
    matrix.SetTranslate(Vector3f(offset.x * scale, offset.y * scale, m_OffsetZ));
    matrix.Scale(Vector3f(scale, -scale, scale));
    mesh->CopyTransformed(*generated, matrix);
    AABB bounds;
    // The generator's box is transformed with the same matrix as the vertices, so the bounds need
    // no pass over them.
    TransformAABBByMatrix(generated->GetLocalAABB(), matrix, bounds);
    mesh->SetBounds(bounds);
    HandMeshToRenderer(*mesh);
}

void TextMesh::SetText(const core::string& text)
{
    // Sizes are compared first, so memcmp reads no further than both strings reach. Setting an
    // equal text costs no rebuild.
    if (text.size() == m_Text.size() && std::memcmp(text.data(), m_Text.data(), text.size()) == 0)
        return;
    m_Text = text;
    ApplyToMesh();
}

// Each setter rebuilds at once, so changing three properties in a row lays the text out three
// times. Assigning the present value does nothing.
#define TEXT_MESH_SETTER(Name, Type, field)                                                                  \
    void TextMesh::Set##Name(Type value)                                                                     \
    {                                                                                                        \
        if (field == value)                                                                                  \
            return;                                                                                          \
        field = value;                                                                                       \
        ApplyToMesh();                                                                                       \
    }

TEXT_MESH_SETTER(FontSize, int32_t, m_FontSize)
TEXT_MESH_SETTER(FontStyle, int32_t, m_FontStyle)
TEXT_MESH_SETTER(Alignment, int16_t, m_Alignment)
TEXT_MESH_SETTER(Anchor, int16_t, m_Anchor)
TEXT_MESH_SETTER(OffsetZ, float, m_OffsetZ)
TEXT_MESH_SETTER(CharacterSize, float, m_CharacterSize)
TEXT_MESH_SETTER(LineSpacing, float, m_LineSpacing)
TEXT_MESH_SETTER(TabSize, float, m_TabSize)
TEXT_MESH_SETTER(RichText, bool, m_RichText)
#undef TEXT_MESH_SETTER

void TextMesh::SetFont(int32_t font)
{
    if (m_Font.GetInstanceID() == font)
        return;
    m_Font = PPtr<Font>(font);
    ApplyToMesh();
}

void TextMesh::SetColor(ColorRGBA32 color)
{
    // Compares the four channels as one packed value. A new colour needs a full rebuild because it
    // is passed to the generator along with the text.
    if (m_Color.rgba == color.rgba)
        return;
    m_Color = color;
    ApplyToMesh();
}

int32_t TextMesh::GetApplyToMeshCount()
{
    return g_ApplyToMeshCount;
}
