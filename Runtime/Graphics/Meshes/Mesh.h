#pragma once

// The engine's geometry asset (class 43): vertex data in channels and streams, one buffer
// of 16-bit indices shared by its sub-meshes, the skin (four bone influences per vertex),
// bind poses, blend shapes and the local bounds. It tells the objects that use it of its
// changes (OnDidModifyMesh, OnDidModifyMeshBounds, OnDidModifyMeshDelete), keeps the
// collision shapes the 3D physics module cooks from it and a small mesh ID. Derived data
// (sub-mesh bounds, skin caches, per-bone bounds) is rebuilt by the next reader after an
// edit empties it.
//
// Main thread, except PostLoadOnLoadingThread (the loading thread, before the mesh is
// handed to the main thread; it touches only the collision cache).

#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/MeshCollisionCache.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/SkinningKernels.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/Graphics/Meshes/BlendShapeData.h"
#include "Runtime/Graphics/Meshes/VertexData.h"
#include "Runtime/Graphics/Scene/IntermediateUsers.h"

class VBO;
struct IndexBufferData;
struct MessageIdentifier;
struct VertexUploadRecord;

struct SubMesh
{
    DECLARE_SERIALIZE(SubMesh)

    // Byte offset of the first index in the index buffer (always even).
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    // A GfxPrimitiveType.
    int32_t topology = kPrimitiveTriangles;
    // The smallest referenced vertex, and the largest minus it plus 1.
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB localAABB;

    // The vertices count indices between lowest and highest span; none without indices.
    void SetVertexRange(uint32_t count, uint16_t lowest, uint16_t highest)
    {
        firstVertex = count != 0 ? lowest : 0;
        vertexCount = count != 0 ? uint32_t(highest) - lowest + 1 : 0;
    }
};

static_assert(sizeof(SubMesh) == 44);

// The mesh's skin: four influences per vertex.
using BoneInfluence = BoneInfluence4;

// Where ReplaceSubMeshIndices takes the indices from.
enum SubMeshIndexSource
{
    kIndicesFrom16Bit = 0,
    // Truncated to their low 16 bits.
    kIndicesFrom32Bit = 1,
    // The range is sized, the indices are not written.
    kIndicesReserveOnly = 2,
};

