/*
 * Holds a mesh's vertex channels, index buffer and sub-mesh table in step while they are resized,
 * replaced, measured and cleared, and tells its dependants of changes. Index edits pass through
 * ReplaceSubMeshIndices, which shifts the later sub-meshes' bytes and re-derives their offsets,
 * while readers get a clamped range from GetSubMeshIndexRange. Bounds use two remembered
 * shortcuts, the box of written positions and the per-sub-mesh index coverage, and both must be
 * forgotten once the data beneath them changes. SetChannelsDirty marks derived copies out of date
 * and messages the users, and NotifyBoundsChanged does the messaging for bounds alone.
 */
#include "Runtime/Graphics/Meshes/Mesh.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Meshes/IndexScan.h"
#include "Runtime/Graphics/Meshes/MeshIDPool.h"
#include "Runtime/Graphics/Meshes/MeshValidation.h"
#include "Runtime/Graphics/Meshes/PositionBounds.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// Normals and tangents shorter than this after a transform become zero.
constexpr float kMinNormalLength = 1e-5f;

// The length test comes before the division, so a zero-length vector gives zero instead of
// infinities or NaN. For example (0, 0, 2) gives (0, 0, 1), while a vector of length 1e-6 gives
// zero.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > kMinNormalLength ? v / length : Vector3f::zero;
}
} // namespace

Mesh::Mesh(MemoryLabel label)
    : NamedObject(label), m_BoneNameHashes(label), m_BindPose(label), m_CachedBonesBounds(label),
      m_Skin(label), m_CachedSkin2(label), m_CachedSkin1(label)
{
    // A new mesh has one sub-mesh without indices, the same table that Clear leaves behind.
    m_SubMeshes.push_back(SubMesh());
}

Mesh::~Mesh()
{
    // The clean-up must run while the user lists are still linked, because it sends the deletion
    // notices through them. Only afterwards are the lists emptied.
    CleanupResources();
    m_IntermediateUsers.Clear();
    m_ObjectUsers.clear();
}

Mesh* CreateMeshObject(int32_t postLoadMode, MemoryLabel label)
{
    void* block = AllocateWithLabel(sizeof(Mesh), label, 16, __FILE__, __LINE__);
    Mesh* mesh = new (block) Mesh(label);
    // The order matters: the object is registered under an instance ID, Reset sets its state, and
    // PostLoad then validates and uploads that state and takes the mesh ID.
    mesh->AllocateAndRegisterInstanceID();
    mesh->Reset();
    mesh->PostLoad(postLoadMode);
    return mesh;
}

Mesh* ResolveMesh(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    // The class comparison is what makes the static_cast valid, since an instance ID can name an
    // object of another class.
    return object != nullptr && object->GetClassIDFromFlags() == ClassID::Mesh ? static_cast<Mesh*>(object)
                                                                               : nullptr;
}

int32_t Mesh::CleanupResources()
{
    // Users are told before the collision shapes and the device buffer go, so their handlers still
    // run against a mesh that has both.
    ReleaseBatchToken();
    NotifyObjectUsers(kOnDidModifyMeshDelete);
    m_IntermediateUsers.Notify(kIntermediateMeshDeleted);
    m_CollisionMeshes.Release();
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteVBO(m_VBO);
    m_VBO = nullptr;
    // 0 means no ID. Resetting it here keeps a second run, such as the destructor's after the
    // clean-up slot, from freeing the same ID twice.
    if (m_MeshID != 0)
    {
        GetMeshIDPool().Free(m_MeshID);
        m_MeshID = 0;
    }
    return 1;
}

void Mesh::PostLoad(int32_t mode)
{
    Super::PostLoad(mode);
    // Validation comes before the collision and upload steps because both work from the loaded
    // data.
    ValidateLoadedMesh(*this);
    m_CollisionMeshes.FinishLoad(mode);
    // A mesh stored as not readable gives its CPU copies to the device right away.
    UploadMeshData(!m_IsReadable);
    // An ID already held is kept, so running PostLoad again does not use up another one.
    if (m_MeshID == 0)
        m_MeshID = GetMeshIDPool().Allocate();
}

