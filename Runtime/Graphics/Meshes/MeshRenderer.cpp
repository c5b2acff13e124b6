/*
 * Chooses the mesh a renderer shows and draws it alone or in batches. Message handlers and setters
 * mostly just raise m_ScaleCheck and m_RebuildScaled; GetMeshForRendering acts on them at the next
 * draw, returning the shared mesh or a private copy with non-uniform scale applied to its
 * vertices. RenderBatched walks a list of entries and hands each stretch to a static run, a
 * dynamic run or a single draw, and the run functions return how many entries they took. The
 * cached mesh is a raw pointer, dropped when the mesh announces its deletion.
 */
#include "Runtime/Graphics/Meshes/MeshRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/NeverDestroyed.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Meshes/DrawUtilities.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Player/BuildSettings.h"

IMPLEMENT_OBJECT_SERIALIZE(MeshRenderer)

MeshRenderer::MeshRenderer(MemoryLabel label) : Renderer(kRendererMesh, label) {}

MeshRenderer::~MeshRenderer()
{
    DestroyScaledMesh();
    // The node sits in the mesh's list of users and must leave it before this object's memory
    // goes.
    m_MeshNode.RemoveFromList();
}

void MeshRenderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
    RegisterMessageCallback(kClassID, kOnDidModifyMeshBounds, &HandleMeshBounds, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kOnDidModifyMeshDelete, &HandleMeshDelete, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kOnDidModifyMesh, &HandleMeshModified, kMessageParameterNone);
}

void MeshRenderer::HandleTransformChanged(Object* receiver, int32_t, MessageData& data)
{
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(receiver);
    // A move or rotation without a scale change does not raise the flag, so the next draw can keep
    // the mesh it has.
    if ((data.value.intValue & kScaleChanged) != 0)
        renderer.m_ScaleCheck = true;
    // The mesh's box is in the renderer's own space.
    renderer.MarkTransformMoved();
}

void MeshRenderer::HandleMeshBounds(Object* receiver, int32_t, MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->MarkTransformDirty();
}

void MeshRenderer::HandleMeshDelete(Object* receiver, int32_t, MessageData&)
{
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(receiver);
    // The raw pointer would dangle once the mesh is gone. m_Mesh keeps its ID, so UpdateCachedMesh
    // can resolve it again later, and the null here makes that count as a first mesh.
    renderer.m_CachedMesh = nullptr;
    renderer.ForgetLocalBox();
}

void MeshRenderer::HandleMeshModified(Object* receiver, int32_t, MessageData&)
{
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(receiver);
    // Both flags are needed. m_ScaleCheck takes the next draw past the early return, and
    // m_RebuildScaled past the matrix comparison, which would otherwise hand back the old copy
    // because the scale itself has not changed.
    renderer.m_RebuildScaled = true;
    renderer.m_ScaleCheck = true;
    renderer.MarkTransformDirty();
}