class Mesh : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID::Mesh;
    using Super = NamedObject;
    using UserNode = ListNode<Object>;

    explicit Mesh(MemoryLabel label);
    ~Mesh() override;

    // Stored as "Mesh" version 8 (MeshTransfer.cpp).
    DECLARE_OBJECT_SERIALIZE(Mesh)
    int32_t GetClassID() const override { return ClassID::Mesh; }
    bool ClassQuery10() const override { return true; }
    // The clean-up slot runs CleanupResources.
    int32_t ReservedQuery() override { return CleanupResources(); }
    // Releases the batch token, sends OnDidModifyMeshDelete, tells the intermediate users
    // the mesh is deleted, releases both collision shapes and the device buffer and returns
    // the mesh ID; answers 1. The destructor runs it too.
    int32_t CleanupResources();
    // Checks loaded or cloned data (MeshValidation.cpp), marks the collision shapes changed
    // or makes them from their load streams, uploads (giving up the CPU copies of a mesh
    // that is not readable), then takes a mesh ID when it has none.
    void PostLoad(int32_t mode) override;
    // Cooks the collision streams the usage flags ask for.
    void PostLoadOnLoadingThread() override;

    // Vertex format.
    uint32_t GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    uint32_t GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    const VertexData& GetVertexData() const { return m_VertexData; }
    VertexData& GetVertexData() { return m_VertexData; }
    // The two-stream layout with a skin or blend shapes, else the single-stream layout.
    const StreamsLayout& GetStreamsLayout() const;
    // Reduced layouts only on devices with half-float vertices, and never with a skin or
    // blend shapes: m_StreamCompression 1 the half-precision layout, 2 full precision.
    const ChannelsLayout& GetChannelsLayout() const;
    // Resizes unless nothing would change; a non-empty skin follows the vertex count.
    // Answers the channels that were added.
    uint32_t ResizeVertices(uint32_t vertexCount, uint32_t channels, const StreamsLayout& streams,
                            const ChannelsLayout& channelsLayout);
    uint32_t SetVertexFormat(uint32_t vertexCount, uint32_t channels);
    // Position, normal, uv and tangent zero; colour opaque white; uv2 a copy of uv when the
    // mesh has uv, else zero.
    void FillChannelDefaults(uint32_t firstVertex, uint32_t count, uint32_t channels);
    void EnsureColorChannel(uint32_t wantedChannels);

    // Sub-meshes and indices. Callers check sub-mesh numbers against GetSubMeshCount.
    uint32_t GetSubMeshCount() const { return static_cast<uint32_t>(m_SubMeshes.size()); }
    // One strip expanding to the list's count / 3 whole triangles, windings kept; false with
    // the strip empty when the list is empty or cannot become one strip (TriangleStrips.cpp).
    static bool BuildTriangleStrip(const uint32_t* triangles, uint32_t count, dynamic_array<uint32_t>& strip);
    const SubMesh& GetSubMesh(uint32_t subMesh) const { return m_SubMeshes[subMesh]; }
    void SetSubMeshCount(uint32_t count);
    // Null when the buffer is empty or the first byte lies beyond it.
    const uint16_t* GetSubMeshIndexPointer(uint32_t subMesh) const;
    // The sub-mesh's indices that lie inside the buffer: every reader goes through it, so a
    // stored range beyond the buffer (or an odd first byte) reads as fewer or no indices.
    uint32_t GetSubMeshIndexCount(uint32_t subMesh) const;
    uint32_t GetTotalIndexCount() const { return static_cast<uint32_t>(m_IndexBuffer.size() / 2); }
    const dynamic_array<uint8_t>& GetIndexBuffer() const { return m_IndexBuffer; }
    void ComputeSubMeshVertexRange(uint32_t subMesh);
    // Indices from 32 bits also set the sub-mesh's vertex range (as ComputeSubMeshVertexRange).
    // Answers whether the sub-mesh already held exactly these 16-bit indices (then not
    // written again).
    bool ReplaceSubMeshIndices(uint32_t subMesh, uint32_t count, const void* indices, int32_t topology,
                               SubMeshIndexSource source);
    // The edits scripts make (MeshTriangles.cpp). Options of SetSubMeshIndices are the
    // SubMeshIndexOptions; a refused edit is logged and changes nothing.
    bool SetSubMeshIndices(uint32_t subMesh, const void* indices, uint32_t count, int32_t topology,
                           uint32_t options);
    // Appends the sub-mesh as a triangle list: lists as they are, strips expanded, quads
    // (a, b, c, d) as (a, b, c, a, c, d); a sub-mesh out of range or of lines or points is
    // logged and adds nothing.
    void AppendSubMeshTriangles(dynamic_array<uint32_t>& triangles, uint32_t subMesh) const;
    void GetTriangles(dynamic_array<uint32_t>& triangles, uint32_t subMesh) const;
    // Every sub-mesh in table order.
    void GetAllTriangles(dynamic_array<uint32_t>& triangles) const;
    // The raw indices whatever the topology, widened.
    void GetIndices(dynamic_array<uint32_t>& indices, uint32_t subMesh) const;
    // Triangle n of GetAllTriangles; false past the last one.
    bool GetTriangle(uint32_t n, uint32_t* indices) const;
    // Per topology, 0 for a sub-mesh below its primitive's minimum index count.
    uint32_t GetPrimitiveCount() const;

    // Bounds.
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    void ComputeAABBs();
    // indicesInside: every index of the sub-mesh is known to be below the vertex count (an
    // index beyond it is otherwise skipped).
    void ComputeSubMeshAABB(uint32_t subMesh, bool indicesInside = false);
    void RecalculateBounds();
    // Area-weighted unit normals from all triangles, adding the normal channel when absent;
    // nothing on stream-compressed meshes. Sends OnDidModifyMesh (MeshNormals.cpp).
    void RecalculateNormals();
    void SetBounds(const AABB& aabb);

    // Change tracking and users. Code that writes channels in place marks them here (which
    // also forgets the box of written positions when the positions are among them).
    void SetChannelsDirty(uint32_t channels, bool indicesChanged);
    bool AreVerticesDirty() const { return m_VerticesDirty; }
    bool AreIndicesDirty() const { return m_IndicesDirty; }
    // Users link their own node; they are told in link order.
    void AddObjectUser(UserNode& node) { m_ObjectUsers.push_back(node); }
    void NotifyObjectUsers(const MessageIdentifier& message);
    IntermediateUsers& GetIntermediateUsers() { return m_IntermediateUsers; }

    // Collision shapes of the 3D physics module.
    PhysicsShape* GetCollisionTriangleMesh() { return m_CollisionMeshes.GetTriangleShape(*this); }
    PhysicsShape* GetCollisionConvexMesh() { return m_CollisionMeshes.GetConvexShape(*this); }
    bool IsCollisionMeshOutdated() const { return m_CollisionMeshes.HasChanged(); }

    uint32_t GetMeshID() const { return m_MeshID; }
    // The skinning pass stores the device's token of a mesh skinned on the CPU.
    void SetBatchToken(uintptr_t token);
    void ReleaseBatchToken();

    void Clear(bool keepVertexLayout);

    // Channel setters (MeshChannelAccessors.cpp): nothing on stream-compressed meshes; a
    // wrong count is logged and changes nothing; null or a count of 0 removes the channel
    // (positions excepted).
    void SetVertices(const Vector3f* positions, uint32_t count);
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const Vector4f* tangents, uint32_t count);
    // Index 0 uv, 1 uv2.
    void SetUV(int index, const Vector2f* uvs, uint32_t count);
    void SetColors32(const ColorRGBA32* colors, uint32_t count);
    // Each component clamped to 0..1 and rounded to a byte; NaN gives 0.
    void SetColors(const ColorRGBAf* colors, uint32_t count);
    // Channel getters: GetVertexCount entries as floats (colours as bytes or byte / 255),
    // converted from the stored formats; nothing when the channel is absent.
    void GetVertices(Vector3f* out) const;
    void GetNormals(Vector3f* out) const;
    void GetTangents(Vector4f* out) const;
    void GetUV(int index, Vector2f* out) const;
    void GetColors32(ColorRGBA32* out) const;
    void GetColors(ColorRGBAf* out) const;
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);

    // Skin and blend shapes (MeshSkin.cpp).
    const dynamic_array<BoneInfluence>& GetSkin() const { return m_Skin; }
    // Replaces the skin (empty, or one influence per vertex) and moves the vertex data to the
    // layout that follows from it; a count other than 0 and the vertex count is logged and
    // refused with false. The skin caches are emptied either way.
    bool SetBoneWeights(const BoneInfluence* influences, uint32_t count);
    // Re-lays out the vertex data for the current skin and blend shapes.
    void RefreshVertexLayout();
    // 4: the skin, 2: the 2-bone cache, 1: the 1-bone cache; else, or with no skin, null.
    const void* GetSkinInfluence(int32_t bonesPerVertex);
    int32_t GetMaxBoneIndex();
    // The smallest bone index of the skin (0 or below), cached with the largest.
    int32_t GetMinBoneIndex();
    const dynamic_array<MinMaxAABB>& GetCachedBonesBounds();
    const dynamic_array<Matrix4x4f>& GetBindPose() const { return m_BindPose; }
    void SetBindposes(const Matrix4x4f* poses, uint32_t count);
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    BlendShapeData& GetBlendShapeData() { return m_Shapes; }
    // The channel's name, or the empty text for an index outside the channels.
    const char* GetBlendShapeChannelName(int32_t index) const;

    // The device buffer (MeshVertexBuffer.cpp). The buffer for a draw wanting the channels
    // (0 counts as positions): created, refreshed when an edit or the wanted channels ask for
    // it, null for a mesh without indices; returned untouched once the CPU copy may be gone
    // (not readable, and the vertices or the indices not kept).
    VBO* GetVertexBuffer(uint32_t wantedChannels);
    void UpdateVertexBuffer(uint32_t wantedChannels);
    // Every present channel goes to the device; a wanted colour channel is made white first;
    // uv stands in for a missing uv2 in the record only.
    void FillVertexBufferData(VertexUploadRecord& record, uint32_t channels);
    void FillIndexBufferData(IndexBufferData& record) const;
    // Uploads into a buffer of the caller's; false with nothing uploaded without indices.
    bool CopyToVertexBuffer(uint32_t channels, VBO& vbo);
    // Re-lays out and uploads; a mesh made unreadable then gives up the CPU copies the
    // buffer does not draw from, unless told to keep them. Skinned meshes stay as they are.
    void UploadMeshData(bool markNoLongerReadable);
    // The next uploads are for a buffer rewritten often.
    void MarkDynamic() { m_IsDynamic = true; }
    bool IsDynamic() const { return m_IsDynamic; }
    bool GetIsReadable() const { return m_IsReadable; }
    // The channels last uploaded to the device buffer.
    uint32_t GetBufferChannels() const { return m_BufferChannels; }

    // The private copy of shared a component edits (MeshInstance.cpp): shared itself when it
    // already is the owner's, else a copy named "<name> Instance", or an empty mesh named
    // after the owner when shared has no vertex data.
    static Mesh* GetInstantiatedMesh(Mesh* shared, Object& owner);
    int32_t GetOwnerID() const { return m_OwnerID; }

    uint8_t m_MeshCompression = 0;
    uint8_t m_StreamCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    int32_t m_MeshUsageFlags = 0;
    dynamic_array<uint32_t> m_BoneNameHashes;
    uint32_t m_RootBoneNameHash = 0;