void Mesh::PostLoadOnLoadingThread()
{
    m_CollisionMeshes.CookOnLoadingThread(*this, m_MeshUsageFlags);
}

void Mesh::SetBatchToken(uintptr_t token)
{
    // The token held so far is given back first; overwriting it would lose the only record of it.
    ReleaseBatchToken();
    m_BatchToken = token;
    m_HasBatchToken = true;
}

void Mesh::ReleaseBatchToken()
{
    // The flag, not the value, says whether a token is held, so 0 can be a real token. Without a
    // device the token is simply forgotten.
    if (!m_HasBatchToken)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->ReleaseBatchToken(m_BatchToken);
    m_BatchToken = 0;
    m_HasBatchToken = false;
}

const StreamsLayout& Mesh::GetStreamsLayout() const
{
    return !m_Skin.empty() || !m_Shapes.channels.empty() ? kTwoStreamLayout : kSingleStreamLayout;
}

const ChannelsLayout& Mesh::GetChannelsLayout() const
{
    // Skinning and blend shapes work on full-precision vertices; byte normals are decoded by
    // no device here, so compression 2 stays at full precision too.
    const bool deforms = !m_Skin.empty() || !m_Shapes.channels.empty();
    if (!deforms && m_StreamCompression == 1 && GetGraphicsCaps().hasHalfFloatVertices)
        return kHalfPrecisionChannelsLayout;
    return kFullPrecisionChannelsLayout;
}

uint32_t Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channels, const StreamsLayout& streams,
                              const ChannelsLayout& channelsLayout)
{
    const uint32_t oldChannels = m_VertexData.GetChannelMask();
    // All four properties must match to skip the resize: count, channel set, stream layout and
    // channel formats. The skip also keeps the batch token and leaves the dirty flag alone.
    if (vertexCount == m_VertexData.GetVertexCount() && channels == oldChannels &&
        m_VertexData.StreamsFitLayout(streams) && m_VertexData.ChannelsMatchLayout(channelsLayout))
        return 0;
    ReleaseBatchToken();
    m_VertexData.Resize(vertexCount, channels, streams, channelsLayout);
    // The device buffer holds the old layout (and may draw from the old block).
    m_VerticesDirty = true;
    // The skin holds one influence per vertex, so it is cut or extended with default influences. A
    // vertex count of 0 therefore empties it, which also changes what GetStreamsLayout answers
    // next.
    if (!m_Skin.empty())
        m_Skin.resize_initialized(vertexCount, BoneInfluence{});
    // Only bits that are new remain: with an old mask of 0b0011 and a new one of 0b0101 the answer
    // is 0b0100. A caller can pass this to FillChannelDefaults.
    return channels & ~oldChannels;
}

uint32_t Mesh::SetVertexFormat(uint32_t vertexCount, uint32_t channels)
{
    return ResizeVertices(vertexCount, channels, GetStreamsLayout(), GetChannelsLayout());
}

void Mesh::FillChannelDefaults(uint32_t firstVertex, uint32_t count, uint32_t channels)
{
    // Positions are about to be overwritten with zeros, so the remembered box would no longer
    // describe them.
    if ((channels & (1u << kShaderChannelVertex)) != 0)
        m_VertexData.ForgetPositionBounds();
    // The range is cut at the last vertex: first vertex 8 and count 4 in a mesh of 10 vertices
    // write vertices 8 and 9 only.
    const uint32_t end = std::min(firstVertex + count, m_VertexData.GetVertexCount());
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        if ((channels & (1u << c)) == 0 || !m_VertexData.HasChannel(c))
            continue;
        const StrideIterator<uint8_t> channel = m_VertexData.MakeStrideIterator<uint8_t>(c);
        const uint32_t size = m_VertexData.GetChannelSize(c);
        // The copy is of raw bytes, so it needs both UV channels to have the same size and format.
        // With any difference uv2 is zeroed instead.
        const bool copyUV =
            c == kShaderChannelTexCoord1 && m_VertexData.HasChannel(kShaderChannelTexCoord0) &&
            m_VertexData.GetChannelSize(kShaderChannelTexCoord0) == size &&
            m_VertexData.GetChannel(kShaderChannelTexCoord0).format == m_VertexData.GetChannel(c).format;
        const StrideIterator<uint8_t> uv = m_VertexData.MakeStrideIterator<uint8_t>(kShaderChannelTexCoord0);
        for (uint32_t v = firstVertex; v < end; ++v)
        {
            uint8_t* at = &channel[v];
            if (c == kShaderChannelColor)
                std::memset(at, 0xff, size);
            else if (copyUV)
                std::memcpy(at, &uv[v], size);
            else
                std::memset(at, 0, size);
        }
    }
}

