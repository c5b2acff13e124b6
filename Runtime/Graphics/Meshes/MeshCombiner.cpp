#include "Runtime/Graphics/Meshes/MeshCombiner.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/PositionBounds.h"

namespace
{
bool IsValidInput(const CombineInstance& input)
{
    return input.mesh != nullptr && input.mesh->GetVertexData().GetDataPtr() != nullptr &&
           input.subMeshIndex >= 0 && uint32_t(input.subMeshIndex) < input.mesh->GetSubMeshCount();
}

bool HasChannel(const Mesh& mesh, int channel)
{
    return (mesh.GetAvailableChannels() & (1u << channel)) != 0;
}

bool HasLightmapTiling(const CombineInstance& input)
{
    const Vector4f& t = input.lightmapTilingOffset;
    return t.x != 1 || t.y != 1 || t.z != 0 || t.w != 0;
}

bool HasSkin(const Mesh& mesh)
{
    return !mesh.GetSkin().empty() && !mesh.GetBindPose().empty();
}

// The matrix normals and tangents go through, and whether they need normalising after it:
// the inverse transpose under non-uniform scale, else the rotation with the scale taken out.
struct NormalTransform
{
    Matrix3x3f matrix;
    bool nonUniform = false;
};

NormalTransform MakeNormalTransform(const Matrix4x4f& transform)
{
    NormalTransform result;
    float scale = 1;
    const int kind = transform.GetScaleKind(scale, 0.00001f);
    result.matrix = Matrix3x3f(transform);
    if (kind == kNonUniformScale)
    {
        result.nonUniform = true;
        result.matrix.InvertTranspose();
    }
    else if (kind == kUniformScale && scale != 0)
    {
        for (float& value : result.matrix.m_Data)
            value /= scale;
    }
    return result;
}

// A direction through the normal transform. A non-uniform scale can flatten it to (almost)
// nothing: it then becomes the zero vector rather than a division by zero.
Vector3f TransformDirection(const NormalTransform& transform, const Vector3f& direction)
{
    const Vector3f moved = transform.matrix.MultiplyVector3(direction);
    return transform.nonUniform ? NormalizeSafe(moved) : moved;
}

float UpperDeterminant(const Matrix4x4f& m)
{
    const Matrix3x3f a(m);
    return a.Get(0, 0) * (a.Get(1, 1) * a.Get(2, 2) - a.Get(1, 2) * a.Get(2, 1)) -
           a.Get(0, 1) * (a.Get(1, 0) * a.Get(2, 2) - a.Get(1, 2) * a.Get(2, 0)) +
           a.Get(0, 2) * (a.Get(1, 0) * a.Get(2, 1) - a.Get(1, 1) * a.Get(2, 0));
}

// The source channel read in place when it is stored as T (format and dimension), else a null
// iterator: the caller then copies it out through the mesh's converting getter.
template <class T>
StrideIterator<T> StoredChannel(const Mesh& mesh, int channel, uint8_t format, uint8_t dimension)
{
    const VertexData& data = mesh.GetVertexData();
    const ChannelInfo& info = data.GetChannel(channel);
    if (!data.HasChannel(channel) || info.format != format || info.dimension != dimension)
        return StrideIterator<T>{};
    return data.MakeStrideIterator<T>(channel);
}

// Directions through the normal transform, from a strided source into the target's channel.
void TransformDirections(const NormalTransform& transform, StrideIterator<Vector3f> source,
                         StrideIterator<Vector3f> destination, uint32_t count)
{
    if (transform.nonUniform)
    {
        for (uint32_t v = 0; v < count; ++v)
            destination[v] = TransformDirection(transform, source[v]);
        return;
    }
    const Matrix3x3f& m = transform.matrix;
    for (uint32_t v = 0; v < count; ++v)
        destination[v] = m.MultiplyVector3(source[v]);
}

uint32_t CountValidVertices(const CombineInstance* inputs, size_t count)
{
    uint64_t vertices = 0;
    for (size_t i = 0; i < count; ++i)
        if (IsValidInput(inputs[i]))
            vertices += inputs[i].mesh->GetVertexCount();
    return static_cast<uint32_t>(std::min<uint64_t>(vertices, UINT32_MAX));
}
// The channels the combined mesh gets, the bind poses it takes over and whether any input
// is skinned.
struct CombinedLayout
{
    uint32_t channels = 1u << kShaderChannelVertex;
    uint32_t boneCount = 0;
    bool skinned = false;
};

CombinedLayout MakeCombinedLayout(const CombineInstance* inputs, size_t count)
{
    CombinedLayout layout;
    for (size_t i = 0; i < count; ++i)
    {
        if (!IsValidInput(inputs[i]))
            continue;
        const Mesh& mesh = *inputs[i].mesh;
        layout.channels |=
            mesh.GetAvailableChannels() &
            (1u << kShaderChannelNormal | 1u << kShaderChannelTangent | 1u << kShaderChannelTexCoord0 |
             1u << kShaderChannelColor | 1u << kShaderChannelTexCoord1);
        if (HasLightmapTiling(inputs[i]))
            layout.channels |= 1u << kShaderChannelTexCoord1;
        layout.boneCount += static_cast<uint32_t>(mesh.GetBindPose().size());
        layout.skinned = layout.skinned || HasSkin(mesh);
    }
    return layout;
}

// Copies each input's channels into the target's, one input after the other: the target's
// channels (null iterators for the ones it lacks), the skin gathered for it, and scratch
// copies for source channels not stored as floats.
class VertexCopier
{
public:
    VertexCopier(const VertexData& data, const CombinedLayout& layout, uint32_t vertexCount, bool useMatrices)
        : m_Positions(data.MakeStrideIterator<Vector3f>(kShaderChannelVertex)),
          m_Normals(data.MakeStrideIterator<Vector3f>(kShaderChannelNormal)),
          m_Tangents(data.MakeTangentIterator()), m_UVs(data.MakeUVIterator(kShaderChannelTexCoord0)),
          m_UV2s(data.MakeUVIterator(kShaderChannelTexCoord1)), m_Colors(data.MakeColorIterator()),
          m_UseMatrices(useMatrices), m_Skinned(layout.skinned)
    {
        if (!m_Skinned)
            return;
        m_Skin.resize_initialized(vertexCount, BoneInfluence{});
        m_BindPoses.resize_initialized(layout.boneCount, Matrix4x4f{});
        m_BoneHashes.resize_initialized(layout.boneCount, 0);
    }