void MeshRenderer::PostLoad(int32_t mode)
{
    Renderer::PostLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::Deactivate(int32_t operation)
{
    Renderer::Deactivate(operation);
    // The scaled copy is kept and rebuilt at the next draw: a pooled object deactivated and
    // activated again would otherwise make a new mesh, with its buffers, at each reuse.
    m_ScaleCheck = true;
    m_RebuildScaled = true;
}

void MeshRenderer::SetSubsetIndex(int32_t slot, int32_t subMesh)
{
    Renderer::SetSubsetIndex(slot, subMesh);
    // GetMeshForRendering skips the scale check for a static-batched renderer but still prefers a
    // scaled copy if there is one, so a copy left here would be drawn in place of the batch's
    // mesh.
    DestroyScaledMesh();
}

void MeshRenderer::SetSharedMesh(int32_t mesh)
{
    m_Mesh = PPtr<Mesh>(mesh);
    UpdateCachedMesh();
}

int32_t MeshRenderer::GetStaticBatchIndex() const
{
    // The key is the shared mesh's ID, so renderers whose batches live in the same combined mesh
    // compare equal; 0 means no batch.
    return IsStaticBatched() && m_CachedMesh != nullptr ? m_CachedMesh->GetInstanceID() : 0;
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = ResolveMesh(m_Mesh.GetInstanceID());
    // Setting the same mesh again keeps the subsets, the scaled copy and the place in the mesh's
    // user list.
    if (mesh == m_CachedMesh)
        return;
    // A renderer given another mesh is no longer part of its static batch; the first mesh
    // after loading keeps the loaded subsets.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_ScaleCheck = true;
    m_RebuildScaled = true;
    m_CachedMesh = mesh;
    MarkTransformDirty();
    // The node is in one mesh's list at a time, so it leaves the old list before joining the new
    // one, and stays out when there is no mesh.
    m_MeshNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->AddObjectUser(m_MeshNode);
}

void MeshRenderer::UpdateLocalAABB()
{
    AABB& box = GetTransformInfoForUpdate().localAABB;
    if (m_CachedMesh == nullptr)
    {
        box = AABB(Vector3f::zero, Vector3f::zero);
        return;
    }
    const dynamic_array<uint32_t>& subsets = GetSubsetIndices();
    if (subsets.empty())
    {
        box = m_CachedMesh->GetLocalAABB();
        return;
    }
    // The union of the batched sub-meshes' boxes; subsets past the sub-mesh table are
    // skipped, and none valid gives the zero box.
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Starting inside out lets the first valid box set both corners.
    Vector3f minimum(kInfinity, kInfinity, kInfinity);
    Vector3f maximum(-kInfinity, -kInfinity, -kInfinity);
    bool any = false;
    const int32_t count = GetMaterialCount();
    for (int32_t slot = 0; slot < count; ++slot)
    {
        // A negative index turns into a huge unsigned one (-1 becomes 4294967295), so the single
        // test below rejects it too.
        const uint32_t subMesh = static_cast<uint32_t>(GetSubsetIndex(slot));
        if (subMesh >= m_CachedMesh->GetSubMeshCount())
            continue;
        const AABB& part = m_CachedMesh->GetSubMesh(subMesh).localAABB;
        minimum = Min(minimum, part.GetMin());
        maximum = Max(maximum, part.GetMax());
        any = true;
    }
    // The box is stored as centre and half size: parts spanning 0 to 2 and 4 to 6 on an axis give
    // centre 3 and half size 3. With no valid part the infinities would add up to NaN, hence the
    // zero box.
    box = any ? AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f)
              : AABB(Vector3f::zero, Vector3f::zero);
}

void MeshRenderer::DestroyScaledMesh()
{
    if (m_ScaledMesh == nullptr)
        return;
    DeleteObject(m_ScaledMesh);
    m_ScaledMesh = nullptr;
    // The next draw checks the scale again, so a renderer that is still scaled gets a new copy.
    m_ScaleCheck = true;
}

// Returns null without a cached mesh, otherwise the shared mesh or the scaled copy. It can create,
// refill or destroy that copy, so a pointer from an earlier call may no longer be valid after a
// scale change.
Mesh* MeshRenderer::GetMeshForRendering()
{
    if (m_CachedMesh == nullptr)
        return nullptr;
    // A static-batched renderer leaves here with m_ScaleCheck untouched, so a pending check still
    // happens once it is out of the batch.
    if (!m_ScaleCheck || IsStaticBatched())
        return m_ScaledMesh != nullptr ? m_ScaledMesh : m_CachedMesh;
    m_ScaleCheck = false;
    const Transform* transform = GetTransformForRendering();
    Matrix4x4f matrix;
    Matrix4x4f residual;
    float uniformScale = 1.0f;
    const uint8_t type =
        transform != nullptr ? transform->ComputeWorldMatrixSplitScale(matrix, residual, uniformScale) : 0;
    // A copy is made just for non-uniform scale, and needs the vertices in CPU memory to transform
    // them. No transform gives type 0 and counts as unscaled.
    if ((type & kNonUniformScaleTransform) == 0 || m_CachedMesh->GetVertexData().GetDataPtr() == nullptr)
    {
        DestroyScaledMesh();
        // DestroyScaledMesh raises the flag when it deletes a copy; clearing it again spares the
        // next draw a needless check.
        m_ScaleCheck = false;
        m_RebuildScaled = false;
        return m_CachedMesh;
    }
    if (m_ScaledMesh != nullptr && !m_RebuildScaled)
    {
        // The comparison is with the matrix the copy was built from, not the one last drawn, so
        // tiny changes cannot add up unnoticed. An element going from 2.0 to 2.001 differs by more
        // than 0.00001 and forces a rebuild.
        bool same = true;
        for (int i = 0; i < 16; ++i)
            same = same && std::fabs(m_ScaledMatrix[i] - residual[i]) <= 1e-5f;
        if (same)
            return m_ScaledMesh;
    }
    // An existing copy is refilled below instead of replaced, so the object is created once until
    // DestroyScaledMesh removes it.
    if (m_ScaledMesh == nullptr)
    {
        constexpr uint32_t kScaledMeshHideFlags = 13;
        m_ScaledMesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemBaseObject);
        m_ScaledMesh->SetHideFlags(kScaledMeshHideFlags);
    }
    m_RebuildScaled = false;
    // Recorded together with the refill, so that the next check compares against what the copy
    // really holds.
    m_ScaledMatrix = residual;
    m_ScaledMesh->CopyTransformed(*m_CachedMesh, residual);
    return m_ScaledMesh;
}