void Mesh::EnsureColorChannel(uint32_t wantedChannels)
{
    const uint32_t colorBit = 1u << kShaderChannelColor;
    // An existing colour channel returns here, so its contents are never replaced by white. A mesh
    // without vertex data is left alone too.
    if (m_VertexData.GetDataPtr() == nullptr || (wantedChannels & colorBit) == 0 ||
        (GetAvailableChannels() & colorBit) != 0)
        return;
    SetVertexFormat(GetVertexCount(), GetAvailableChannels() | colorBit);
    FillChannelDefaults(0, GetVertexCount(), colorBit);
}

void Mesh::SetSubMeshCount(uint32_t count)
{
    // This happens before the count is compared, so even setting the same count gives up the batch
    // token.
    ReleaseBatchToken();
    const uint32_t current = GetSubMeshCount();
    // The same count changes nothing: what is known of the indices stays true (scripts that
    // set every sub-mesh again each frame set the count first).
    if (count == current)
        return;
    ForgetIndexCoverage();
    if (count == 0)
    {
        m_IndexBuffer.resize_uninitialized(0);
        m_SubMeshes.resize_uninitialized(0);
    }
    else if (count < current)
    {
        // The kept sub-meshes' indices lie before the first removed one, given the buffer order
        // ReplaceSubMeshIndices maintains. With first bytes 0, 12 and 24, reducing to one sub-mesh
        // cuts the buffer to 12 bytes. The minimum keeps an offset beyond the buffer from
        // enlarging it.
        const size_t cut = std::min<size_t>(m_SubMeshes[count].firstByte, m_IndexBuffer.size());
        m_IndexBuffer.resize_uninitialized(cut);
        m_SubMeshes.resize_uninitialized(count);
    }
    else if (count > current)
    {
        SubMesh added;
        // Added sub-meshes are empty and all start at the end of the buffer, where
        // ReplaceSubMeshIndices can later insert their indices.
        added.firstByte = static_cast<uint32_t>(m_IndexBuffer.size());
        m_SubMeshes.resize_initialized(count, added);
        // This also recomputes the whole mesh's box, so one given through SetBounds is replaced
        // when sub-meshes are added.
        ComputeAABBs();
        NotifyBoundsChanged();
    }
}

void Mesh::GetSubMeshIndexRange(uint32_t subMesh, const uint16_t*& indices, uint32_t& count) const
{
    const SubMesh& sub = m_SubMeshes[subMesh];
    const size_t size = m_IndexBuffer.size();
    indices = nullptr;
    count = 0;
    // An odd offset would split 16-bit indices across their bytes, so it reads as no indices, like
    // an offset at or past the end.
    if (sub.firstByte >= size || (sub.firstByte & 1) != 0)
        return;
    indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + sub.firstByte);
    // Only whole indices inside the buffer count: with 20 bytes, a first byte of 12 and a stored
    // count of 6, the result is 4.
    count = static_cast<uint32_t>(std::min<size_t>(sub.indexCount, (size - sub.firstByte) / 2));
}

