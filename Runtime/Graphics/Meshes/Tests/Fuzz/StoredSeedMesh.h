#pragma once

// The valid stored mesh the mesh fuzz targets lay their inputs over: four vertices with every
// channel, two sub-meshes (a triangle list and a strip), a blend shape, a skin and two bind
// poses, written by the mesh's own transfer raw (compression 0) or compressed. Needs the
// meshes row started. Header only, for the fuzz targets.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

inline dynamic_array<uint8_t> StoredSeedMesh(uint8_t compression)
{
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
    mesh->SetVertexFormat(4, 0x3f);
    auto positions = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    for (uint32_t v = 0; v < 4; ++v)
        positions[v] = Vector3f(float(v), 1, 0);
    mesh->SetSubMeshCount(2);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    mesh->ReplaceSubMeshIndices(0, 3, indices, kPrimitiveTriangles, kIndicesFrom16Bit);
    mesh->ReplaceSubMeshIndices(1, 3, indices + 3, kPrimitiveTriangleStrip, kIndicesFrom16Bit);
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    BlendShapeVertex vertex;
    vertex.index = 1;
    shapes.vertices.push_back(vertex);
    shapes.shapes.push_back(MeshBlendShape{0, 1, true, true});
    shapes.fullWeights.push_back(100.0f);
    MeshBlendShapeChannel channel;
    channel.frameCount = 1;
    shapes.channels.push_back(channel);
    const BoneInfluence skin[4] = {{{1, 0, 0, 0}, {0, 0, 0, 0}},
                                   {{1, 0, 0, 0}, {1, 0, 0, 0}},
                                   {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
                                   {{1, 0, 0, 0}, {1, 0, 0, 0}}};
    mesh->SetBoneWeights(skin, 4);
    const Matrix4x4f poses[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
    mesh->SetBindposes(poses, 2);
    mesh->m_MeshCompression = compression;
    dynamic_array<uint8_t> bytes(kMemDefault);
    WriteObjectToMemory(*mesh, bytes, 0);
    DeleteObject(mesh);
    return bytes;
}