    void Append(const CombineInstance& input)
    {
        const Mesh& mesh = *input.mesh;
        const uint32_t n = mesh.GetVertexCount();
        CopyPositions(input, n);
        const bool wantsNormalTransform = m_UseMatrices && (!m_Normals.IsNull() || !m_Tangents.IsNull());
        const NormalTransform normalTransform =
            wantsNormalTransform ? MakeNormalTransform(input.transform) : NormalTransform{};
        if (!m_Normals.IsNull())
            CopyNormals(mesh, normalTransform, n);
        if (!m_Tangents.IsNull())
            CopyTangents(mesh, normalTransform, n);
        if (!m_UVs.IsNull())
            CopyUVs(mesh, n);
        if (!m_UV2s.IsNull())
            CopyLightmapUVs(input, n);
        if (!m_Colors.IsNull())
            CopyColors(mesh, n);
        if (m_Skinned)
            CopySkin(mesh, n);
        m_Offset += n;
    }

    void StoreSkin(Mesh& target, uint32_t vertexCount, uint32_t boneCount) const
    {
        if (!m_Skinned)
            return;
        target.SetBoneWeights(m_Skin.data(), vertexCount);
        target.SetBindposes(m_BindPoses.data(), boneCount);
        target.m_BoneNameHashes.assign(m_BoneHashes.begin(), m_BoneHashes.end());
    }

private:
    void CopyPositions(const CombineInstance& input, uint32_t n)
    {
        const Mesh& mesh = *input.mesh;
        // Float channels are read where they lie; other formats go through a scratch copy.
        StrideIterator<Vector3f> sourcePositions =
            StoredChannel<Vector3f>(mesh, kShaderChannelVertex, kFormatFloat32, 3);
        if (sourcePositions.IsNull())
        {
            m_Vectors.resize_uninitialized(n);
            mesh.GetVertices(m_Vectors.data());
            sourcePositions =
                StrideIterator<Vector3f>{reinterpret_cast<uint8_t*>(m_Vectors.data()), sizeof(Vector3f)};
        }
        if (!m_UseMatrices)
            for (uint32_t v = 0; v < n; ++v)
                m_Positions[m_Offset + v] = sourcePositions[v];
        else if (n != 0) // a mesh whose data holds no vertices has no first position to point at
            TransformPointsStrided3x4(input.transform, &sourcePositions[0], sourcePositions.stride,
                                      &m_Positions[m_Offset], m_Positions.stride, static_cast<int>(n));
    }

