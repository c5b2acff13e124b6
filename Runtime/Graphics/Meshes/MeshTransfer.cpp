// The stored form of Mesh (version 8) and its records.
//
// At compression levels 1-3 a written file holds empty m_IndexBuffer, m_Skin and m_VertexData
// and the geometry packed in m_CompressedMesh; reading rebuilds it from there. Otherwise, and in
// every clone, the raw geometry is carried and m_CompressedMesh is eleven empty vectors.

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshCompression.h"
#include "Runtime/Serialize/AABBTransfer.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/Matrix4x4Transfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"
#include "Runtime/Serialize/VectorTransfer.h"

namespace
{
// A reader positioned on a resource image takes the array as a count and an offset in the
// image and leaves it referring to the image's bytes; every other transfer stores it inline.
template <class TransferFunction, class T, size_t Align>
void TransferImageArray(TransferFunction& transfer, dynamic_array<T, Align>& data, const char* name,
                        TransferMetaFlags meta = kNoMetaFlags)
{
    // The requires test is settled at compile time, so a transfer type without
    // TransferResourceImageArray needs no stub and goes straight to the inline form.
    if constexpr (requires { transfer.TransferResourceImageArray(data); })
    {
        // A false answer means the array was not taken from an image, and control falls through to
        // the inline transfer below.
        if (transfer.TransferResourceImageArray(data))
            return;
    }
    transfer.Transfer(data, name, meta);
}
} // namespace

// Eight fields make up the 32 bytes, 4 bytes each: the four weights first, then the four bone
// indices.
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

template <class TransferFunction> void SubMesh::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    // A byte offset into the index buffer, while indexCount counts 16-bit indices: firstByte 12
    // with indexCount 6 covers bytes 12 to 23.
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
    // The two flags can end off an alignment boundary, so the stream is padded before whatever
    // follows the record.
    transfer.Align();
}

template <class TransferFunction> void MeshBlendShapeChannel::Transfer(TransferFunction& transfer)
{
    // The name travels through a temporary string: a writer sends the copy made here, a reader
    // overwrites it and assigns the result back below.
    core::string text(name.c_str());
    transfer.Transfer(text, "name");
    if constexpr (TransferFunction::IsReading())
        name.AssignCString(text.c_str(), kMemNewDelete);
    // Carried as stored, not recomputed from the name just read, so whoever changes a name must
    // update the hash too.
    TRANSFER(nameHash);
    TRANSFER(frameIndex);
    TRANSFER(frameCount);
}

template <class TransferFunction> void BlendShapeData::Transfer(TransferFunction& transfer)
{
    TransferImageArray(transfer, vertices, "vertices");
    TransferImageArray(transfer, shapes, "shapes");
    // Channels own a name string each and are transferred element by element, unlike the three
    // arrays around them, which may refer to image bytes.
    TRANSFER(channels);
    TransferImageArray(transfer, fullWeights, "fullWeights");
}

template <class TransferFunction> void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(8);
    // What was learnt about the old indices' coverage does not hold for the ones about to be read.
    if constexpr (TransferFunction::IsReading())
        ForgetIndexCoverage();
    transfer.Transfer(m_SubMeshes, "m_SubMeshes", kMetaHideInEditor);
    transfer.Transfer(m_Shapes, "m_Shapes", kMetaHideInEditor);
    TransferImageArray(transfer, m_BindPose, "m_BindPose", kMetaHideInEditor);
    TransferImageArray(transfer, m_BoneNameHashes, "m_BoneNameHashes", kMetaHideInEditor);
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash", kMetaHideInEditor);
    // Must come before the geometry: a reader picks the packed or raw branch from the level it has
    // just read here.
    transfer.Transfer(m_MeshCompression, "m_MeshCompression", kMetaHideInEditor);
    transfer.Transfer(m_StreamCompression, "m_StreamCompression", kMetaHideInEditor);
    transfer.Transfer(m_IsReadable, "m_IsReadable", kMetaHideInEditor);
    transfer.Transfer(m_KeepVertices, "m_KeepVertices", kMetaHideInEditor);
    transfer.Transfer(m_KeepIndices, "m_KeepIndices", kMetaHideInEditor);
    transfer.Align();
    // A compressed mesh stores its geometry only in m_CompressedMesh; a clone copies the raw
    // geometry bit for bit instead, whatever the level.
    const bool packed = m_MeshCompression != 0 && (transfer.GetFlags() & kTransferMemoryCopy) == 0;
    // A level 2 mesh written to a file goes in here; the same mesh cloned with
    // kTransferMemoryCopy, or any mesh at level 0, takes the else branch. So does a transfer that
    // neither reads nor writes, which then visits the members themselves.
    if (packed && (TransferFunction::IsReading() || TransferFunction::IsWriting()))
    {
        // These locals keep the field order the same in both branches. A writer stores them empty,
        // leaving the mesh's own arrays untouched; a reader discards whatever they receive.
        dynamic_array<uint8_t> indexBuffer(kMemTempAlloc);
        dynamic_array<BoneInfluence> skin(kMemTempAlloc);
        VertexData vertexData;
        transfer.Transfer(indexBuffer, "m_IndexBuffer", kMetaHideInEditor);
        transfer.Align();
        transfer.Transfer(skin, "m_Skin", kMetaHideInEditor);
        transfer.Transfer(vertexData, "m_VertexData", kMetaHideInEditor);
        transfer.Align();
        CompressedMesh compressed;
        // Compress has to fill the record before it is transferred, and Decompress can only run
        // after; both work directly on this mesh.
        if constexpr (TransferFunction::IsWriting())
            CompressedMesh::Compress(compressed, *this, m_MeshCompression);
        transfer.Transfer(compressed, "m_CompressedMesh", kMetaHideInEditor);
        if constexpr (TransferFunction::IsReading())
            CompressedMesh::Decompress(compressed, *this);
    }
    else
    {
        transfer.Transfer(m_IndexBuffer, "m_IndexBuffer", kMetaHideInEditor);
        transfer.Align();
        TransferImageArray(transfer, m_Skin, "m_Skin", kMetaHideInEditor);
        transfer.Transfer(m_VertexData, "m_VertexData", kMetaHideInEditor);
        transfer.Align();
        // Written empty so that the raw form has the same fields as the packed one; on reading,
        // its content is dropped.
        CompressedMesh compressed;
        transfer.Transfer(compressed, "m_CompressedMesh", kMetaHideInEditor);
    }
    // Read after Decompress, so the stored box replaces any box set while the geometry was
    // rebuilt.
    transfer.Transfer(m_LocalAABB, "m_LocalAABB", kMetaHideInEditor);
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", kMetaHideInEditor);
}

IMPLEMENT_OBJECT_SERIALIZE(Mesh)
