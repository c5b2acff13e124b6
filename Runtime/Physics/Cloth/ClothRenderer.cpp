/*
 * Draws the InteractiveCloth on the same game object from one interleaved vertex buffer that is
 * refilled only when needed. TakeResults brings in the kit's latest results and recomputes the
 * bounds; Render and UpdateTransformInfo both call it. Render then has FillBuffer write the
 * arrays, and the records of uploaded channels and indices decide what can be skipped next time.
 * Vertices are treated as world space, so the transform serves only for the local bounds. Changes
 * of visibility pause and resume the cloth.
 */
#include "Runtime/Physics/Cloth/ClothRenderer.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/VertexStreams.h"
#include "Runtime/Physics/Cloth/InteractiveCloth.h"

IMPLEMENT_OBJECT_SERIALIZE(Vexel::ClothRenderer)

namespace Vexel
{
namespace
{
// The channels FillBuffer can offer for any cloth: positions and normals are read directly, and
// missing colours are filled in.
constexpr uint32_t kPositionNormalColor =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelColor);
} // namespace

ClothRenderer::ClothRenderer(MemoryLabel label) : Renderer(kRendererCloth, label) {}

ClothRenderer::~ClothRenderer()
{
    if (m_VertexBuffer != nullptr && GetGfxDevice() != nullptr)
        GetGfxDevice()->DeleteVBO(m_VertexBuffer);
}

template <class TransferFunction> void ClothRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible", 0);
}

void ClothRenderer::Reset()
{
    m_PauseWhenNotVisible = true;
}

void ClothRenderer::PostLoad(int32_t mode)
{
    Renderer::PostLoad(mode);
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (m_VertexBuffer != nullptr)
        device->DeleteVBO(m_VertexBuffer);
    m_VertexBuffer = device->CreateVBO();
    if (m_VertexBuffer != nullptr)
    {
        m_VertexBuffer->SetVertexStreamMode(0, kStreamModeDynamic);
        m_VertexBuffer->SetIndicesDynamic(true);
    }
    // The new buffer holds nothing yet, so the records are reset: with no channels recorded, a
    // Render that asks for one refills, and a count of -1 matches no real index count, which
    // forces the index upload too.
    m_BufferChannels = 0;
    m_UploadedIndices = nullptr;
    m_UploadedIndexCount = -1;
}

// Looked up at each call and not kept, so a removed component leaves no stale pointer; callers
// must expect null.
InteractiveCloth* ClothRenderer::GetCloth() const
{
    const GameObject* gameObject = GetGameObjectOrNull();
    return gameObject != nullptr ? gameObject->QueryComponent<InteractiveCloth>() : nullptr;
}

void ClothRenderer::TakeResults(InteractiveCloth& cloth)
{
    // Has to run before the counts and positions are read below. Clearing the kit count then marks
    // these results as taken.
    cloth.UpdateRenderBuffers();
    cloth.ClearKitVertexCount();
    const uint32_t vertices = cloth.GetSyncedVertexCount();
    if (vertices != 0)
    {
        // The drawn vertices: the first W positions of the drawn array.
        const Vector3f* positions = cloth.GetDrawnPositions();
        // With a remap several drawn vertices can share one simulated vertex, so the synced count
        // could stop short and leave drawn vertices out of the box.
        const uint32_t drawn = cloth.DrawsSimulationArrays() ? vertices : cloth.GetRenderVertexCount();
        // Starts from the first vertex and not from zero, which would pull the world origin into
        // the box; the check above guarantees that one exists.
        MinMaxAABB box(positions[0], positions[0]);
        for (uint32_t i = 1; i < drawn; ++i)
            box.Encapsulate(positions[i]);
        m_Bounds = AABB(box);
        // Centre and extent round: widen the extent until the box holds its extreme vertices.
        for (int axis = 0; axis < 3; ++axis)
            while (m_Bounds.m_Center[axis] - m_Bounds.m_Extent[axis] > box.m_Min[axis] ||
                   m_Bounds.m_Center[axis] + m_Bounds.m_Extent[axis] < box.m_Max[axis])
                m_Bounds.m_Extent[axis] = std::nextafter(m_Bounds.m_Extent[axis], FLT_MAX);
    }
    else
        m_Bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    MarkSceneNodeDirty();
    m_SyncPending = false;
}

