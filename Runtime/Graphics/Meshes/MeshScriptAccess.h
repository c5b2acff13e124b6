#pragma once

// The checks the script class Mesh makes before it runs a mesh operation: script arguments
// arrive as signed numbers, and a mesh that is not readable refuses the operations that
// read or write its CPU copies. Main thread.

#include <cstdint>

class Mesh;

// The operations refused on a mesh that is not readable.
enum MeshScriptOperation : int32_t
{
    kMeshScriptVertices,
    kMeshScriptNormals,
    kMeshScriptTangents,
    kMeshScriptUV,
    kMeshScriptUV2,
    kMeshScriptColors,
    kMeshScriptTriangles,
    kMeshScriptRecalculateBounds,
    kMeshScriptRecalculateNormals,
    kMeshScriptGetTriangles,
    kMeshScriptSetTriangles,
    kMeshScriptGetIndices,
    kMeshScriptSetIndices,
    kMeshScriptOperationCount,
};

// True on a readable mesh; else logs "Not allowed to access vertices on mesh '<name>'" (or
// the operation's own text) and answers false: the caller returns an empty array.
bool CanScriptAccessMesh(const Mesh& mesh, MeshScriptOperation operation);
// The sub-mesh's topology; a sub-mesh out of range is logged and answers 0.
int32_t GetScriptMeshTopology(const Mesh& mesh, int32_t subMesh);
// A negative count is logged and changes nothing.
void SetScriptMeshSubMeshCount(Mesh& mesh, int32_t count);
// The blend-shape channel's name; null for an index out of range, for which the caller
// raises an argument exception with this text.
const char* GetScriptBlendShapeName(const Mesh& mesh, int32_t index);
extern const char* const kBlendShapeIndexOutOfRange;