    void CopyNormals(const Mesh& mesh, const NormalTransform& normalTransform, uint32_t n)
    {
        if (!HasChannel(mesh, kShaderChannelNormal))
        {
            for (uint32_t v = 0; v < n; ++v)
                m_Normals[m_Offset + v] = Vector3f(0, 1, 0);
            return;
        }
        StrideIterator<Vector3f> sourceNormals =
            StoredChannel<Vector3f>(mesh, kShaderChannelNormal, kFormatFloat32, 3);
        if (sourceNormals.IsNull())
        {
            m_Vectors.resize_uninitialized(n);
            mesh.GetNormals(m_Vectors.data());
            sourceNormals =
                StrideIterator<Vector3f>{reinterpret_cast<uint8_t*>(m_Vectors.data()), sizeof(Vector3f)};
        }
        const StrideIterator<Vector3f> into{&m_Normals.pointer[size_t(m_Offset) * m_Normals.stride],
                                            m_Normals.stride};
        if (m_UseMatrices)
            TransformDirections(normalTransform, sourceNormals, into, n);
        else
            for (uint32_t v = 0; v < n; ++v)
                into[v] = sourceNormals[v];
    }

    void CopyTangents(const Mesh& mesh, const NormalTransform& normalTransform, uint32_t n)
    {
        if (!HasChannel(mesh, kShaderChannelTangent))
        {
            for (uint32_t v = 0; v < n; ++v)
                m_Tangents[m_Offset + v] = Vector4f(1, 0, 0, 1);
            return;
        }
        m_Vectors4.resize_uninitialized(n);
        mesh.GetTangents(m_Vectors4.data());
        for (uint32_t v = 0; v < n; ++v)
        {
            const Vector4f t = m_Vectors4[v];
            const Vector3f xyz(t.x, t.y, t.z);
            m_Tangents[m_Offset + v] =
                Vector4f(m_UseMatrices ? TransformDirection(normalTransform, xyz) : xyz, t.w);
        }
    }

    void CopyUVs(const Mesh& mesh, uint32_t n)
    {
        if (!HasChannel(mesh, kShaderChannelTexCoord0))
        {
            for (uint32_t v = 0; v < n; ++v)
                m_UVs[m_Offset + v] = Vector2f(0, 0);
            return;
        }
        StrideIterator<Vector2f> sourceUVs =
            StoredChannel<Vector2f>(mesh, kShaderChannelTexCoord0, kFormatFloat32, 2);
        if (sourceUVs.IsNull())
        {
            m_Vectors2.resize_uninitialized(n);
            mesh.GetUV(0, m_Vectors2.data());
            sourceUVs =
                StrideIterator<Vector2f>{reinterpret_cast<uint8_t*>(m_Vectors2.data()), sizeof(Vector2f)};
        }
        for (uint32_t v = 0; v < n; ++v)
            m_UVs[m_Offset + v] = sourceUVs[v];
    }

    // The second UV set, else the first, through the input's lightmap tiling and offset.
    void CopyLightmapUVs(const CombineInstance& input, uint32_t n)
    {
        const Mesh& mesh = *input.mesh;
        const int source = HasChannel(mesh, kShaderChannelTexCoord1)   ? 1
                           : HasChannel(mesh, kShaderChannelTexCoord0) ? 0
                                                                       : -1;
        m_Vectors2.resize_uninitialized(n);
        if (source >= 0)
            mesh.GetUV(source, m_Vectors2.data());
        else
            std::fill(m_Vectors2.begin(), m_Vectors2.end(), Vector2f(0, 0));
        const Vector4f& tiling = input.lightmapTilingOffset;
        const bool tiled = HasLightmapTiling(input);
        for (uint32_t v = 0; v < n; ++v)
        {
            const Vector2f uv = m_Vectors2[v];
            m_UV2s[m_Offset + v] =
                tiled && source >= 0 ? Vector2f(uv.x * tiling.x + tiling.z, uv.y * tiling.y + tiling.w) : uv;
        }
    }

    void CopyColors(const Mesh& mesh, uint32_t n)
    {
        if (!HasChannel(mesh, kShaderChannelColor))
        {
            for (uint32_t v = 0; v < n; ++v)
                m_Colors[m_Offset + v] = ColorRGBA32{0xFFFFFFFFu};
            return;
        }
        m_Colors32.resize_uninitialized(n);
        mesh.GetColors32(m_Colors32.data());
        for (uint32_t v = 0; v < n; ++v)
            m_Colors[m_Offset + v] = m_Colors32[v];
    }