const uint16_t* Mesh::GetSubMeshIndexPointer(uint32_t subMesh) const
{
    const uint16_t* indices;
    uint32_t count;
    GetSubMeshIndexRange(subMesh, indices, count);
    return indices;
}

uint32_t Mesh::GetSubMeshIndexCount(uint32_t subMesh) const
{
    const uint16_t* indices;
    uint32_t count;
    GetSubMeshIndexRange(subMesh, indices, count);
    return count;
}

// Needed after 16-bit indices are stored or written in place, since ReplaceSubMeshIndices sets the
// vertex range only for 32-bit input. Indices 4, 9 and 6 give first vertex 4 and vertex count 6.
void Mesh::ComputeSubMeshVertexRange(uint32_t subMesh)
{
    const uint16_t* indices;
    uint32_t count;
    GetSubMeshIndexRange(subMesh, indices, count);
    SubMesh& sub = m_SubMeshes[subMesh];
    if (count == 0)
    {
        sub.firstVertex = 0;
        sub.vertexCount = 0;
        return;
    }
    uint16_t lowest, highest;
    GetIndexBounds(indices, count, lowest, highest);
    sub.SetVertexRange(count, lowest, highest);
}

// Resizes the sub-mesh's slice of the shared buffer, closes or opens the gap by moving the later
// bytes, re-chains the offsets and then writes the indices. It neither marks the indices dirty nor
// notifies users; that is left to the caller.
bool Mesh::ReplaceSubMeshIndices(uint32_t subMesh, uint32_t count, const void* indices, int32_t topology,
                                 SubMeshIndexSource source)
{
    SubMesh& sub = m_SubMeshes[subMesh];
    const size_t size = m_IndexBuffer.size();
    // Offset and old size are clamped to the buffer and the offset made even, so a stored range
    // that does not fit cannot make the moves below run outside it.
    const size_t begin = std::min<size_t>(sub.firstByte, size) & ~size_t(1);
    const size_t oldBytes = std::min<size_t>(size_t(sub.indexCount) * 2, size - begin);
    const size_t newBytes = size_t(count) * 2;
    // The sub-mesh already reads as these indices (or they are its own): nothing moves and
    // nothing is written, so what is known of them stays true.
    const bool unchanged = source == kIndicesFrom16Bit && newBytes != 0 && newBytes == oldBytes &&
                           begin == sub.firstByte &&
                           (indices == m_IndexBuffer.data() + begin ||
                            std::memcmp(m_IndexBuffer.data() + begin, indices, newBytes) == 0);
    if (!unchanged)
        ForgetIndexCoverage();
    if (newBytes < oldBytes)
    {
        m_IndexBuffer.erase(m_IndexBuffer.begin() + begin + newBytes,
                            m_IndexBuffer.begin() + begin + oldBytes);
    }
    else if (newBytes > oldBytes)
    {
        const size_t added = newBytes - oldBytes;
        // Doubled when it grows: a batch rebuilt every frame at a slowly rising size asks for
        // storage a few times, not at each rise.
        if (size + added > m_IndexBuffer.capacity())
            m_IndexBuffer.reserve(std::max<size_t>(size + added, m_IndexBuffer.capacity() * 2));
        m_IndexBuffer.resize_uninitialized(size + added);
        // The pointer is taken after the resize, which may move the storage. With 40 bytes, begin
        // 12 and growth from 12 to 18 bytes, the 16 bytes at 24 move to 30 and bytes 24 to 29 are
        // zeroed. The two ranges can overlap, hence memmove.
        uint8_t* data = m_IndexBuffer.data();
        std::memmove(data + begin + newBytes, data + begin + oldBytes, size - begin - oldBytes);
        std::memset(data + begin + oldBytes, 0, added);
    }
    sub.firstByte = static_cast<uint32_t>(begin);
    sub.indexCount = count;
    sub.topology = topology;
    // Each offset is the end of the previous sub-mesh, so the loop must run upwards from the
    // edited one, whose offset and count are already stored.
    for (uint32_t i = subMesh + 1; i < GetSubMeshCount(); ++i)
    {
        const uint32_t firstByte = m_SubMeshes[i - 1].firstByte + 2 * m_SubMeshes[i - 1].indexCount;
        // A table that was out of step now reads other indices for this sub-mesh.
        if (m_SubMeshes[i].firstByte != firstByte)
            ForgetIndexCoverage(i);
        m_SubMeshes[i].firstByte = firstByte;
    }

    // Reserving writes nothing here: the old indices that fit stay, and any added ones are the
    // zeros from above.
    uint16_t* destination = reinterpret_cast<uint16_t*>(m_IndexBuffer.data() + begin);
    if (source == kIndicesFrom16Bit && newBytes != 0 && !unchanged)
    {
        std::memcpy(destination, indices, newBytes);
    }
    else if (source == kIndicesFrom32Bit)
    {
        // The narrowing pass finds the range too, which saves a second scan.
        uint16_t lowest, highest;
        NarrowIndices(static_cast<const uint32_t*>(indices), count, destination, lowest, highest);
        sub.SetVertexRange(count, lowest, highest);
    }
    return unchanged;
}