void ClothRenderer::FillBuffer(InteractiveCloth& cloth, uint32_t requested)
{
    const size_t size = cloth.GetDrawnPositionCapacity();
    uint32_t available = kPositionNormalColor;
    // An optional channel counts only if its array is as long as the drawn positions; otherwise
    // the copy loop could read past its end.
    if (cloth.GetUV0().size() == size)
        available |= 1u << kShaderChannelTexCoord0;
    if (cloth.GetUV1().size() == size)
        available |= 1u << kShaderChannelTexCoord1;
    if (cloth.GetTangents().size() == size)
        available |= 1u << kShaderChannelTangent;
    dynamic_array<ColorRGBA32>& colors = cloth.GetColors();
    // Missing colours become opaque white, so a shader that multiplies by the vertex colour leaves
    // the cloth's look unchanged.
    if (colors.size() != size)
        colors.resize_initialized(static_cast<uint32_t>(size), ColorRGBA32{0xFFFFFFFFu});
    const uint32_t channels = requested & available;

    const uint32_t vertexCount = cloth.GetRenderVertexCount();
    VertexUploadRecord layout;
    uint32_t offset = 0;
    // Packs the chosen channels in channel order into stream 0. With position, normal and colour,
    // at the 12, 12 and 4 bytes copied below, the offsets are 0, 12 and 24 and the stride is 28;
    // 100 vertices then need 2800 bytes.
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        if ((channels & (1u << c)) == 0)
            continue;
        layout.channels[c].stream = 0;
        layout.channels[c].offset = static_cast<uint8_t>(offset);
        layout.channels[c].format = static_cast<uint8_t>(GetVertexChannelFormat(c));
        layout.channels[c].dimension = static_cast<uint8_t>(GetVertexChannelDimension(c));
        offset += static_cast<uint32_t>(GetVertexChannelSize(c));
    }
    layout.streams[0].channelMask = channels;
    layout.streams[0].stride = static_cast<uint8_t>(offset);
    layout.vertexCount = vertexCount;
    layout.dataSize = offset * vertexCount;
    m_VertexBuffer->SetVertexStreamMode(0, kStreamModeKeepCopy);
    m_VertexBuffer->UpdateVertexData(layout);
    IndexBufferData indices;
    indices.indices = cloth.GetDrawnIndices();
    indices.count = static_cast<int32_t>(cloth.GetRenderIndexCount());
    indices.topologyMask = 1u;

    VertexStreamMapping mapping;
    // On failure no indices are uploaded, and m_BufferChannels and the index records keep their
    // earlier values.
    if (!m_VertexBuffer->MapVertexStream(mapping, 0))
        return;
    auto* out = static_cast<uint8_t*>(mapping.data);
    const Vector3f* positions = cloth.GetDrawnPositions();
    const Vector3f* normals = cloth.GetDrawnNormals();
    const bool wantsNormal = (channels & (1u << kShaderChannelNormal)) != 0;
    const bool wantsColor = (channels & (1u << kShaderChannelColor)) != 0;
    const bool wantsUV0 = (channels & (1u << kShaderChannelTexCoord0)) != 0;
    const bool wantsUV1 = (channels & (1u << kShaderChannelTexCoord1)) != 0;
    const bool wantsTangent = (channels & (1u << kShaderChannelTangent)) != 0;
    const bool wantsPosition = (channels & 1u) != 0;
    // Writes the vertices one after another without gaps. The order and byte counts of these
    // blocks must match the layout above: a channel changed in one place only would shift the data
    // that follows it.
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        if (wantsPosition)
        {
            std::memcpy(out, &positions[i], 12);
            out += 12;
        }
        if (wantsNormal)
        {
            std::memcpy(out, &normals[i], 12);
            out += 12;
        }
        if (wantsColor)
        {
            std::memcpy(out, &colors[i], 4);
            out += 4;
        }
        if (wantsUV0)
        {
            std::memcpy(out, &cloth.GetUV0()[i], 8);
            out += 8;
        }
        if (wantsUV1)
        {
            std::memcpy(out, &cloth.GetUV1()[i], 8);
            out += 8;
        }
        if (wantsTangent)
        {
            std::memcpy(out, &cloth.GetTangents()[i], 16);
            out += 16;
        }
    }
    m_VertexBuffer->UnmapVertexStream(0);
    // Replaced, not merged: the buffer now holds only this fill's channels, so a pass that needs
    // another one causes a new fill.
    m_BufferChannels = channels;
    // The indices change only when the cloth is built again or tears: a refill of the
    // positions alone leaves them in the buffer.
    if (indices.indices != m_UploadedIndices || indices.count != m_UploadedIndexCount ||
        cloth.GetMeshGeneration() != m_UploadedGeneration || m_VertexBuffer->IsIndexBufferLost())
    {
        // The records change together with the upload, so the next fill can tell that these
        // indices are already in the buffer.
        m_VertexBuffer->UpdateIndexData(indices);
        m_UploadedIndices = indices.indices;
        m_UploadedIndexCount = indices.count;
        m_UploadedGeneration = cloth.GetMeshGeneration();
    }
}