    // The input's influences with its bones moved past the bones of the inputs before it.
    void CopySkin(const Mesh& mesh, uint32_t n)
    {
        const dynamic_array<BoneInfluence>& sourceSkin = mesh.GetSkin();
        if (sourceSkin.size() == n)
        {
            for (uint32_t v = 0; v < n; ++v)
            {
                BoneInfluence influence = sourceSkin[v];
                for (int32_t& bone : influence.boneIndex)
                    bone += static_cast<int32_t>(m_BoneOffset);
                m_Skin[m_Offset + v] = influence;
            }
        }
        const dynamic_array<Matrix4x4f>& poses = mesh.GetBindPose();
        std::copy(poses.begin(), poses.end(), m_BindPoses.begin() + m_BoneOffset);
        if (mesh.m_BoneNameHashes.size() == poses.size())
            std::copy(mesh.m_BoneNameHashes.begin(), mesh.m_BoneNameHashes.end(),
                      m_BoneHashes.begin() + m_BoneOffset);
        m_BoneOffset += static_cast<uint32_t>(poses.size());
    }

    const StrideIterator<Vector3f> m_Positions;
    const StrideIterator<Vector3f> m_Normals;
    const StrideIterator<Vector4f> m_Tangents;
    const StrideIterator<Vector2f> m_UVs;
    const StrideIterator<Vector2f> m_UV2s;
    const StrideIterator<ColorRGBA32> m_Colors;
    const bool m_UseMatrices;
    const bool m_Skinned;
    dynamic_array<BoneInfluence> m_Skin{kMemTempAlloc};
    dynamic_array<Matrix4x4f> m_BindPoses{kMemTempAlloc};
    dynamic_array<uint32_t> m_BoneHashes{kMemTempAlloc};
    dynamic_array<Vector3f> m_Vectors{kMemTempAlloc};
    dynamic_array<Vector4f> m_Vectors4{kMemTempAlloc};
    dynamic_array<Vector2f> m_Vectors2{kMemTempAlloc};
    dynamic_array<ColorRGBA32> m_Colors32{kMemTempAlloc};
    uint32_t m_Offset = 0;
    uint32_t m_BoneOffset = 0;
};
} // namespace

bool CombineVertices(const CombineInstance* inputs, size_t count, const char* name, Mesh& target,
                     bool useMatrices)
{
    const uint32_t vertexCount = CountValidVertices(inputs, count);
    if (vertexCount > kMaxCombinedVertices)
    {
        ErrorString(
            Format("Cannot combine meshes: %u vertices exceed the 65536 a mesh may have", vertexCount));
        return false;
    }
    const CombinedLayout layout = MakeCombinedLayout(inputs, count);

    // The name may be the target's own.
    const core::string keptName(name);
    target.Clear(true);
    // Written in full precision; the target's own layout is applied once everything is in.
    target.ResizeVertices(vertexCount, layout.channels, target.GetStreamsLayout(),
                          kFullPrecisionChannelsLayout);
    target.SetName(keptName.c_str());

    VertexCopier copier(target.GetVertexData(), layout, vertexCount, useMatrices);
    bool rootTaken = false;
    target.m_RootBoneNameHash = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const CombineInstance& input = inputs[i];
        if (!IsValidInput(input))
            continue;
        if (!rootTaken)
        {
            target.m_RootBoneNameHash = input.mesh->m_RootBoneNameHash;
            rootTaken = true;
        }
        copier.Append(input);
    }
    copier.StoreSkin(target, vertexCount, layout.boneCount);
    target.SetChannelsDirty(target.GetAvailableChannels(), false);
    return true;
}