void Mesh::LearnIndexCoverage(uint32_t subMesh)
{
    // A known result is reused even when it was incomplete, so the scans run once until the
    // indices are forgotten.
    if (subMesh < m_IndexCoverage.size() && m_IndexCoverage[subMesh].known)
        return;
    const uint16_t* indices;
    uint32_t count;
    GetSubMeshIndexRange(subMesh, indices, count);
    if (count == 0)
        return;
    IndexCoverage coverage;
    GetIndexBounds(indices, count, coverage.lowest, coverage.highest);
    // Indices 2, 3, 4, 4, 3, 5 name every vertex from 2 to 5 and are complete. Indices 2, 3, 5
    // skip 4, which is recorded as known but not complete.
    coverage.complete = IndicesCoverRange(indices, count, coverage.lowest, coverage.highest);
    coverage.known = true;
    if (m_IndexCoverage.size() <= subMesh)
        m_IndexCoverage.resize_initialized(subMesh + 1);
    m_IndexCoverage[subMesh] = coverage;
}

// The result points into m_IndexCoverage, so it must not be held across a call that learns or
// forgets coverage, as those may resize or overwrite the table.
const Mesh::IndexCoverage* Mesh::GetCompleteIndexCoverage(uint32_t subMesh) const
{
    if (subMesh >= m_IndexCoverage.size() || !m_IndexCoverage[subMesh].complete)
        return nullptr;
    return &m_IndexCoverage[subMesh];
}

void Mesh::ForgetIndexCoverage(uint32_t subMesh)
{
    // The table may be shorter than the sub-mesh list; an entry beyond its end already counts as
    // unknown.
    if (subMesh < m_IndexCoverage.size())
        m_IndexCoverage[subMesh] = IndexCoverage();
}

uint32_t Mesh::GetPrimitiveCount() const
{
    uint32_t total = 0;
    for (uint32_t s = 0; s < GetSubMeshCount(); ++s)
    {
        const uint32_t count = GetSubMeshIndexCount(s);
        // Incomplete primitives are dropped: 7 list indices make 2 triangles and a strip of 5
        // makes 3. Quads count as two triangles each, so 8 indices give 4. The strip cases test
        // the count first because the unsigned subtraction would wrap.
        switch (m_SubMeshes[s].topology)
        {
        case kPrimitiveTriangles:
            total += count / 3;
            break;
        case kPrimitiveTriangleStrip:
            total += count >= 3 ? count - 2 : 0;
            break;
        case kPrimitiveQuads:
            total += (count / 4) * 2;
            break;
        case kPrimitiveLines:
            total += count / 2;
            break;
        case kPrimitiveLineStrip:
            total += count >= 2 ? count - 1 : 0;
            break;
        case kPrimitivePoints:
            total += count;
            break;
        default:
            break;
        }
    }
    return total;
}