void MeshRenderer::Render(int32_t subsetIndex, const VertexChannelMap& channels)
{
    Mesh* mesh = GetMeshForRendering();
    if (mesh == nullptr)
        return;
    ApplyRendererProperties(*GetGfxDevice(), *this);
    DrawMeshSubset(channels, *mesh, subsetIndex);
}

bool MeshRenderer::CanDynamicBatchMesh(const Mesh& mesh, uint32_t subMesh, uint32_t channelMask)
{
    constexpr uint32_t kMaxVertices = 300;
    constexpr uint32_t kMaxChannelUnits = 900;
    const VertexData& data = mesh.GetVertexData();
    // Batching reads indices and vertices on the CPU, so both must be present there.
    if (mesh.m_MeshCompression != 0 || mesh.GetIndexBuffer().empty() || data.GetDataPtr() == nullptr ||
        subMesh >= mesh.GetSubMeshCount())
        return false;
    const uint32_t vertexCount = mesh.GetSubMesh(subMesh).vertexCount;
    // The channels counted are those the pass asks for, even ones the mesh lacks. Three channels
    // allow the full 300 vertices, four allow 225 and five allow 180, as 225 * 4 and 180 * 5 both
    // reach 900 exactly.
    if (vertexCount > kMaxVertices ||
        vertexCount * static_cast<uint32_t>(std::popcount(channelMask)) > kMaxChannelUnits)
        return false;
    // The CPU transform reads floats, and colours as 32-bit colours.
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        // A requested channel the mesh does not have sets no condition on the format.
        if ((channelMask & (1u << channel)) == 0 || !data.HasChannel(channel))
            continue;
        const uint8_t format = data.GetChannel(channel).format;
        const uint8_t full = channel == kShaderChannelColor ? kFormatPackedColor : kFormatFloat32;
        if (format != full)
            return false;
    }
    return true;
}

