// The cloth's simulation mesh and buffers: welding the mesh, the remap test, the receive and
// render buffers, cooking, the descriptor and the copy of the kit's results.

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/VertexStreams.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Physics/Cloth/Cloth.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsModule.h"

namespace Vexel
{
namespace
{
bool HasChannel(const Mesh& mesh, int channel)
{
    // A channel is present when its own bit is set in the mesh's mask; channel 3, for example, is
    // tested with 1 << 3 = 8.
    return (mesh.GetAvailableChannels() & (1u << channel)) != 0;
}

// Resizes to count; entries past the old size are zero (the kit writes only what it has).
template <class T> void ResizeZeroed(dynamic_array<T>& array, size_t count)
{
    // The old size has to be read before the resize replaces it. When the array shrinks or keeps
    // its size there is nothing to clear, and the test below also keeps count - old from wrapping
    // round as an unsigned value.
    const size_t old = array.size();
    array.resize_uninitialized(count);
    if (count > old)
        std::memset(static_cast<void*>(array.data() + old), 0, (count - old) * sizeof(T));
}

// Fills one attribute array from the mesh, with room for capacity entries. The capacity must cover
// the whole mesh, because the getter passed as read writes an entry for every mesh vertex.
template <class T>
void CopyChannel(dynamic_array<T>& array, size_t capacity, size_t vertices, bool present,
                 void (*read)(const Mesh&, T*), const Mesh& mesh)
{
    if (!present)
    {
        // An empty array is the mark for a channel the mesh lacks; later steps, such as the copy
        // in TakeTornVertices, test for it and skip the channel.
        array.clear();
        return;
    }
    ResizeZeroed(array, capacity);
    (void)vertices;
    read(mesh, array.data());
}
} // namespace

// Welds the mesh, decides whether welded vertices can be drawn as they are, sizes the buffers the
// kit writes into, then fills normals and attributes and moves the result to world space if asked.
// A tearCapacityFactor of 1 leaves no spare room for torn vertices, 2 doubles it. Returns false
// when the mesh is missing or gives no collision data. It must run before FillClothDescriptor,
// which reads the arrays and counts set here.
bool Cloth::BuildSimulationMesh(bool toWorld, bool simulationOnly, int tearCapacityFactor)
{
    Mesh* mesh = ResolveMesh(m_Mesh.GetInstanceID());
    if (mesh == nullptr ||
        !ExtractCollisionMeshData(*mesh, m_SimulationPositions, m_SimulationIndices, m_Remap))
        return false;
    // Rises with every successful extraction, so a rebuild can be told apart even when the index
    // array keeps its address and count.
    ++m_MeshGeneration;
    const uint32_t meshVertices = mesh->GetVertexCount();
    const uint32_t welded = static_cast<uint32_t>(m_SimulationPositions.size());
    const uint32_t indexCount = static_cast<uint32_t>(m_SimulationIndices.size());
    // The synced counts say how much of the kit's output the drawn data already covers. Kit counts
    // above them mean that tearing has added vertices or indices.
    m_SyncedVertexCount = welded;
    m_SyncedIndexCount = indexCount;

    const bool hasUV0 = HasChannel(*mesh, kShaderChannelTexCoord0);
    const bool hasUV1 = HasChannel(*mesh, kShaderChannelTexCoord1);
    const bool hasColors = HasChannel(*mesh, kShaderChannelColor);
    const bool hasNormals = HasChannel(*mesh, kShaderChannelNormal);
    const bool hasTangents = HasChannel(*mesh, kShaderChannelTangent);

    // The welded vertices are drawn directly only when welded vertex j is mesh vertex j and
    // every mesh vertex shows the attributes of the first vertex of its welded group.
    if (!simulationOnly)
    {
        // Example: with 3 welded vertices, a remap of 0,1,2,0 passes the first test, and mesh
        // vertex 3 must then match vertex 0 in both UV sets and in colour. A remap of 0,0,1 fails
        // at once, since welded vertex 1 is not mesh vertex 1.
        bool identical = true;
        for (uint32_t j = 0; j < welded && identical; ++j)
            identical = m_Remap[j] == j;
        if (identical && meshVertices > welded)
        {
            dynamic_array<Vector2f> uv0(hasUV0 ? meshVertices : 0, kMemTempAlloc),
                uv1(hasUV1 ? meshVertices : 0, kMemTempAlloc);
            dynamic_array<ColorRGBA32> colors(hasColors ? meshVertices : 0, kMemTempAlloc);
            if (hasUV0)
                mesh->GetUV(0, uv0.data());
            if (hasUV1)
                mesh->GetUV(1, uv1.data());
            if (hasColors)
                mesh->GetColors32(colors.data());
            // Vertices below the welded count map to themselves, so only those after them need
            // comparing. Normals and tangents take no part in the test.
            for (uint32_t i = welded; i < meshVertices && identical; ++i)
            {
                const uint32_t first = m_Remap[i];
                if (hasUV0 && (uv0[i].x != uv0[first].x || uv0[i].y != uv0[first].y))
                    identical = false;
                else if (hasUV1 && (uv1[i].x != uv1[first].x || uv1[i].y != uv1[first].y))
                    identical = false;
                else if (hasColors && colors[i].rgba != colors[first].rgba)
                    identical = false;
            }
        }
        // From here on an empty remap means that simulation vertices and drawn vertices are the
        // same; the buffer choice below, TakeTornVertices and UpdateRenderBuffers all branch on
        // it.
        if (identical)
            m_Remap.clear();
    }

    const uint32_t factor = static_cast<uint32_t>(std::max(tearCapacityFactor, 1));
    // Room for the kit to add vertices in place: 100 welded vertices with factor 2 give 200 slots,
    // of which the last 100 start as zero. The cap is needed because the indices are 16 bits wide.
    const uint32_t capacity = std::min(std::max({welded, m_KitVertexCount, welded * factor}), kMaxVertices);
    ResizeZeroed(m_SimulationPositions, capacity);
    ResizeZeroed(m_SimulationNormals, capacity);
    ResizeZeroed(m_SimulationIndices, std::max(indexCount, indexCount * factor));
    // The parent table is kept only when there is room to tear; when it is empty, FillMeshData
    // leaves the parent fields of the descriptor alone.
    if (factor >= 2)
        ResizeZeroed(m_ParentIndices, capacity);
    else
        m_ParentIndices.clear();

    size_t renderCapacity = capacity;
    const bool remapped = !m_Remap.empty() && !simulationOnly;
    if (remapped)
    {
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        mesh->GetAllTriangles(triangles);
        // The mesh's own triangles come first, with spare room for those added later: 600 welded
        // indices, 600 mesh indices and factor 2 give 1200 entries, and m_RenderIndexCount starts
        // at 600.
        m_RenderIndices.resize_initialized((factor - 1) * indexCount + triangles.size(), 0);
        for (size_t i = 0; i < triangles.size(); ++i)
            m_RenderIndices[i] = static_cast<uint16_t>(triangles[i]);
        m_RenderIndexCount = static_cast<uint32_t>(triangles.size());
        // Only welded vertices are multiplied, as the kit tears those and not the mesh's
        // duplicates. With 100 welded, 120 mesh vertices and factor 2 the drawn arrays hold 100 +
        // 120 = 220.
        renderCapacity = std::min<size_t>(size_t(welded) * (factor - 1) + meshVertices, kMaxVertices);
        ResizeZeroed(m_RenderPositions, renderCapacity);
        ResizeZeroed(m_RenderNormals, renderCapacity);
        m_RenderVertexCount = meshVertices;
        m_DrawnPositions = &m_RenderPositions;
        m_DrawnNormals = &m_RenderNormals;
        m_DrawnIndices = &m_RenderIndices;
        // The first drawn vertex of each simulation vertex: where torn copies take their
        // attributes from.
        m_FirstDrawnVertex.resize_initialized(capacity, 0xFFFF);
        // Counting down makes the lowest mesh vertex of a group the last to write and so the one
        // kept. For a remap of 0,1,0 entry 0 is first set to 2 and ends as 0. Slots no mesh vertex
        // maps to keep 0xFFFF.
        for (uint32_t i = meshVertices; i-- > 0;)
            m_FirstDrawnVertex[m_Remap[i]] = static_cast<uint16_t>(i);
    }
    else
    {
        m_RenderIndices.clear();
        m_RenderPositions.clear();
        m_RenderNormals.clear();
        m_FirstDrawnVertex.clear();
        // The drawn arrays are the kit's own buffers here, so new results need no copy, only
        // updated counts.
        m_DrawnPositions = &m_SimulationPositions;
        m_DrawnNormals = &m_SimulationNormals;
        m_DrawnIndices = &m_SimulationIndices;
        m_RenderVertexCount = welded;
        m_RenderIndexCount = indexCount;
    }

    if (hasNormals)
    {
        // Several mesh vertices may share a welded one, in which case the last of them gives the
        // normal: with a remap of 0,1,0 the normal of vertex 2 replaces that of vertex 0.
        dynamic_array<Vector3f> normals(meshVertices, kMemTempAlloc);
        mesh->GetNormals(normals.data());
        if (!m_Remap.empty())
            for (uint32_t i = 0; i < meshVertices; ++i)
                m_SimulationNormals[m_Remap[i]] = normals[i];
        else
            std::copy(normals.begin(), normals.begin() + welded, m_SimulationNormals.begin());
    }
    else
    {
        // Missing normals do not stop the build: the cloth starts with zero normals over its full
        // capacity.
        WarningStringObject("Cloth simulation requires normals!", GetInstanceID());
        std::fill(m_SimulationNormals.begin(), m_SimulationNormals.end(), Vector3f(0.0f, 0.0f, 0.0f));
    }

    if (!simulationOnly)
    {
        // Without a remap the drawn vertices are the welded ones, which are mesh vertices
        // 0..W-1; the channel getters give all mesh vertices, so the arrays hold at least them.
        const size_t attributeCapacity = std::max<size_t>(renderCapacity, meshVertices);
        // Example: 120 mesh vertices drawn as 100 welded ones with factor 1 are read into 120
        // entries, and the array is cut to 100 below.
        CopyChannel<Vector2f>(
            m_UV0, attributeCapacity, meshVertices, hasUV0,
            [](const Mesh& m, Vector2f* out) { m.GetUV(0, out); }, *mesh);
        CopyChannel<Vector2f>(
            m_UV1, attributeCapacity, meshVertices, hasUV1,
            [](const Mesh& m, Vector2f* out) { m.GetUV(1, out); }, *mesh);
        CopyChannel<ColorRGBA32>(
            m_Colors, attributeCapacity, meshVertices, hasColors,
            [](const Mesh& m, ColorRGBA32* out) { m.GetColors32(out); }, *mesh);
        CopyChannel<Vector4f>(
            m_Tangents, attributeCapacity, meshVertices, hasTangents,
            [](const Mesh& m, Vector4f* out) { m.GetTangents(out); }, *mesh);
        // The drawn arrays are sized to the drawn capacity so that the renderer sees them
        // as complete channels.
        for (auto* array : {&m_UV0, &m_UV1})
            if (!array->empty())
                array->resize_uninitialized(renderCapacity);
        if (!m_Colors.empty())
            m_Colors.resize_uninitialized(renderCapacity);
        if (!m_Tangents.empty())
            m_Tangents.resize_uninitialized(renderCapacity);
    }

    if (toWorld)
    {
        const Transform* transform = GetGameObject().GetTransform();
        const Matrix4x4f toWorldMatrix = transform->GetLocalToWorldMatrix();
        // Positions take the full matrix, but normals and tangents are directions, so they go
        // through the one without scale.
        const Matrix4x4f rotation = transform->GetLocalToWorldMatrixNoScale();
        for (uint32_t i = 0; i < welded; ++i)
            m_SimulationPositions[i] = toWorldMatrix.MultiplyPoint3(m_SimulationPositions[i]);
        if (hasNormals)
            for (uint32_t i = 0; i < welded; ++i)
                m_SimulationNormals[i] = rotation.MultiplyVector3(m_SimulationNormals[i]);
        for (uint32_t i = 0; i < welded && i < m_Tangents.size(); ++i)
        {
            Vector4f& t = m_Tangents[i];
            Vector3f axis = rotation.MultiplyVector3(Vector3f(t.x, t.y, t.z));
            const float length = Magnitude(axis);
            // A tangent too short to normalise becomes zero, which avoids dividing by almost
            // nothing. Its w is carried over unchanged.
            axis = length > 0.00001f ? axis * (1.0f / length) : Vector3f(0.0f, 0.0f, 0.0f);
            t = Vector4f(axis.x, axis.y, axis.z, t.w);
        }
        // Starts the kit count level with m_SyncedVertexCount; a larger value left there would be
        // taken for torn vertices.
        m_KitVertexCount = welded;
    }
    return true;
}

void Cloth::FillMeshData(PhysKit::MeshData& data)
{
    // The kit gets the addresses of this cloth's arrays and counters and writes its results
    // straight into them, so the arrays must not be reallocated while a kit cloth still uses them.
    // The limits are the full array sizes, including the spare slots for tearing.
    data.verticesPosBegin = m_SimulationPositions.data();
    data.verticesPosByteStride = sizeof(Vector3f);
    data.verticesNormalBegin = m_SimulationNormals.empty() ? nullptr : m_SimulationNormals.data();
    data.verticesNormalByteStride = sizeof(Vector3f);
    data.maxVertices = static_cast<uint32_t>(m_SimulationPositions.size());
    data.numVerticesPtr = &m_KitVertexCount;
    data.indicesBegin = m_SimulationIndices.data();
    data.indicesByteStride = sizeof(uint16_t);
    data.maxIndices = static_cast<uint32_t>(m_SimulationIndices.size());
    data.numIndicesPtr = &m_KitIndexCount;
    data.flags = PhysKit::kMeshData16BitIndices;
    if (!m_ParentIndices.empty())
    {
        data.parentIndicesBegin = m_ParentIndices.data();
        data.parentIndicesByteStride = sizeof(uint16_t);
        data.maxParentIndices = static_cast<uint32_t>(m_ParentIndices.size());
        data.numParentIndicesPtr = &m_KitParentIndexCount;
    }
}

PhysKit::ClothMesh* Cloth::CookClothMesh(bool tearable)
{
    PhysKit::SDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    PhysKit::ClothMeshDesc desc;
    // The synced counts are used rather than the array sizes, because the arrays may end in zeroed
    // spare slots that are not part of the mesh.
    desc.numVertices = m_SyncedVertexCount;
    desc.numTriangles = m_SyncedIndexCount / 3;
    // One point is three floats, 12 bytes; one triangle is three 16-bit indices, 6 bytes.
    desc.pointStrideBytes = 12;
    desc.triangleStrideBytes = 6;
    desc.points = m_SimulationPositions.data();
    desc.triangles = m_SimulationIndices.data();
    desc.flags = PhysKit::kClothMesh16BitIndices | (tearable ? PhysKit::kClothMeshTearable : 0u);
    MemoryStream stream(0u);
    if (!sdk->cookClothMesh(desc, stream))
    {
        ErrorStringObject("Failed cooking cloth", GetInstanceID());
        return nullptr;
    }
    return sdk->createClothMesh(stream);
}

void Cloth::FillClothDescriptor(PhysKit::ClothDesc& desc, bool tearable)
{
    FillMeshData(desc.meshData);
    desc.collisionGroup = static_cast<uint16_t>(GetGameObject().GetLayer());
    // May be null if cooking failed. The caller has to release this mesh when no cloth is created
    // from the descriptor, as InteractiveCloth::Create does.
    desc.clothMesh = CookClothMesh(tearable);
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.thickness = m_Thickness;
    desc.selfCollisionThickness = m_Thickness;
    desc.userData = this;
    // Sets or clears the bit explicitly, so that a default already present in the descriptor
    // cannot outlive a setting that is off.
    const auto flag = [&](uint32_t bit, bool on) { desc.flags = on ? desc.flags | bit : desc.flags & ~bit; };
    flag(PhysKit::kClothBending, m_BendingStiffness > 0.0f);
    flag(PhysKit::kClothDamping, m_Damping > 0.0f);
    flag(PhysKit::kClothGravity, m_UseGravity);
    flag(PhysKit::kClothSelfCollision, m_SelfCollision);
}

// Gives the vertices the kit added, numbered synced to kit - 1, a drawn slot and attributes. With
// 100 synced, 103 from the kit and 120 remap entries, slots 120 to 122 are drawn from simulation
// vertices 100 to 102. Without a remap the slots are 100 to 102 themselves.
void Cloth::TakeTornVertices(uint32_t synced, uint32_t kit)
{
    const uint32_t added = kit - synced;
    uint32_t first = synced;
    if (!m_Remap.empty())
    {
        first = static_cast<uint32_t>(m_Remap.size());
        for (uint32_t k = 0; k < added; ++k)
            m_Remap.push_back(static_cast<uint16_t>(synced + k));
    }
    // A torn vertex looks like the first drawn vertex that showed its parent.
    const auto source = [&](uint32_t k) -> uint32_t
    {
        const uint32_t parent = k + synced < m_ParentIndices.size() ? m_ParentIndices[synced + k] : 0;
        // Without a remap m_FirstDrawnVertex is empty and the parent's simulation index already is
        // its drawn index.
        if (m_FirstDrawnVertex.empty() || parent >= m_FirstDrawnVertex.size() ||
            m_FirstDrawnVertex[parent] == 0xFFFF)
            return parent;
        return m_FirstDrawnVertex[parent];
    };
    const auto copy = [&](auto& array)
    {
        // Channels the mesh lacks are empty and skipped, and the bounds test leaves out vertices
        // beyond the array's capacity.
        for (uint32_t k = 0; k < added && !array.empty(); ++k)
            if (first + k < array.size() && source(k) < array.size())
                array[first + k] = array[source(k)];
    };
    copy(m_UV0);
    copy(m_UV1);
    copy(m_Colors);
    copy(m_Tangents);
    m_SyncedVertexCount = kit;
    m_RenderVertexCount += added;
}

void Cloth::UpdateRenderBuffers()
{
    const uint32_t synced = m_SyncedVertexCount;
    // The count is written by the kit, so it is limited to the slots that exist before it is used
    // as an index range.
    const uint32_t kit =
        std::min<uint32_t>(m_KitVertexCount, static_cast<uint32_t>(m_SimulationPositions.size()));
    // Has to come before the copy below: it extends m_Remap, and the copy reaches only as many
    // drawn vertices as the remap has entries.
    if (kit > synced)
        TakeTornVertices(synced, kit);
    const uint32_t kitIndices = m_KitIndexCount;
    if (!m_Remap.empty())
    {
        const size_t drawn = std::min(m_Remap.size(), m_RenderPositions.size());
        for (size_t i = 0; i < drawn; ++i)
        {
            m_RenderPositions[i] = m_SimulationPositions[m_Remap[i]];
            m_RenderNormals[i] = m_SimulationNormals[m_Remap[i]];
        }
        if (kitIndices > m_SyncedIndexCount)
        {
            const uint32_t appended =
                std::min<uint32_t>(kitIndices - m_SyncedIndexCount,
                                   static_cast<uint32_t>(m_RenderIndices.size()) - m_RenderIndexCount);
            std::copy(m_SimulationIndices.begin() + m_SyncedIndexCount,
                      m_SimulationIndices.begin() + m_SyncedIndexCount + appended,
                      m_RenderIndices.begin() + m_RenderIndexCount);
            m_RenderIndexCount += appended;
            m_SyncedIndexCount = kitIndices;
        }
    }
    else if (kitIndices > m_SyncedIndexCount)
        m_SyncedIndexCount = m_RenderIndexCount = kitIndices;
}
} // namespace Vexel