void ClothRenderer::Render(int32_t, const VertexChannelMap& channels)
{
    InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr || m_VertexBuffer == nullptr ||
        (cloth->GetSyncedVertexCount() == 0 && cloth->GetKitVertexCount() == 0))
        return;
    const uint32_t requested = channels.channelMask;
    const bool newResults = cloth->GetKitVertexCount() != 0;
    // Refills if the pass needs a channel the buffer lacks, results are waiting or the contents
    // were lost. A buffer with position, normal and colour serves a pass that asks for position
    // and normal as it is; one that also asks for the first UV set causes a refill.
    if ((requested & ~m_BufferChannels) != 0 || newResults || m_VertexBuffer->IsVertexBufferLost())
    {
        // Must come before FillBuffer, which reads the arrays and counts updated here.
        if (newResults)
            TakeResults(*cloth);
        FillBuffer(*cloth, requested);
    }
    ApplyRendererProperties(*GetGfxDevice(), *this);
    m_VertexBuffer->DrawVBO(channels, 0, cloth->GetSyncedIndexCount(), 0, 0, cloth->GetRenderVertexCount());
}

void ClothRenderer::UpdateTransformInfo()
{
    TransformInfo& info = GetTransformInfoForUpdate();
    // The positions are already in world space; the object's own matrix would move the cloth a
    // second time.
    info.worldMatrix.SetIdentity();
    info.invScale = 1.0f;
    info.transformType = 0;
    // Pending results are taken before m_Bounds is read below, since TakeResults is what sets it.
    if (m_SyncPending)
        if (InteractiveCloth* cloth = GetCloth())
            TakeResults(*cloth);
    info.worldAABB = m_Bounds;
    const Transform* transform = GetGameObjectOrNull() != nullptr ? GetGameObject().GetTransform() : nullptr;
    // The world box is the known one, so the local box is derived from it through the inverse
    // transform, with scale left out.
    if (transform != nullptr)
        TransformAABBByMatrix(m_Bounds, transform->GetWorldToLocalMatrixNoScale(), info.localAABB);
    else
        info.localAABB = m_Bounds;
}

void ClothRenderer::RendererBecameInvisible()
{
    Renderer::RendererBecameInvisible();
    if (!m_PauseWhenNotVisible)
        return;
    InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr)
        return;
    // Remembers that the pause came from here, so RendererBecameVisible lifts it even if
    // m_PauseWhenNotVisible was switched off in between.
    m_PausedByInvisibility = true;
    cloth->Suspend(true);
}

void ClothRenderer::RendererBecameVisible()
{
    Renderer::RendererBecameVisible();
    if (!m_PausedByInvisibility)
        return;
    // Cleared even if the cloth component has gone since. Suspend(false) lifts only the renderer's
    // reason, so a disabled cloth stays paused.
    m_PausedByInvisibility = false;
    if (InteractiveCloth* cloth = GetCloth())
        cloth->Suspend(false);
}
} // namespace Vexel
