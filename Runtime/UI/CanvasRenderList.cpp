/*
 * Maintains the entries and the back-pointers that let the list reset renderer links when it is
 * emptied. A link finds its entry by index, so entries stay in place until the whole list is
 * cleared.
 */
#include "Runtime/UI/CanvasRenderList.h"

#include <limits>

namespace UI
{
Rectf ComputeEntryRect(const MinMaxAABB& localBounds, const Matrix4x4f& matrix)
{
    if (localBounds.IsEmpty())
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return Rectf{nan, nan, nan, nan};
    }
    AABB box;
    TransformAABBByCorners(AABB(localBounds), matrix, box);
    // Centre (5, 5) with extent (2, 1) gives corner (3, 4) and size 4 by 2.
    return Rectf{box.m_Center.x - box.m_Extent.x, box.m_Center.y - box.m_Extent.y, 2.0f * box.m_Extent.x,
                 2.0f * box.m_Extent.y};
}

void CanvasRenderList::Link(CanvasRendererLink& link)
{
    link.list = this;
    link.index = static_cast<int32_t>(m_Entries.size());
    m_Entries.emplace_back();
    m_Links.push_back(&link);
    batchesDirty = 1;
    needsCollect = 1;
}

void CanvasRenderList::Unlink(CanvasRendererLink& link)
{
    if (link.list == this)
    {
        // The slot is nulled, not erased, and the entry stays, so the indices held by other links
        // remain valid.
        for (CanvasRendererLink*& backPointer : m_Links)
            if (backPointer == &link)
                backPointer = nullptr;
        link = CanvasRendererLink{};
    }
    batchesDirty = 1;
    needsCollect = 1;
}

void CanvasRenderList::ResetLinks()
{
    for (CanvasRendererLink* link : m_Links)
        if (link != nullptr && link->list == this)
            *link = CanvasRendererLink{};
}

void CanvasRenderList::Clear()
{
    ResetLinks();
    m_Links.resize_uninitialized(0);
    m_Entries.resize_uninitialized(0);
}

void CanvasRenderList::Release()
{
    ResetLinks();
    m_Links.clear();
    m_Entries.clear();
}
} // namespace UI