void Mesh::ComputeAABBs()
{
    const uint32_t vertexCount = GetVertexCount();
    const StrideIterator<Vector3f> positions =
        m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    MinMaxAABB box;
    if (!positions.IsNull())
    {
        box = PositionBounds(positions.pointer, positions.stride, vertexCount);
        // Each blend-shape offset is added to its base position on its own: a vertex at x = 1 with
        // an offset of 3 also puts x = 4 in the box. Shape entries naming a vertex past the end
        // are skipped.
        for (const BlendShapeVertex& shapeVertex : m_Shapes.vertices)
        {
            if (shapeVertex.index < vertexCount)
                box.Encapsulate(positions[shapeVertex.index] + shapeVertex.vertex);
        }
    }
    // An empty box has no usable centre or extent, so a mesh without positions gets the zero box.
    // The sub-mesh boxes computed next leave blend shapes out.
    m_LocalAABB = box.IsEmpty() ? AABB::zero : AABB(box.GetCenter(), box.GetExtent());
    for (uint32_t s = 0; s < GetSubMeshCount(); ++s)
        ComputeSubMeshAABB(s);
}

void Mesh::ComputeSubMeshAABB(uint32_t subMesh, bool indicesInside)
{
    const uint16_t* indices;
    uint32_t count;
    GetSubMeshIndexRange(subMesh, indices, count);
    const StrideIterator<Vector3f> positions =
        m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    MinMaxAABB box;
    if (!positions.IsNull())
    {
        const IndexCoverage* coverage = GetCompleteIndexCoverage(subMesh);
        const MinMaxAABB* written = m_VertexData.GetWrittenPositionBounds();
        // With every vertex of the range named, the range holds the same positions as the
        // indices, each read once; a range of every vertex has the box SetVertices found.
        if (coverage != nullptr && coverage->lowest == 0 && coverage->highest + 1u == GetVertexCount() &&
            written != nullptr)
            box = *written;
        else if (coverage != nullptr && coverage->highest < GetVertexCount())
            box = PositionBounds(positions.pointer + size_t(coverage->lowest) * positions.stride,
                                 positions.stride, uint32_t(coverage->highest) - coverage->lowest + 1);
        else
            box = IndexedPositionBounds(positions.pointer, positions.stride, GetVertexCount(), indices, count,
                                        indicesInside);
    }
    m_SubMeshes[subMesh].localAABB = box.IsEmpty() ? AABB::zero : AABB(box.GetCenter(), box.GetExtent());
}

void Mesh::NotifyBoundsChanged()
{
    NotifyObjectUsers(kOnDidModifyMeshBounds);
    m_IntermediateUsers.Notify(kIntermediateMeshBoundsChanged);
}

void Mesh::RecalculateBounds()
{
    ComputeAABBs();
    NotifyBoundsChanged();
}

void Mesh::SetBounds(const AABB& aabb)
{
    // Only the mesh's own box changes. The sub-mesh boxes stay as they are, and the next
    // ComputeAABBs replaces this value.
    m_LocalAABB = aabb;
    NotifyBoundsChanged();
}

void Mesh::SetChannelsDirty(uint32_t channels, bool indicesChanged)
{
    if ((channels & (1u << kShaderChannelVertex)) != 0)
        m_VertexData.ForgetPositionBounds();
    MarkChannelsChanged(channels, indicesChanged);
}

void Mesh::MarkChannelsChanged(uint32_t channels, bool indicesChanged)
{
    if (channels != 0)
        m_VerticesDirty = true;
    if (indicesChanged)
        m_IndicesDirty = true;
    // Collision shapes and bone bounds follow from positions or indices, so an edit to normals,
    // colours or UVs alone keeps both.
    if ((channels & (1u << kShaderChannelVertex)) != 0 || indicesChanged)
    {
        m_CollisionMeshes.MarkChanged();
        // Most meshes never had bone bounds: no free of an empty block on each edit.
        if (m_CachedBonesBounds.data() != nullptr)
            m_CachedBonesBounds.clear();
    }
    NotifyObjectUsers(kOnDidModifyMesh);
}

