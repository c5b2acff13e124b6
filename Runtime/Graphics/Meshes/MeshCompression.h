#pragma once

// A mesh's geometry stored compressed: every array quantised into a packed bit vector at the
// mesh's compression level (1 to 3), in place of the raw index buffer, skin and vertex data.

#include "Runtime/Serialize/PackedBitVector.h"

class Mesh;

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

    // Packs the mesh's positions, indices, uvs, normals, tangents, colours and skin; bind poses
    // stay with the mesh. Levels outside 1..3 quantise floats to nothing.
    static void Compress(CompressedMesh& compressed, const Mesh& mesh, int level);
    // Rebuilds the mesh's index buffer, vertices and skin. The counts read are not trusted: at
    // most N vertices are written per channel and every stream stops at its own end.
    static void Decompress(const CompressedMesh& compressed, Mesh& mesh);
};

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