namespace
{
// One entry's mesh for rendering, its device buffer for the pass and its sub-mesh (the index
// limited to the sub-meshes there are); mesh and buffer null when the entry draws nothing.
struct EntryDraw
{
    Mesh* mesh = nullptr;
    VBO* vbo = nullptr;
    uint32_t subMesh = 0;
};

EntryDraw PrepareEntry(const DrawBatchEntry& entry, uint32_t channelMask)
{
    EntryDraw draw;
    // The cast is unchecked: entries passed here must hold a MeshRenderer.
    Mesh* mesh = static_cast<MeshRenderer*>(entry.renderer)->GetMeshForRendering();
    // Without sub-meshes the last index computed below would wrap around.
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return draw;
    VBO* vbo = mesh->GetVertexBuffer(channelMask);
    if (vbo == nullptr)
        return draw;
    draw.mesh = mesh;
    draw.vbo = vbo;
    const uint32_t last = mesh->GetSubMeshCount() - 1;
    // With 3 sub-meshes, index 5 draws sub-mesh 2 and index -1 draws sub-mesh 0.
    draw.subMesh = entry.subsetIndex < 0 ? 0 : std::min(static_cast<uint32_t>(entry.subsetIndex), last);
    return draw;
}

// Indices a sub-mesh adds to a batch: strips gain one index alone, three joined to a run.
uint32_t BatchIndexCount(const SubMesh& sub, bool first)
{
    if (sub.topology != kPrimitiveTriangleStrip)
        return sub.indexCount;
    // Strips of 10 and 8 indices count 11 and 11, so 22 together; triangle lists of those sizes
    // count 18.
    return sub.indexCount + (first ? 1u : 3u);
}

// The entries drawn with their own matrices, the first renderer's properties and the inverse
// scale the batch found on the device.
void DrawOneByOne(const DrawBatchEntry* entries, int32_t count, const VertexChannelMap& channels,
                  float inverseScale)
{
    GfxDevice& device = *GetGfxDevice();
    for (int32_t e = 0; e < count; ++e)
    {
        const EntryDraw draw = PrepareEntry(entries[e], channels.channelMask);
        if (draw.mesh == nullptr)
            continue;
        ApplyRendererProperties(device, *entries[0].renderer);
        device.SetInverseScale(inverseScale);
        ApplyObjectMatrix(entries[e].matrix, entries[e].transformType);
        DrawVBOSubMesh(*draw.vbo, *draw.mesh, channels, static_cast<int32_t>(draw.subMesh));
    }
}

// The static batch starting at entries[0]; returns the entries it took.
int32_t RenderStaticRun(const DrawBatchEntry* entries, int32_t count, const VertexChannelMap& channels,
                        const EntryDraw& first, float inverseScale)
{
    const MeshRenderer& renderer = *static_cast<const MeshRenderer*>(entries[0].renderer);
    const int32_t key = renderer.GetStaticBatchIndex();
    const uint32_t mask = channels.channelMask;
    const SubMesh& firstSub = first.mesh->GetSubMesh(first.subMesh);
    const uint32_t maskedChannels = first.mesh->GetBufferChannels() & mask;
    uint32_t indexTotal = BatchIndexCount(firstSub, true);
    int32_t run = 1;
    // The scan stops at the first entry that does not fit and never looks beyond it, so the
    // drawing order is kept; that entry starts the caller's next run.
    while (run < count)
    {
        const DrawBatchEntry& entry = entries[run];
        const MeshRenderer& next = *static_cast<const MeshRenderer*>(entry.renderer);
        if (entry.transformType != entries[0].transformType || !next.IsStaticBatched() ||
            next.GetStaticBatchIndex() != key)
            break;
        const EntryDraw draw = PrepareEntry(entry, mask);
        // A shared device buffer is required because the whole run is drawn from the first entry's
        // buffer at the end.
        if (draw.mesh == nullptr || draw.vbo != first.vbo ||
            (draw.mesh->GetBufferChannels() & mask) != maskedChannels)
            break;
        const SubMesh& sub = draw.mesh->GetSubMesh(draw.subMesh);
        if (sub.topology != firstSub.topology)
            break;
        const uint32_t added = BatchIndexCount(sub, false);
        // The limit covers the indices added for joining strips. The first entry is taken without
        // this test.
        if (indexTotal + added > GfxDevice::GetStaticBatchIndexLimit())
            break;
        indexTotal += added;
        ++run;
    }
    if (run < 2 || first.mesh->GetIndexBuffer().empty())
    {
        DrawOneByOne(entries, run, channels, inverseScale);
        return run;
    }
    GfxDevice& device = *GetGfxDevice();
    // When the device refuses the batch, the same entries are drawn singly, and the caller still
    // advances by the full run.
    if (!device.BeginStaticBatching(channels, firstSub.topology))
    {
        DrawOneByOne(entries, run, channels, inverseScale);
        return run;
    }
    // One index array serves the run, and each sub-mesh is found in it by its byte offset.
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(first.mesh->GetIndexBuffer().data());
    for (int32_t e = 0; e < run; ++e)
    {
        // The scan kept no results, so each entry is prepared again. Its mesh needs no null test,
        // because an entry without one would have ended the run.
        const EntryDraw draw = PrepareEntry(entries[e], mask);
        const SubMesh& sub = draw.mesh->GetSubMesh(draw.subMesh);
        device.StaticBatchMesh(sub.firstVertex, sub.vertexCount, indices, sub.firstByte, sub.indexCount);
    }
    // A single matrix, the first entry's, places the whole run, so the sub-meshes must already lie
    // in a common space.
    device.EndStaticBatching(*first.vbo, entries[0].matrix, entries[0].transformType);
    return run;
}

// The dynamic batch starting at entries[0], which qualifies; returns the entries it took.
int32_t RenderDynamicRun(const DrawBatchEntry* entries, int32_t count, const VertexChannelMap& channels,
                         const EntryDraw& first, float inverseScale)
{
    constexpr uint32_t kMaxBatchVertices = 65536;
    constexpr uint32_t kMaxBatchIndices = 32000;
    const uint32_t mask = channels.channelMask;
    const SubMesh& firstSub = first.mesh->GetSubMesh(first.subMesh);
    const uint32_t maskedChannels = first.mesh->GetBufferChannels() & mask;
    uint32_t vertexTotal = firstSub.vertexCount;
    uint32_t indexTotal = BatchIndexCount(firstSub, true);
    int32_t lastTransformType = entries[0].transformType;
    // What the scan found, for the draw: kept between runs (main thread), so batching the same
    // renderers every frame asks for no memory.
    static NeverDestroyed<dynamic_array<EntryDraw>> kept(kMemRenderer);
    // The array is shared by all calls, so this function must not be entered again while a run is
    // in progress.
    dynamic_array<EntryDraw>& draws = kept.Get();
    draws.resize_uninitialized(0);
    // Room for a typical run from the first: the array grows at the first long runs only.
    constexpr size_t kFirstRunRoom = 64;
    // A run is never longer than count, so the pushes below do not have to grow the array.
    draws.reserve(std::max(static_cast<size_t>(count), kFirstRunRoom));
    // From here on draws[i] belongs to entries[i], and back() has an element for the first
    // comparison.
    draws.push_back(first);
    int32_t run = 1;
    while (run < count)
    {
        const DrawBatchEntry& entry = entries[run];
        if (entry.transformType != entries[0].transformType ||
            static_cast<const MeshRenderer*>(entry.renderer)->IsStaticBatched())
            break;
        const EntryDraw draw = PrepareEntry(entry, mask);
        if (draw.mesh == nullptr)
            break;
        const SubMesh& sub = draw.mesh->GetSubMesh(draw.subMesh);
        const uint32_t added = BatchIndexCount(sub, false);
        // The sub-mesh the entry before drew (most batches are one mesh many times) passed
        // the mesh checks already.
        const EntryDraw& previous = draws.back();
        // This holds for the first entry as well, since RenderBatched checked its mesh before
        // calling.
        const bool sameAsPrevious = draw.mesh == previous.mesh && draw.subMesh == previous.subMesh;
        if (!sameAsPrevious && (sub.topology != firstSub.topology ||
                                !MeshRenderer::CanDynamicBatchMesh(*draw.mesh, draw.subMesh, mask) ||
                                (draw.mesh->GetBufferChannels() & mask) != maskedChannels))
            break;
        // The vertex total stays at 65535 or less, which 16-bit indices can address, while the
        // index total may reach 32000 exactly.
        if (vertexTotal + sub.vertexCount >= kMaxBatchVertices || indexTotal + added > kMaxBatchIndices)
            break;
        vertexTotal += sub.vertexCount;
        indexTotal += added;
        lastTransformType = entry.transformType;
        draws.push_back(draw);
        ++run;
    }
    // Nothing to draw, but the run is still returned so that the caller moves past these entries.
    if (vertexTotal == 0 || indexTotal == 0)
        return run;
    // Some devices cannot batch the tangents of a pass.
    const bool tangentsForbidden =
        GetGraphicsCaps().batchingFlag && (mask & (1u << kShaderChannelTangent)) != 0;
    if (run < 2 || tangentsForbidden)
    {
        DrawOneByOne(entries, run, channels, inverseScale);
        return run;
    }
    GfxDevice& device = *GetGfxDevice();
    // The device is told the totals up front, including the extra indices that join strips.
    if (!device.BeginDynamicBatching(channels, maskedChannels, vertexTotal, indexTotal, firstSub.topology))
    {
        DrawOneByOne(entries, run, channels, inverseScale);
        return run;
    }
    // Each run of entries sharing a mesh goes to the device over one vertex record, its
    // ranges gathered on the stack and handed over a block at a time.
    constexpr uint32_t kRangeBlock = 64;
    DynamicBatchMeshRecord ranges[kRangeBlock];
    VertexUploadRecord vertices;
    for (int32_t e = 0; e < run;)
    {
        Mesh& mesh = *draws[static_cast<size_t>(e)].mesh;
        // The vertex record is filled once for neighbouring entries with the same mesh, and again
        // when the mesh changes.
        mesh.FillVertexBufferData(vertices, maskedChannels);
        const uint8_t* indexBytes = mesh.GetIndexBuffer().data();
        while (e < run && draws[static_cast<size_t>(e)].mesh == &mesh)
        {
            uint32_t gathered = 0;
            // This loop advances e for the two loops around it. 150 neighbouring entries of one
            // mesh go out as blocks of 64, 64 and 22.
            for (; gathered < kRangeBlock && e < run && draws[static_cast<size_t>(e)].mesh == &mesh; ++e)
            {
                const SubMesh& sub = mesh.GetSubMesh(draws[static_cast<size_t>(e)].subMesh);
                // The record points at the entry's matrix and the mesh's indices instead of
                // copying them, so both must stay in place until the block is handed over.
                ranges[gathered++] = DynamicBatchMeshRecord{
                    &entries[e].matrix, reinterpret_cast<const uint16_t*>(indexBytes + sub.firstByte),
                    sub.firstVertex, sub.vertexCount, sub.indexCount};
            }
            device.DynamicBatchMeshes(vertices, ranges, gathered);
        }
    }
    // The vertices are in world space: a uniformly scaled type draws as a non-uniform one,
    // whose normals the device renormalises.
    if ((lastTransformType & kUniformScaleTransform) != 0)
        lastTransformType = (lastTransformType & ~3) | kNonUniformScaleTransform;
    // The scale is already in the transformed vertices, so the draw must not apply an inverse
    // scale again. Later single draws put back the value that RenderBatched saved.
    device.SetInverseScale(1.0f);
    device.EndDynamicBatching(lastTransformType);
    return run;
}
} // namespace