void Mesh::NotifyObjectUsers(const MessageIdentifier& message)
{
    // What SendMessageToObject does for each user, with the message looked up once: a mesh
    // edited each frame tells its users several times a frame.
    const MessageHandler& handler = GetMessageHandler();
    const int32_t messageID = message.messageID;
    if (m_ObjectUsers.empty() || !handler.IsMessageNumbered(messageID))
        return;
    const MessageHandler::SupportRow supported = handler.GetSupportRow(messageID);
    MessageData data;
    data.type = ClassID::Mesh;
    data.value.pointer = this;
    for (UserNode* node = m_ObjectUsers.begin(); node != m_ObjectUsers.end();)
    {
        // The next node is read before the message is delivered, so a user may unlink its own node
        // while handling it.
        UserNode* next = node->GetNext();
        Object& user = *node->GetOwner();
        const int32_t classID = user.GetClassID();
        if (supported.Supports(classID))
            handler.InvokeSupportedMessage(&user, classID, messageID, data);
        node = next;
    }
}

void Mesh::Clear(bool keepVertexLayout)
{
    ReleaseBatchToken();
    // The index and sub-mesh storage is kept: a mesh cleared and rebuilt each frame reuses it.
    m_SubMeshes.resize_initialized(1);
    // Resizing keeps an existing first entry with its old range and topology, so it has to be
    // reset separately.
    m_SubMeshes[0] = SubMesh();
    m_Shapes.Clear();
    m_IndexBuffer.resize_uninitialized(0);
    ForgetIndexCoverage();
    // The mask is read before the vertex data can be swapped away, so the final SetChannelsDirty
    // still names the channels that were removed.
    const uint32_t channels = GetAvailableChannels();
    if (GetVertexCount() != 0)
    {
        if (keepVertexLayout)
        {
            SetVertexFormat(0, channels);
        }
        else
        {
            VertexData empty;
            // The old vertex data moves into the local object and is released with it at the end
            // of this block, leaving the mesh without channels.
            m_VertexData.Swap(empty);
        }
    }
    m_Skin.clear();
    ClearSkinCaches();
    SetChannelsDirty(channels, true);
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    const VertexData& from = source.m_VertexData;
    const uint32_t vertexCount = from.GetVertexCount();
    SetVertexFormat(vertexCount, from.GetChannelMask());
    // Same-format channels copy as they are; positions, normals and tangents are then
    // transformed in place.
    CopyVertexDataChannels(vertexCount, from.GetChannelMask() & GetAvailableChannels(), from, m_VertexData);
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale.
    // Scaling x by 2 turns the normal (1, 1, 0) into (0.5, 1, 0) before it is normalised, where
    // the plain matrix would tilt it the other way.
    Matrix3x3f normalMatrix(matrix);
    normalMatrix.InvertTranspose();
    const StrideIterator<Vector3f> positions =
        m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    const StrideIterator<Vector3f> normals = m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    const StrideIterator<Vector4f> tangents = m_VertexData.MakeTangentIterator();
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        // An iterator is null when its channel is absent, so each attribute is tested separately.
        if (!positions.IsNull())
            positions[v] = matrix.MultiplyPoint3(positions[v]);
        if (!normals.IsNull())
            normals[v] = NormalizeOrZero(normalMatrix.MultiplyVector3(normals[v]));
        if (!tangents.IsNull())
        {
            const Vector4f t = tangents[v];
            tangents[v] =
                Vector4f(NormalizeOrZero(normalMatrix.MultiplyVector3(Vector3f(t.x, t.y, t.z))), t.w);
        }
    }
    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    // What was learnt described this mesh's previous indices. Kept, it could give the copied
    // sub-meshes boxes over the wrong vertices.
    ForgetIndexCoverage();
    m_Skin = source.m_Skin;
    m_LocalAABB = source.m_LocalAABB;
    SetChannelsDirty(from.GetChannelMask(), true);
    ClearSkinCaches();
}
