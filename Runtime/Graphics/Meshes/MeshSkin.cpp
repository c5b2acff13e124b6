// The mesh's skin, its derived caches and per-bone bounds, and the blend-shape lookups.

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Graphics/Meshes/Mesh.h"

// Everything derived from the skin is dropped together and rebuilt on demand by its getter. Empty
// arrays and a highest index of -1 mean "not computed"; the lowest index needs no reset, as it is
// recomputed together with the highest.
void Mesh::ClearSkinCaches()
{
    m_CachedBonesBounds.clear();
    m_CachedSkin2.clear();
    m_CachedSkin1.clear();
    m_MaxBoneIndex = -1;
}

// Replaces the whole skin with a copy of the influences; a count of 0 removes it. The caches are
// cleared before the size check, so a refused call keeps the old skin and costs only a rebuild of
// the caches.
bool Mesh::SetBoneWeights(const BoneInfluence* influences, uint32_t count)
{
    ReleaseBatchToken();
    ClearSkinCaches();
    if (count != 0)
    {
        if (count != GetVertexCount())
        {
            ErrorString(
                "Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                "Mesh.vertices array.");
            return false;
        }
        m_Skin.assign(influences, influences + count);
        NotifyObjectUsers(kOnDidModifyMesh);
    }
    else
    {
        m_Skin.clear();
    }
    // Must follow the change to the skin, because the layout depends on whether there is one.
    RefreshVertexLayout();
    return true;
}

void Mesh::RefreshVertexLayout()
{
    // A skin moves the mesh to the two-stream layout and back.
    SetVertexFormat(GetVertexCount(), GetAvailableChannels());
}

// The bone boxes are measured in bind-pose space, so new poses make them stale even when their
// number stays the same, which the size test in GetCachedBonesBounds would miss.
void Mesh::SetBindposes(const Matrix4x4f* poses, uint32_t count)
{
    m_BindPose.assign(poses, poses + count);
    m_CachedBonesBounds.clear();
}

// Gives one record per vertex, whose type follows the argument: four, two or one influences. The
// pointer is into the mesh's own arrays, so a change of skin ends its use. Null without a skin or
// for another count.
const void* Mesh::GetSkinInfluence(int32_t bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
    case 4:
        return m_Skin.data();
    case 2:
        if (m_CachedSkin2.empty())
        {
            m_CachedSkin2.resize_uninitialized(m_Skin.size());
            for (size_t v = 0; v < m_Skin.size(); ++v)
            {
                const BoneInfluence& in = m_Skin[v];
                // Dropping the last two influences leaves a sum below 1, which would pull the
                // vertex towards the origin, so the rest is scaled up: weights 0.5 and 0.25 sum to
                // 0.75 and become about 0.667 and 0.333.
                const float sum = in.weight[0] + in.weight[1];
                BoneInfluence2& out = m_CachedSkin2[v];
                out.boneIndex[0] = in.boneIndex[0];
                out.boneIndex[1] = in.boneIndex[1];
                if (sum == 0.0f)
                {
                    // No weight on the first two bones: all of it on the first.
                    out.weight[0] = 1.0f;
                    out.weight[1] = 0.0f;
                    continue;
                }
                const float scale = 1.0f / sum;
                out.weight[0] = in.weight[0] * scale;
                out.weight[1] = scale * in.weight[1];
            }
        }
        return m_CachedSkin2.data();
    case 1:
        if (m_CachedSkin1.empty())
        {
            m_CachedSkin1.resize_uninitialized(m_Skin.size());
            // A single bone carries the full weight, so only the first index is kept, whatever its
            // weight was.
            for (size_t v = 0; v < m_Skin.size(); ++v)
                m_CachedSkin1[v].boneIndex = m_Skin[v].boneIndex[0];
        }
        return m_CachedSkin1.data();
    default:
        return nullptr;
    }
}

// One scan finds both extremes and caches them, counting indices whose weight is zero too. The
// highest starts at 0, so it can't end as the -1 marker; an empty skin gives 0 for both.
int32_t Mesh::GetMaxBoneIndex()
{
    if (m_MaxBoneIndex != -1)
        return m_MaxBoneIndex;
    int32_t highest = 0;
    int32_t lowest = 0;
    for (const BoneInfluence& influence : m_Skin)
    {
        for (int32_t index : influence.boneIndex)
        {
            highest = std::max(highest, index);
            lowest = std::min(lowest, index);
        }
    }
    m_MaxBoneIndex = highest;
    m_MinBoneIndex = lowest;
    return highest;
}

