/*
 * Guards between script calls and the mesh: each tests its signed argument, or whether the mesh is
 * readable, before touching mesh data, and a refusal leaves the mesh unchanged. Refusals log an
 * error, except a blend-shape index out of range, which only returns null.
 */
#include "Runtime/Graphics/Meshes/MeshScriptAccess.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Meshes/Mesh.h"

namespace
{
// In MeshScriptOperation order; %s is the mesh's name.
constexpr const char* kNotAllowedMessages[kMeshScriptOperationCount] = {
    "Not allowed to access vertices on mesh '%s'",
    "Not allowed to access normals on mesh '%s'",
    "Not allowed to access tangents on mesh '%s'",
    "Not allowed to access uv on mesh '%s'",
    "Not allowed to access uv2 on mesh '%s'",
    "Not allowed to access colors on mesh '%s'",
    "Not allowed to access triangles on mesh '%s'",
    "Not allowed to call RecalculateBounds() on mesh '%s'",
    "Not allowed to call RecalculateNormals() on mesh '%s'",
    "Not allowed to call GetTriangles() on mesh '%s'",
    "Not allowed to call SetTriangles() on mesh '%s'",
    "Not allowed to call GetIndices() on mesh '%s'",
    "Not allowed to call SetIndices() on mesh '%s'",
};
} // namespace

const char* const kBlendShapeIndexOutOfRange = "Blend shape data index out of range.";

bool CanScriptAccessMesh(const Mesh& mesh, MeshScriptOperation operation)
{
    if (mesh.GetIsReadable())
        return true;
    // The range test protects the table lookup: a value outside the enum logs nothing but is still
    // refused.
    if (operation >= 0 && operation < kMeshScriptOperationCount)
        ErrorString(Format(kNotAllowedMessages[operation], mesh.GetName()));
    return false;
}

int32_t GetScriptMeshTopology(const Mesh& mesh, int32_t subMesh)
{
    if (subMesh < 0 || uint32_t(subMesh) >= mesh.GetSubMeshCount())
    {
        ErrorString("Failed getting topology. Submesh index is out of bounds.");
        return 0;
    }
    return mesh.GetSubMesh(uint32_t(subMesh)).topology;
}

void SetScriptMeshSubMeshCount(Mesh& mesh, int32_t count)
{
    // Without this test -1 would become 4294967295 in the cast below. Zero is accepted.
    if (count < 0)
    {
        ErrorString("subMeshCount can't be set to negative value");
        return;
    }
    mesh.SetSubMeshCount(uint32_t(count));
}

const char* GetScriptBlendShapeName(const Mesh& mesh, int32_t index)
{
    // Tested here because the mesh's own getter answers a bad index with an empty string, which
    // could not be told from a channel without a name.
    if (index < 0 || size_t(index) >= mesh.GetBlendShapeData().channels.size())
        return nullptr;
    return mesh.GetBlendShapeChannelName(index);
}