private:
    friend void ValidateLoadedMesh(Mesh& mesh);
    friend struct CompressedMesh;

    void ClearSkinCaches();
    // SetChannelsDirty without forgetting the box of written positions: the users are told
    // and the device buffer and collision shapes are marked out of date.
    void MarkChannelsChanged(uint32_t channels, bool indicesChanged);
    // OnDidModifyMeshBounds to the users, then the intermediate users told the bounds changed.
    void NotifyBoundsChanged();
    // The buffer's index range of a sub-mesh, clamped to it.
    void GetSubMeshIndexRange(uint32_t subMesh, const uint16_t*& indices, uint32_t& count) const;

    // Whether a sub-mesh's indices name every vertex from their lowest to their highest, when
    // known: the box of those positions is then the box of the range, found without reading
    // the indices. Learnt when an edit sets the indices the sub-mesh already has (a mesh
    // rebuilt each frame with the same triangles); kept while those indices stay as they are.
    struct IndexCoverage
    {
        bool known = false;
        bool complete = false;
        uint16_t lowest = 0;
        uint16_t highest = 0;
    };
    void LearnIndexCoverage(uint32_t subMesh);
    // The sub-mesh's coverage when known to be complete, else null.
    const IndexCoverage* GetCompleteIndexCoverage(uint32_t subMesh) const;
    void ForgetIndexCoverage(uint32_t subMesh);
    void ForgetIndexCoverage() { m_IndexCoverage.resize_uninitialized(0); }

    VertexData m_VertexData;
    uint32_t m_MeshID = 0;
    dynamic_array<uint8_t> m_IndexBuffer{kMemVertexData};
    dynamic_array<SubMesh> m_SubMeshes{kMemGeometry};
    // Per sub-mesh, as far as any is known.
    dynamic_array<IndexCoverage> m_IndexCoverage{kMemGeometry};
    dynamic_array<Matrix4x4f> m_BindPose;
    BlendShapeData m_Shapes;
    dynamic_array<MinMaxAABB> m_CachedBonesBounds;
    dynamic_array<BoneInfluence> m_Skin;
    dynamic_array<BoneInfluence2> m_CachedSkin2;
    dynamic_array<BoneInfluence1> m_CachedSkin1;
    int32_t m_MaxBoneIndex = -1;
    int32_t m_MinBoneIndex = 0;
    AABB m_LocalAABB;
    MeshCollisionCache m_CollisionMeshes;
    IntrusiveList<Object> m_ObjectUsers;
    IntermediateUsers m_IntermediateUsers;
    uintptr_t m_BatchToken = 0;
    bool m_HasBatchToken = false;
    // The instance ID of the component whose private copy this is.
    int32_t m_OwnerID = 0;
    // Made and refreshed by the device-buffer upload.
    VBO* m_VBO = nullptr;
    uint32_t m_BufferChannels = 0;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    bool m_IsDynamic = false;
};

