// The canvas's collection: the render list refilled from the UI renderers below the canvas,
// a mask's closing entry after everything below it, a placeholder for each nested canvas at
// the place of its first renderer.

#include <algorithm>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/UIRenderer.h"

namespace UI
{
namespace
{
// A game object's own renderers in component order, then its children's, depth first,
// active or not.
void GatherRenderers(Transform& transform, dynamic_array<UIRenderer*>& out)
{
    const GameObject& gameObject = transform.GetGameObject();
    const int32_t components = gameObject.GetComponentCount();
    for (int32_t i = 0; i < components; ++i)
        if (IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), ClassID::UIRenderer))
            if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                out.push_back(static_cast<UIRenderer*>(component));
    const int32_t children = transform.GetChildrenCount();
    for (int32_t i = 0; i < children; ++i)
        if (Transform* child = transform.GetChild(i))
            GatherRenderers(*child, out);
}

bool IsProperAncestor(const Transform& ancestor, const Transform& transform)
{
    for (const Transform* t = transform.GetParent(); t != nullptr; t = t->GetParent())
        if (t == &ancestor)
            return true;
    return false;
}

Transform& TransformOf(const Component& component)
{
    return *component.GetGameObject().GetTransform();
}
} // namespace

void Canvas::CollectRenderers()
{
    dynamic_array<UIRenderer*> renderers(kMemTempAlloc);
    GatherRenderers(TransformOf(*this), renderers);
    m_RenderList.Clear();
    for (Canvas* child : m_Children)
        child->m_SortKey = -1.0f;
    dynamic_array<UIRenderer*> masks(kMemTempAlloc);
    int32_t order = 0;
    for (UIRenderer* renderer : renderers)
    {
        // Masks that do not hold this renderer close first, so that a mask after a sibling
        // mask opens outside the sibling's region, not inside it.
        while (!masks.empty() && !IsProperAncestor(TransformOf(*masks.back()), TransformOf(*renderer)))
        {
            UIRenderer::LinkToCanvas(*masks.back(), *this, kLinkMaskClose);
            masks.pop_back();
        }
        if (renderer->IsMask())
            masks.push_back(renderer);
        Canvas* found =
            UIRenderer::LinkToCanvas(*renderer, *this, renderer->IsMask() ? kLinkMaskOpen : kLinkPlain);
        if (found != nullptr && found != this && found->m_ParentCanvas == this && found->m_SortKey == -1.0f)
        {
            FillPlaceholderEntry(*found, m_RenderList.AppendEntry());
            found->m_SortKey = static_cast<float>(order++);
        }
    }
    while (!masks.empty())
    {
        UIRenderer::LinkToCanvas(*masks.back(), *this, kLinkMaskClose);
        masks.pop_back();
    }
    std::sort(m_Children.begin(), m_Children.end(),
              [](const Canvas* a, const Canvas* b) { return a->m_SortKey < b->m_SortKey; });
    m_RenderList.batchesDirty = 1;
    m_RenderList.needsCollect = 0;
}

void Canvas::FillPlaceholderEntry(Canvas& nested, CanvasRenderEntry& entry)
{
    entry = CanvasRenderEntry{};
    const Matrix4x4f localToWorld = TransformOf(nested).GetLocalToWorldMatrix();
    Matrix4x4f::MultiplyAffine(nested.m_RenderList.matrix, localToWorld, entry.matrix);
    // Without a rect transform the box stays empty: its NaN rect overlaps every entry, so
    // the nested canvas keeps its place in the drawing order.
    if (const RectTransform* rect = FindRectTransform(nested.GetGameObject()))
    {
        const Vector2f& p = rect->GetPosition();
        const Vector2f& s = rect->GetSizeDelta();
        entry.localBounds.Encapsulate(Vector3f(p.x, p.y, 0.0f));
        entry.localBounds.Encapsulate(Vector3f(p.x + s.x, p.y + s.y, 0.0f));
    }
    entry.rect = ComputeEntryRect(entry.localBounds, entry.matrix);
    entry.isPlaceholder = 1;
    entry.material = 0;
    entry.texture = 0;
    entry.color = ColorRGBA32{0};
    entry.vertices = nullptr;
    entry.vertexCount = 0;
    entry.stencilMode = kStencilPlain;
}
} // namespace UI
