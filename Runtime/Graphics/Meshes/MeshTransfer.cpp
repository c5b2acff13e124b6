// The stored form of Mesh (version 8) and its records.
//
// The compressed form (m_CompressedMesh) is carried as eleven empty packed vectors: packing
// and unpacking are not built yet, so the raw geometry is always written and read, whatever
// m_MeshCompression says.

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Serialize/AABBTransfer.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/Matrix4x4Transfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"
#include "Runtime/Serialize/VectorTransfer.h"

VEXEL_VALUE_SERIALIZE_TRAITS(BoneInfluence4, "BoneInfluence", 32)
{
    transfer.Transfer(data.weight[0], "weight[0]");
    transfer.Transfer(data.weight[1], "weight[1]");
    transfer.Transfer(data.weight[2], "weight[2]");
    transfer.Transfer(data.weight[3], "weight[3]");
    transfer.Transfer(data.boneIndex[0], "boneIndex[0]");
    transfer.Transfer(data.boneIndex[1], "boneIndex[1]");
    transfer.Transfer(data.boneIndex[2], "boneIndex[2]");
    transfer.Transfer(data.boneIndex[3], "boneIndex[3]");
}

namespace
{
// A packed vector of floats: item count, value range and start, the packed bits.
struct PackedFloatVector
{
    DECLARE_SERIALIZE(PackedBitVector)

    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    uint8_t m_BitSize = 0;
    dynamic_array<uint8_t> m_Data{kMemDynamicArray};
};

struct PackedIntVector
{
    DECLARE_SERIALIZE(PackedBitVector)

    uint32_t m_NumItems = 0;
    uint8_t m_BitSize = 0;
    dynamic_array<uint8_t> m_Data{kMemDynamicArray};
};

struct CompressedMesh
{
    DECLARE_SERIALIZE(CompressedMesh)

    PackedFloatVector m_Vertices;
    PackedFloatVector m_UV;
    PackedFloatVector m_BindPoses;
    PackedFloatVector m_Normals;
    PackedFloatVector m_Tangents;
    PackedIntVector m_Weights;
    PackedIntVector m_NormalSigns;
    PackedIntVector m_TangentSigns;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    PackedIntVector m_Colors;
};

template <class TransferFunction> void PackedFloatVector::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_NumItems);
    TRANSFER(m_Range);
    TRANSFER(m_Start);
    TRANSFER(m_Data);
    TRANSFER(m_BitSize);
    transfer.Align();
}

template <class TransferFunction> void PackedIntVector::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_NumItems);
    TRANSFER(m_Data);
    TRANSFER(m_BitSize);
    transfer.Align();
}

template <class TransferFunction> void CompressedMesh::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Vertices);
    TRANSFER(m_UV);
    TRANSFER(m_BindPoses);
    TRANSFER(m_Normals);
    TRANSFER(m_Tangents);
    TRANSFER(m_Weights);
    TRANSFER(m_NormalSigns);
    TRANSFER(m_TangentSigns);
    TRANSFER(m_BoneIndices);
    TRANSFER(m_Triangles);
    TRANSFER(m_Colors);
}
} // namespace

template <class TransferFunction> void SubMesh::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TRANSFER(firstByte);
    TRANSFER(indexCount);
    TRANSFER(topology);
    TRANSFER(firstVertex);
    TRANSFER(vertexCount);
    TRANSFER(localAABB);
}

template <class TransferFunction> void BlendShapeVertex::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(vertex, "vertex", kMetaCompactStyle);
    transfer.Transfer(normal, "normal", kMetaCompactStyle);
    transfer.Transfer(tangent, "tangent", kMetaCompactStyle);
    TRANSFER(index);
}

template <class TransferFunction> void MeshBlendShape::Transfer(TransferFunction& transfer)
{
    TRANSFER(firstVertex);
    TRANSFER(vertexCount);
    TRANSFER(hasNormals);
    TRANSFER(hasTangents);
    transfer.Align();
}

template <class TransferFunction> void MeshBlendShapeChannel::Transfer(TransferFunction& transfer)
{
    core::string text(name.c_str());
    transfer.Transfer(text, "name");
    if constexpr (TransferFunction::IsReading())
        name.AssignCString(text.c_str(), kMemNewDelete);
    TRANSFER(nameHash);
    TRANSFER(frameIndex);
    TRANSFER(frameCount);
}

template <class TransferFunction> void BlendShapeData::Transfer(TransferFunction& transfer)
{
    TRANSFER(vertices);
    TRANSFER(shapes);
    TRANSFER(channels);
    TRANSFER(fullWeights);
}

template <class TransferFunction> void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(8);
    if constexpr (TransferFunction::IsReading())
        ForgetIndexCoverage();
    transfer.Transfer(m_SubMeshes, "m_SubMeshes", kMetaHideInEditor);
    transfer.Transfer(m_Shapes, "m_Shapes", kMetaHideInEditor);
    transfer.Transfer(m_BindPose, "m_BindPose", kMetaHideInEditor);
    transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes", kMetaHideInEditor);
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash", kMetaHideInEditor);
    transfer.Transfer(m_MeshCompression, "m_MeshCompression", kMetaHideInEditor);
    transfer.Transfer(m_StreamCompression, "m_StreamCompression", kMetaHideInEditor);
    transfer.Transfer(m_IsReadable, "m_IsReadable", kMetaHideInEditor);
    transfer.Transfer(m_KeepVertices, "m_KeepVertices", kMetaHideInEditor);
    transfer.Transfer(m_KeepIndices, "m_KeepIndices", kMetaHideInEditor);
    transfer.Align();
    transfer.Transfer(m_IndexBuffer, "m_IndexBuffer", kMetaHideInEditor);
    transfer.Transfer(m_Skin, "m_Skin", kMetaHideInEditor);
    transfer.Transfer(m_VertexData, "m_VertexData", kMetaHideInEditor);
    transfer.Align();
    CompressedMesh compressed;
    transfer.Transfer(compressed, "m_CompressedMesh", kMetaHideInEditor);
    transfer.Transfer(m_LocalAABB, "m_LocalAABB", kMetaHideInEditor);
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", kMetaHideInEditor);
}

IMPLEMENT_OBJECT_SERIALIZE(Mesh)