// Options of Mesh::SetSubMeshIndices, combinable.
enum SubMeshIndexOptions : uint32_t
{
    // The indices are 16-bit, else 32-bit.
    kSubMeshIndices16Bit = 1,
    // Marks the collision shapes outdated (script edits).
    kSubMeshMarkCollisionOutdated = 4,
    // Sizes the range (new indices zero) and stores count and topology without copying or
    // checking; the caller writes the indices in place.
    kSubMeshReserveOnly = 8,
    // Sub-mesh 0 spans every vertex and takes the mesh's bounds; no bounds message.
    kSubMeshSpansWholeMesh = 16,
};

// A new mesh made from code: registered, reset and post-loaded with the mode.
Mesh* CreateMeshObject(int32_t postLoadMode, MemoryLabel label);
// The mesh a reference names (loaded on demand); null for 0 or an object of another class.
Mesh* ResolveMesh(int32_t instanceID);

// Bounds per bone in bind-pose space of every vertex the bone influences (weight above 0),
// blend-shape offsets included. Influences naming a bone outside the bind poses are skipped.
void ComputeBonesBounds(const Matrix4x4f* bindPoses, uint32_t boneCount, const Vector3f* positions,
                        uint32_t positionStride, const BoneInfluence* skin, uint32_t vertexCount,
                        const BlendShapeData& blendShapes, MinMaxAABB* boxes);