uint32_t AppendInstanceTriangles(dynamic_array<uint32_t>& triangles, const CombineInstance& input,
                                 bool useVertexOffset, uint32_t& runningOffset,
                                 dynamic_array<uint16_t>& output)
{
    if (input.mesh == nullptr || input.subMeshIndex < 0 ||
        uint32_t(input.subMeshIndex) >= input.mesh->GetSubMeshCount())
        return 0;
    const uint32_t base = useVertexOffset ? static_cast<uint32_t>(input.vertexOffset) : runningOffset;
    runningOffset += input.mesh->GetVertexCount();
    const uint32_t subMesh = static_cast<uint32_t>(input.subMeshIndex);
    const bool mirrored = UpperDeterminant(input.transform) < 0;
    const size_t start = output.size();
    if (input.mesh->GetSubMesh(subMesh).topology == kPrimitiveTriangles)
    {
        // Lists are read where they are stored; strips and quads are expanded first.
        const uint16_t* stored = input.mesh->GetSubMeshIndexPointer(subMesh);
        uint32_t count = input.mesh->GetSubMeshIndexCount(subMesh);
        count -= count % 3;
        output.resize_uninitialized(start + count);
        uint16_t* out = output.data() + start;
        if (mirrored)
            for (uint32_t k = 0; k < count; ++k)
                out[k] = static_cast<uint16_t>(base + stored[count - 1 - k]);
        else
            for (uint32_t k = 0; k < count; ++k)
                out[k] = static_cast<uint16_t>(base + stored[k]);
        return count;
    }
    triangles.clear();
    input.mesh->GetTriangles(triangles, subMesh);
    const uint32_t count = static_cast<uint32_t>(triangles.size());
    output.resize_uninitialized(start + count);
    uint16_t* out = output.data() + start;
    for (uint32_t k = 0; k < count; ++k)
        out[k] = static_cast<uint16_t>(base + triangles[mirrored ? count - 1 - k : k]);
    return count;
}

void CombineIndices(const CombineInstance* inputs, size_t count, Mesh& target, bool mergeSubMeshes,
                    bool useVertexOffsets)
{
    // Sized from the triangles the inputs give: a quad or strip sub-mesh yields more indices
    // than it stores.
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    uint32_t offset = 0;
    if (mergeSubMeshes)
    {
        target.SetSubMeshCount(1);
        size_t stored = 0;
        for (size_t i = 0; i < count; ++i)
            if (IsValidInput(inputs[i]))
                stored += inputs[i].mesh->GetSubMeshIndexCount(uint32_t(inputs[i].subMeshIndex));
        indices.reserve(stored);
        for (size_t i = 0; i < count; ++i)
            if (IsValidInput(inputs[i]))
                AppendInstanceTriangles(triangles, inputs[i], useVertexOffsets, offset, indices);
        target.SetSubMeshIndices(0, indices.data(), static_cast<uint32_t>(indices.size()),
                                 kPrimitiveTriangles, kSubMeshIndices16Bit);
        return;
    }
    target.SetSubMeshCount(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i)
    {
        if (!IsValidInput(inputs[i]))
            continue;
        indices.clear();
        AppendInstanceTriangles(triangles, inputs[i], useVertexOffsets, offset, indices);
        target.SetSubMeshIndices(static_cast<uint32_t>(i), indices.data(),
                                 static_cast<uint32_t>(indices.size()), kPrimitiveTriangles,
                                 kSubMeshIndices16Bit);
    }
}

void CombineMeshes(const CombineInstance* inputs, size_t count, Mesh& target, bool mergeSubMeshes,
                   bool useMatrices)
{
    if (!target.GetIsReadable())
    {
        ErrorString(Format("Cannot combine into mesh that does not allow access: %s", target.GetName()));
        return;
    }
    for (size_t i = 0; i < count; ++i)
    {
        const Mesh* mesh = inputs[i].mesh;
        if (mesh == nullptr)
        {
            WarningString(Format("Combine mesh instance %zu is null.", i));
            continue;
        }
        const int32_t subMesh = inputs[i].subMeshIndex;
        if (subMesh < 0 || uint32_t(subMesh) >= mesh->GetSubMeshCount())
            WarningString(Format("Submesh index %d is invalid for mesh %s.", subMesh, mesh->GetName()));
        if (!mesh->GetIsReadable())
        {
            ErrorString(Format("Cannot combine mesh that does not allow access: %s", mesh->GetName()));
            return;
        }
        if (mesh == &target)
        {
            ErrorString(Format("Cannot combine into a mesh that is also in the CombineInstances input: %s",
                               target.GetName()));
            return;
        }
    }
    if (!CombineVertices(inputs, count, target.GetName(), target, useMatrices))
        return;
    CombineIndices(inputs, count, target, mergeSubMeshes, false);
    if (mergeSubMeshes)
    {
        // The one sub-mesh took its box with its indices, and a combined mesh has no blend
        // shapes: only the whole mesh's box is left to find.
        const StrideIterator<Vector3f> positions =
            target.GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        const MinMaxAABB box = PositionBounds(positions.pointer, positions.stride, target.GetVertexCount());
        target.SetBounds(box.IsEmpty() ? AABB::zero : AABB(box.GetCenter(), box.GetExtent()));
    }
    else
        target.RecalculateBounds();
    target.RefreshVertexLayout();
}
