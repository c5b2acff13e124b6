/*
 * Holds a UI element's vertices, colour, material and texture and mirrors them into its entries in
 * a canvas's render list. Setters store a value, then push the affected fields through
 * ForEachLinkedEntry, which also marks the batches dirty. Changes that can alter which entries are
 * needed, such as the mask state or the parent, set needsCollect on the list instead, and
 * LinkToCanvas fills in the whole entry when it links the renderer. Link 0 is the plain or
 * mask-opening entry, link 1 the mask-closing one.
 */
#include "Runtime/UI/UIRenderer.h"

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasProperties.h"

IMPLEMENT_OBJECT_SERIALIZE(UI::UIRenderer)

namespace UI
{
namespace
{
// Post-load mode bit: a plain load from a file.
constexpr int32_t kPostLoadFromFile = 1;
constexpr uint32_t kStencilCopyHideFlags = 13;
// The device's stencil operations: increment and decrement with saturation.
constexpr float kStencilIncrementSaturate = 3.0f;
constexpr float kStencilDecrementSaturate = 4.0f;

void HandleTransformChanged(Object* receiver, int32_t, MessageData& data)
{
    static_cast<UIRenderer*>(receiver)->OnTransformChanged(data.value.intValue);
}

bool SameColor(ColorRGBA32 a, ColorRGBA32 b)
{
    return a.rgba == b.rgba;
}
} // namespace

// The search starts at the object itself, so a canvas on the same game object wins over one on a
// parent. Null when no object up to the root has one.
Canvas* FindNearestCanvas(GameObject& gameObject)
{
    for (Transform* transform = gameObject.GetTransform(); transform != nullptr;
         transform = transform->GetParent())
        if (Component* canvas = transform->GetGameObject().QueryComponentDerivedFrom(ClassID::Canvas))
            return static_cast<Canvas*>(canvas);
    return nullptr;
}

void UIRenderer::InitializeClass()
{
    // The parameter type has to match HandleTransformChanged, which reads the flags from
    // data.value.intValue.
    RegisterMessageCallback(kClassID, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
}

UIRenderer::~UIRenderer()
{
    // The links go first, because an entry holds the raw vertex pointer that SetVertices frees
    // next. SetMaterial with nulls then destroys the stencil copies, which belong to this
    // renderer.
    for (CanvasRendererLink& link : m_Links)
        if (link.IsLinked())
            link.list->Unlink(link);
    SetVertices(nullptr, 0);
    SetColor(ColorRGBA32{0xFFFFFFFFu});
    SetMaterial(nullptr, nullptr);
}

void UIRenderer::PostLoad(int32_t mode)
{
    Component::PostLoad(mode);
    if (!IsGameObjectActive() || m_Links[0].IsLinked() || (mode & kPostLoadFromFile) != 0)
        return;
    if (Canvas* canvas = FindNearestCanvas(GetGameObject()))
        canvas->GetRenderList().needsCollect = 1;
}

// Leaves m_VertexCount and the linked entries alone, so the caller must update both before the old
// pointer is read again.
void UIRenderer::ReleaseVertices()
{
    if (m_Vertices != nullptr)
        VEXEL_FREE(GetMemoryLabel(), m_Vertices);
    m_Vertices = nullptr;
}

void UIRenderer::SetVertices(const UIVertex* source, int32_t count)
{
    if (count < 0)
    {
        ErrorString("UIRenderer::SetVertices: a negative vertex count counts as 0");
        count = 0;
    }
    // Follows the negative case because -3 % 4 is -3 in C++, which would count as a partial quad
    // too. A count of 6 becomes 4, and 3 becomes 0.
    if (count % 4 != 0)
    {
        ErrorString("UIRenderer::SetVertices: the vertex count is not a whole number of quads; the last "
                    "partial quad is left out");
        count -= count % 4;
    }
    if (source == nullptr)
        count = 0;
    // An equal count keeps the buffer and its address, and just the contents are overwritten
    // below.
    if (count != m_VertexCount)
    {
        ReleaseVertices();
        if (count > 0)
            m_Vertices = static_cast<UIVertex*>(
                VEXEL_MALLOC_ALIGNED(GetMemoryLabel(), static_cast<size_t>(count) * sizeof(UIVertex), 16));
        m_VertexCount = count;
    }
    if (count > 0)
        std::memcpy(m_Vertices, source, static_cast<size_t>(count) * sizeof(UIVertex));
    // Entries need the new pointer after a reallocation. The rect is computed from the bounds, so
    // it comes last.
    UpdateEntryVertices();
    UpdateEntryBounds();
    UpdateEntryRect();
}

void UIRenderer::SetColor(ColorRGBA32 color)
{
    // Returning early keeps an unchanged colour from marking the batches dirty.
    if (SameColor(color, m_Color))
        return;
    m_Color = color;
    UpdateEntryColor();
}

void UIRenderer::DestroyStencilCopies()
{
    for (int32_t* copy : {&m_MaskOpenMaterial, &m_MaskCloseMaterial})
    {
        // The copies are held by ID, so one that was destroyed elsewhere is not found here, and
        // the class check spares an object of another kind.
        Object* object = FindObjectInInstanceIDMap(*copy);
        if (object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Material))
            DestroyObjectChecked(object);
        *copy = 0;
    }
}

// The opening copy increments the stencil where it draws; the closing copy decrements it again and
// writes no colour. The stored IDs are overwritten, so earlier copies must be destroyed first, as
// SetMaterial does.
void UIRenderer::MakeStencilCopies(const Material& material)
{
    const CanvasProperties& names = GetCanvasProperties();
    Material* open = Material::CreateMaterialCopy(material, kStencilCopyHideFlags);
    open->SetFloat(names.stencilOp, kStencilIncrementSaturate);
    m_MaskOpenMaterial = open->GetInstanceID();
    Material* close = Material::CreateMaterialCopy(material, kStencilCopyHideFlags);
    close->SetFloat(names.stencilOp, kStencilDecrementSaturate);
    close->SetFloat(names.colorMask, 0.0f);
    Material& source = const_cast<Material&>(material);
    // The opening copy has raised the stencil by one, so the closing reference is one higher as
    // well: 2 in the source gives 3. Without a stencil property there is nothing to raise.
    if (source.HasProperty(names.stencil))
        close->SetFloat(names.stencil, source.GetFloat(names.stencil) + 1.0f);
    m_MaskCloseMaterial = close->GetInstanceID();
}

void UIRenderer::SetMaterial(Material* material, Texture* texture)
{
    const int32_t materialID = material != nullptr ? material->GetInstanceID() : 0;
    const int32_t textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    const bool materialChanged = materialID != m_Material;
    // The copies depend on the material alone, so a new texture keeps them. Materials are compared
    // by ID: setting the same one again does not rebuild the copies, even if its properties have
    // changed since.
    if (materialChanged)
    {
        m_Material = materialID;
        DestroyStencilCopies();
        if (material != nullptr)
            MakeStencilCopies(*material);
    }
    const bool textureChanged = textureID != m_Texture;
    m_Texture = textureID;
    if (materialChanged || textureChanged)
        UpdateEntryMaterial();
}

void UIRenderer::SetIsMask(bool isMask)
{
    if (m_IsMask == (isMask ? 1 : 0))
        return;
    m_IsMask = isMask ? 1 : 0;
    // A mask needs a second, closing entry, so the list is asked to collect again instead of the
    // linked entry being rewritten here.
    if (GetGameObjectOrNull() != nullptr)
        if (Canvas* canvas = FindNearestCanvas(GetGameObject()))
            canvas->GetRenderList().needsCollect = 1;
}

void UIRenderer::OnTransformChanged(int32_t flags)
{
    if ((flags & kParentChanged) != 0)
    {
        Canvas* canvas = FindNearestCanvas(GetGameObject());
        CanvasRenderList* linked = m_Links[0].list;
        if (canvas != nullptr)
        {
            // In a move between canvases both lists are flagged, the old one to drop the renderer
            // and the new one to pick it up. With no canvas above any more, just the old list is
            // flagged.
            canvas->GetRenderList().needsCollect = 1;
            if (linked != nullptr && linked != &canvas->GetRenderList())
                linked->needsCollect = 1;
        }
        else if (linked != nullptr)
        {
            linked->needsCollect = 1;
        }
    }
    // Needed for any transform change, not just a new parent. The bounds are in local space and
    // stay valid, while the rect is computed from the matrix and has to follow it.
    UpdateEntryMatrix();
    UpdateEntryRect();
}

Canvas* UIRenderer::LinkToCanvas(UIRenderer& renderer, Canvas& canvas, int32_t mode)
{
    Canvas* found = FindNearestCanvas(renderer.GetGameObject());
    // Another canvas is nearer, or there is none: nothing is linked, and the caller can tell from
    // the returned pointer.
    if (found != &canvas)
        return found;
    canvas.GetRenderList().Link(renderer.m_Links[(mode & kLinkMaskClose) != 0 ? 1 : 0]);
    renderer.WriteAllEntryData();
    return found;
}

// The order matters: the material is chosen by the stencil mode written just before, and the rect
// needs both the matrix and the bounds.
void UIRenderer::WriteAllEntryData()
{
    UpdateEntryStencilMode();
    UpdateEntryMaterial();
    UpdateEntryColor();
    UpdateEntryVertices();
    UpdateEntryMatrix();
    UpdateEntryBounds();
    UpdateEntryRect();
}

// Does nothing while the renderer is unlinked, so setters may run before it is in a canvas. The
// index passed to the callback tells the closing entry (1) from the other (0).
template <class Write> void UIRenderer::ForEachLinkedEntry(Write write)
{
    for (int32_t i = 0; i < 2; ++i)
    {
        CanvasRendererLink& link = m_Links[i];
        if (!link.IsLinked())
            continue;
        write(link.list->GetEntry(link), *link.list, i);
        link.list->batchesDirty = 1;
    }
}

void UIRenderer::UpdateEntryStencilMode()
{
    ForEachLinkedEntry(
        [this](CanvasRenderEntry& entry, CanvasRenderList&, int32_t link) {
            entry.stencilMode =
                link == 1 ? kStencilMaskClose : (m_IsMask != 0 ? kStencilMaskOpen : kStencilPlain);
        });
}

void UIRenderer::UpdateEntryMaterial()
{
    ForEachLinkedEntry(
        [this](CanvasRenderEntry& entry, CanvasRenderList&, int32_t)
        {
            // Chosen by the entry's own mode, not by m_IsMask, so mode and material still agree
            // between SetIsMask and the next linking.
            entry.material = entry.stencilMode == kStencilMaskClose  ? m_MaskCloseMaterial
                             : entry.stencilMode == kStencilMaskOpen ? m_MaskOpenMaterial
                                                                     : m_Material;
            entry.texture = m_Texture;
        });
}

void UIRenderer::UpdateEntryColor()
{
    ForEachLinkedEntry([this](CanvasRenderEntry& entry, CanvasRenderList&, int32_t)
                       { entry.color = m_Color; });
}

void UIRenderer::UpdateEntryVertices()
{
    ForEachLinkedEntry(
        [this](CanvasRenderEntry& entry, CanvasRenderList&, int32_t)
        {
            entry.vertices = m_Vertices;
            entry.vertexCount = m_VertexCount;
        });
}

void UIRenderer::UpdateEntryMatrix()
{
    if (GetGameObjectOrNull() == nullptr)
        return;
    const Matrix4x4f localToWorld = GetGameObject().GetTransform()->GetLocalToWorldMatrix();
    // The world matrix is read once, but the product is made per entry, since it uses the matrix
    // of the list that holds the entry.
    ForEachLinkedEntry([&localToWorld](CanvasRenderEntry& entry, CanvasRenderList& list, int32_t)
                       { Matrix4x4f::MultiplyAffine(list.matrix, localToWorld, entry.matrix); });
}

void UIRenderer::UpdateEntryBounds()
{
    MinMaxAABB bounds;
    for (int32_t i = 0; i < m_VertexCount; ++i)
        bounds.Encapsulate(m_Vertices[i].position);
    ForEachLinkedEntry([&bounds](CanvasRenderEntry& entry, CanvasRenderList&, int32_t)
                       { entry.localBounds = bounds; });
}

void UIRenderer::UpdateEntryRect()
{
    ForEachLinkedEntry([](CanvasRenderEntry& entry, CanvasRenderList&, int32_t)
                       { entry.rect = ComputeEntryRect(entry.localBounds, entry.matrix); });
}
} // namespace UI