// Called for its side effect of filling the lowest index. The result is 0 or below: a negative
// value means the skin names a negative bone.
int32_t Mesh::GetMinBoneIndex()
{
    GetMaxBoneIndex();
    return m_MinBoneIndex;
}

// One box per bind pose, rebuilt when the counts differ. Without positions, or with a skin that
// doesn't match the vertex count, the boxes keep their initial value and stay cached like that.
const dynamic_array<MinMaxAABB>& Mesh::GetCachedBonesBounds()
{
    if (m_CachedBonesBounds.size() != m_BindPose.size())
    {
        m_CachedBonesBounds.resize_initialized(m_BindPose.size(), MinMaxAABB());
        const StrideIterator<Vector3f> positions =
            m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        if (!positions.IsNull() && m_Skin.size() == GetVertexCount())
            ComputeBonesBounds(m_BindPose.data(), m_BindPose.size(), &positions[0], positions.stride,
                               m_Skin.data(), GetVertexCount(), m_Shapes, m_CachedBonesBounds.data());
    }
    return m_CachedBonesBounds;
}

const char* Mesh::GetBlendShapeChannelName(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Shapes.channels.size())
        return "";
    return m_Shapes.channels[index].name.c_str();
}

namespace
{
const Vector3f& PositionAt(const Vector3f* positions, uint32_t stride, uint32_t vertex)
{
    return *reinterpret_cast<const Vector3f*>(reinterpret_cast<const uint8_t*>(positions) +
                                              size_t(vertex) * stride);
}

// Expands the box of every bone the vertex's influences name with the point.
void ExpandInfluencedBones(const Matrix4x4f* bindPoses, uint32_t boneCount, const BoneInfluence& influence,
                           const Vector3f& point, MinMaxAABB* boxes)
{
    for (int i = 0; i < 4; ++i)
    {
        const int32_t bone = influence.boneIndex[i];
        // A slot without weight may still name a bone, and would stretch its box over a vertex it
        // doesn't move. The index test keeps the write inside the boxes.
        if (influence.weight[i] > 0.0f && bone >= 0 && uint32_t(bone) < boneCount)
            boxes[bone].Encapsulate(bindPoses[bone].MultiplyPoint3(point));
    }
}
} // namespace

// Only expands the boxes, so the caller must initialise them first.
void ComputeBonesBounds(const Matrix4x4f* bindPoses, uint32_t boneCount, const Vector3f* positions,
                        uint32_t positionStride, const BoneInfluence* skin, uint32_t vertexCount,
                        const BlendShapeData& blendShapes, MinMaxAABB* boxes)
{
    if (blendShapes.vertices.empty())
    {
        for (uint32_t v = 0; v < vertexCount; ++v)
            ExpandInfluencedBones(bindPoses, boneCount, skin[v], PositionAt(positions, positionStride, v),
                                  boxes);
        return;
    }
    // Every blend-shape position of a vertex lies in the box of its two corners.
    dynamic_array<MinMaxAABB> corners(kMemTempAlloc);
    corners.resize_uninitialized(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        const Vector3f& position = PositionAt(positions, positionStride, v);
        corners[v] = MinMaxAABB(position, position);
    }
    for (const BlendShapeVertex& shapeVertex : blendShapes.vertices)
    {
        // Shape vertices are offsets from the base position: a vertex at x = 1 with offsets 2 and
        // -0.5 gets corners at 0.5 and 3.
        if (shapeVertex.index < vertexCount)
            corners[shapeVertex.index].Encapsulate(PositionAt(positions, positionStride, shapeVertex.index) +
                                                   shapeVertex.vertex);
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        ExpandInfluencedBones(bindPoses, boneCount, skin[v], corners[v].m_Min, boxes);
        ExpandInfluencedBones(bindPoses, boneCount, skin[v], corners[v].m_Max, boxes);
    }
}