void MeshRenderer::RenderBatched(const DrawBatchEntry* entries, int32_t count,
                                 const VertexChannelMap& channels)
{
    GfxDevice& device = *GetGfxDevice();
    // Read before the loop, because a dynamic batch overwrites the device's value with 1.
    const float inverseScale = device.GetBuiltinParamValues().instanceVector.w;
    // This reads entries[0] before any test of count, so the list must not be empty.
    ApplyRendererProperties(device, *entries[0].renderer);
    const BuildSettings* settings = TryGetBuildSettings();
    // Without build settings dynamic batching is on.
    const bool dynamicBatching = settings == nullptr || settings->enableDynamicBatching;
    constexpr uint32_t kMaxFirstIndices = 32000;
    for (int32_t e = 0; e < count;)
    {
        const EntryDraw first = PrepareEntry(entries[e], channels.channelMask);
        if (first.mesh == nullptr)
        {
            ++e;
            continue;
        }
        const MeshRenderer& renderer = *static_cast<const MeshRenderer*>(entries[e].renderer);
        // Static batching is tried first and does not depend on the dynamic batching setting. A
        // run holds at least one entry, so the loop always moves on.
        if (renderer.IsStaticBatched())
        {
            e += RenderStaticRun(entries + e, count - e, channels, first, inverseScale);
            continue;
        }
        const SubMesh& sub = first.mesh->GetSubMesh(first.subMesh);
        // A triangle strip of 31999 indices counts as 32000 and is drawn alone, while one of 31998
        // may still start a batch.
        if (dynamicBatching && sub.topology != kPrimitiveLineStrip &&
            BatchIndexCount(sub, true) < kMaxFirstIndices &&
            CanDynamicBatchMesh(*first.mesh, first.subMesh, channels.channelMask))
        {
            e += RenderDynamicRun(entries + e, count - e, channels, first, inverseScale);
            continue;
        }
        DrawOneByOne(entries + e, 1, channels, inverseScale);
        ++e;
    }
}
