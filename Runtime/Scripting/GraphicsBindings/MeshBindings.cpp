// VexelEngine.Mesh and VexelEngine.MeshFilter: creating a mesh from a script, its vertex
// channels and triangles, its sub-mesh count and bounds, and the filter's shared and
// instantiated mesh. Channel setters hand the managed array's storage straight to the mesh,
// which copies with its stream stride; getters allocate one managed array of the final length.
// A mesh that is not readable refuses the channel and triangle calls with its logged text
// (MeshScriptAccess.h) and answers empty arrays.

#include <cstdint>
#include <cstring>
#include <functional>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Graphics/Meshes/MeshCombiner.h"
#include "Runtime/Graphics/Meshes/MeshScriptAccess.h"
#include "Runtime/Graphics/Meshes/TriangleStrips.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/CombineInstanceRecord.h"

namespace
{
constexpr auto kMeshOf = &ScriptingObjectOfClassOrRaise<Mesh>;
constexpr auto kMeshFilterOf = &ScriptingObjectOfClassOrRaise<MeshFilter>;
template <auto Member> constexpr auto kGet = ScriptingGetter<kMeshOf, Member>;
template <auto Member> constexpr auto kSet = ScriptingSetter<kMeshOf, Member>;

// One array of the channel's element type: vertex-count elements filled by the mesh's
// getter, or empty when the mesh refuses the access or lacks the channel.
template <class T, MeshScriptOperation operation, int channel,
          ScriptingClassPtr CommonScriptingClasses::*element, auto read>
ScriptingArrayPtr ChannelGetter(ScriptingObjectPtr self)
{
    Mesh& mesh = *kMeshOf(self);
    const bool present =
        CanScriptAccessMesh(mesh, operation) && (mesh.GetAvailableChannels() & (1u << channel)) != 0;
    const size_t count = present ? mesh.GetVertexCount() : 0;
    ScriptingArrayPtr array = NewScriptingArray(GetScriptingManager().GetCommonClasses().*element, count);
    if (count != 0)
        std::invoke(read, mesh, ScriptingArrayElementAddress<T>(array, 0));
    return array;
}

// The managed array's storage and length (null and 0 for a null array) to the mesh's setter.
template <class T, MeshScriptOperation operation, auto write>
void ChannelSetter(ScriptingObjectPtr self, ScriptingArrayPtr values)
{
    Mesh& mesh = *kMeshOf(self);
    if (!CanScriptAccessMesh(mesh, operation))
        return;
    const size_t length = GetScriptingArrayLength(values);
    const T* first = length != 0 ? ScriptingArrayElementAddress<T>(values, 0) : nullptr;
    std::invoke(write, mesh, first, static_cast<uint32_t>(length));
}

void GetFirstUV(const Mesh& mesh, Vector2f* out)
{
    mesh.GetUV(0, out);
}

void SetFirstUV(Mesh& mesh, const Vector2f* uvs, uint32_t count)
{
    mesh.SetUV(0, uvs, count);
}

void GetSecondUV(const Mesh& mesh, Vector2f* out)
{
    mesh.GetUV(1, out);
}

void SetSecondUV(Mesh& mesh, const Vector2f* uvs, uint32_t count)
{
    mesh.SetUV(1, uvs, count);
}

ScriptingArrayPtr IndicesToArray(const dynamic_array<uint32_t>& indices)
{
    ScriptingArrayPtr array =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().int32, indices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        *ScriptingArrayElementAddress<int32_t>(array, i) = static_cast<int32_t>(indices[i]);
    return array;
}

void CreateMeshForWrapper(ScriptingObjectPtr self)
{
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemBaseObject);
    Scripting::BindManagedWrapper(self, *mesh);
}

ScriptingArrayPtr GetTriangles(ScriptingObjectPtr self)
{
    Mesh& mesh = *kMeshOf(self);
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    if (CanScriptAccessMesh(mesh, kMeshScriptTriangles))
        mesh.GetAllTriangles(triangles);
    return IndicesToArray(triangles);
}

// One sub-mesh as triangles (GetTriangles) or as stored (GetIndices). A negative sub-mesh
// reaches the mesh as one past the end and is refused by its unsigned compare.
template <MeshScriptOperation operation, auto read>
ScriptingArrayPtr SubMeshIndicesGetter(ScriptingObjectPtr self, int32_t subMesh)
{
    Mesh& mesh = *kMeshOf(self);
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    if (CanScriptAccessMesh(mesh, operation))
        std::invoke(read, mesh, indices, static_cast<uint32_t>(subMesh));
    return IndicesToArray(indices);
}

// Skin data is not a CPU copy the readable flag guards: it works on every mesh.
ScriptingArrayPtr GetBoneWeights(ScriptingObjectPtr self)
{
    const dynamic_array<BoneInfluence>& skin = kMeshOf(self)->GetSkin();
    ScriptingArrayPtr array =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().boneWeight, skin.size());
    if (!skin.empty())
        std::memcpy(ScriptingArrayElementAddress<BoneInfluence>(array, 0), skin.data(),
                    skin.size() * sizeof(BoneInfluence));
    return array;
}

void SetBoneWeights(ScriptingObjectPtr self, ScriptingArrayPtr weights)
{
    Mesh& mesh = *kMeshOf(self);
    const size_t length = GetScriptingArrayLength(weights);
    const BoneInfluence* first =
        length != 0 ? ScriptingArrayElementAddress<BoneInfluence>(weights, 0) : nullptr;
    mesh.SetBoneWeights(first, static_cast<uint32_t>(length));
}

// Managed matrices are only float-aligned: they are copied byte-wise, never moved as the
// 16-byte native matrix.
ScriptingArrayPtr GetBindposes(ScriptingObjectPtr self)
{
    const dynamic_array<Matrix4x4f>& poses = kMeshOf(self)->GetBindPose();
    ScriptingArrayPtr array =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().matrix4x4, poses.size());
    if (!poses.empty())
        std::memcpy(static_cast<void*>(ScriptingArrayElementAddress<Matrix4x4f>(array, 0)), poses.data(),
                    poses.size() * sizeof(Matrix4x4f));
    return array;
}

void SetBindposes(ScriptingObjectPtr self, ScriptingArrayPtr poses)
{
    Mesh& mesh = *kMeshOf(self);
    const size_t length = GetScriptingArrayLength(poses);
    dynamic_array<Matrix4x4f> copy(length, kMemTempAlloc);
    if (length != 0)
        std::memcpy(static_cast<void*>(copy.data()),
                    static_cast<const void*>(ScriptingArrayElementAddress<Matrix4x4f>(poses, 0)),
                    length * sizeof(Matrix4x4f));
    mesh.SetBindposes(copy.data(), static_cast<uint32_t>(length));
}

ScriptingStringPtr GetBlendShapeName(ScriptingObjectPtr self, int32_t index)
{
    const char* name = GetScriptBlendShapeName(*kMeshOf(self), index);
    if (name == nullptr)
        RaiseArgumentException("%s", kBlendShapeIndexOutOfRange);
    return NewScriptingString(name);
}

int32_t GetBlendShapeIndex(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Mesh& mesh = *kMeshOf(self);
    return mesh.GetBlendShapeData().FindChannelByName(ScriptingStringToStd(name).c_str());
}

// The indices as the sub-mesh's topology; a negative sub-mesh is refused by the mesh's own
// unsigned compare as one past the end.
void SetIndices(Mesh& mesh, ScriptingArrayPtr indices, int32_t subMesh, int32_t topology)
{
    const size_t length = GetScriptingArrayLength(indices);
    const int32_t* first = length != 0 ? ScriptingArrayElementAddress<int32_t>(indices, 0) : nullptr;
    mesh.SetSubMeshIndices(static_cast<uint32_t>(subMesh), first, static_cast<uint32_t>(length), topology,
                           kSubMeshMarkCollisionOutdated);
}

void SetAllTriangles(ScriptingObjectPtr self, ScriptingArrayPtr triangles)
{
    Mesh& mesh = *kMeshOf(self);
    if (!CanScriptAccessMesh(mesh, kMeshScriptTriangles))
        return;
    mesh.SetSubMeshCount(1);
    SetIndices(mesh, triangles, 0, kPrimitiveTriangles);
}

void SetSubMeshTriangles(ScriptingObjectPtr self, ScriptingArrayPtr triangles, int32_t subMesh)
{
    Mesh& mesh = *kMeshOf(self);
    if (CanScriptAccessMesh(mesh, kMeshScriptSetTriangles))
        SetIndices(mesh, triangles, subMesh, kPrimitiveTriangles);
}

void SetSubMeshIndices(ScriptingObjectPtr self, ScriptingArrayPtr indices, int32_t topology, int32_t subMesh)
{
    Mesh& mesh = *kMeshOf(self);
    if (CanScriptAccessMesh(mesh, kMeshScriptSetIndices))
        SetIndices(mesh, indices, subMesh, topology);
}

// A strip from a script becomes a triangle list (degenerate positions dropped) stored in the
// sub-mesh; readable or not. `this` is converted before the list is made, so a raise leaves
// nothing to free.
void SetTriangleStrip(ScriptingObjectPtr self, ScriptingArrayPtr strip, int32_t subMesh)
{
    Mesh& mesh = *kMeshOf(self);
    const uint32_t length = static_cast<uint32_t>(GetScriptingArrayLength(strip));
    const uint32_t* first = length != 0 ? ScriptingArrayElementAddress<uint32_t>(strip, 0) : nullptr;
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    if (first != nullptr)
    {
        triangles.resize_uninitialized(size_t(CountStripTriangles32(first, length)) * 3);
        StripToTriangles32(first, length, triangles.data());
    }
    mesh.SetSubMeshIndices(static_cast<uint32_t>(subMesh), triangles.data(),
                           static_cast<uint32_t>(triangles.size()), kPrimitiveTriangles,
                           kSubMeshMarkCollisionOutdated);
}

// The sub-mesh's triangles as one strip; empty when they do not make exactly one.
ScriptingArrayPtr GetTriangleStrip(ScriptingObjectPtr self, int32_t subMesh)
{
    const Mesh& mesh = *kMeshOf(self);
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    mesh.GetTriangles(triangles, static_cast<uint32_t>(subMesh));
    dynamic_array<uint32_t> strip(kMemTempAlloc);
    Mesh::BuildTriangleStrip(triangles.data(), static_cast<uint32_t>(triangles.size()), strip);
    return IndicesToArray(strip);
}

// One native record per element, in order: the mesh its ID names (null for 0, a gone object
// or another class; the combiner logs and skips it), its sub-mesh and matrix. `this` is
// converted first, so a raise leaves no list behind.
void CombineMeshesOfScript(ScriptingObjectPtr self, ScriptingArrayPtr combine, MonoBoolean mergeSubMeshes,
                           MonoBoolean useMatrices)
{
    Mesh& target = *kMeshOf(self);
    const size_t count = GetScriptingArrayLength(combine);
    dynamic_array<CombineInstance> inputs(count, kMemTempAlloc);
    for (size_t i = 0; i < count; ++i)
    {
        const auto* element = ScriptingArrayElementAddress<CombineInstanceRecord>(combine, i);
        CombineInstance& input = inputs[i];
        input.mesh = element->meshInstanceID != 0 ? ResolveMesh(element->meshInstanceID) : nullptr;
        input.subMeshIndex = element->subMeshIndex;
        // Managed matrices are only float-aligned.
        std::memcpy(static_cast<void*>(&input.transform), element->transform, sizeof(element->transform));
        input.lightmapTilingOffset = Vector4f(1, 1, 0, 0);
        input.vertexOffset = 0;
    }
    CombineMeshes(inputs.data(), count, target, mergeSubMeshes != 0, useMatrices != 0);
}

const ScriptingClassCalls kMesh("VexelEngine.Mesh");

const ScriptingInternalCall kMeshCalls[] = {
    kMesh.Call("Internal_Create", &CreateMeshForWrapper),
    kMesh.Call("Clear", [](ScriptingObjectPtr self, MonoBoolean keepVertexLayout)
               { kMeshOf(self)->Clear(keepVertexLayout != 0); }),
    kMesh.Call("get_vertexCount",
               [](ScriptingObjectPtr self) { return static_cast<int32_t>(kMeshOf(self)->GetVertexCount()); }),
    kMesh.Call("get_vertices", &ChannelGetter<Vector3f, kMeshScriptVertices, kShaderChannelVertex,
                                               &CommonScriptingClasses::vector3, &Mesh::GetVertices>),
    kMesh.Call("set_vertices", &ChannelSetter<Vector3f, kMeshScriptVertices, &Mesh::SetVertices>),
    kMesh.Call("get_normals", &ChannelGetter<Vector3f, kMeshScriptNormals, kShaderChannelNormal,
                                              &CommonScriptingClasses::vector3, &Mesh::GetNormals>),
    kMesh.Call("set_normals", &ChannelSetter<Vector3f, kMeshScriptNormals, &Mesh::SetNormals>),
    kMesh.Call("get_tangents", &ChannelGetter<Vector4f, kMeshScriptTangents, kShaderChannelTangent,
                                               &CommonScriptingClasses::vector4, &Mesh::GetTangents>),
    kMesh.Call("set_tangents", &ChannelSetter<Vector4f, kMeshScriptTangents, &Mesh::SetTangents>),
    kMesh.Call("get_uv", &ChannelGetter<Vector2f, kMeshScriptUV, kShaderChannelTexCoord0,
                                         &CommonScriptingClasses::vector2, &GetFirstUV>),
    kMesh.Call("set_uv", &ChannelSetter<Vector2f, kMeshScriptUV, &SetFirstUV>),
    kMesh.Call("get_colors32", &ChannelGetter<ColorRGBA32, kMeshScriptColors, kShaderChannelColor,
                                               &CommonScriptingClasses::color32, &Mesh::GetColors32>),
    kMesh.Call("set_colors32", &ChannelSetter<ColorRGBA32, kMeshScriptColors, &Mesh::SetColors32>),
    kMesh.Call("get_uv2", &ChannelGetter<Vector2f, kMeshScriptUV2, kShaderChannelTexCoord1,
                                          &CommonScriptingClasses::vector2, &GetSecondUV>),
    kMesh.Call("set_uv2", &ChannelSetter<Vector2f, kMeshScriptUV2, &SetSecondUV>),
    kMesh.Call("get_colors", &ChannelGetter<ColorRGBAf, kMeshScriptColors, kShaderChannelColor,
                                             &CommonScriptingClasses::color, &Mesh::GetColors>),
    kMesh.Call("set_colors", &ChannelSetter<ColorRGBAf, kMeshScriptColors, &Mesh::SetColors>),
    kMesh.Call("INTERNAL_get_bounds", kGet<&Mesh::GetLocalAABB>),
    kMesh.Call("INTERNAL_set_bounds", kSet<&Mesh::SetBounds>),
    kMesh.Call("get_isReadable", kGet<&Mesh::GetIsReadable>),
    kMesh.Call("get_canAccess", kGet<&Mesh::GetIsReadable>),
    // Kept for old scripts: meshes are laid out when they are built.
    kMesh.Call("Optimize", [](ScriptingObjectPtr self) { kMeshOf(self); }),
    kMesh.Call("SetTriangleStrip", &SetTriangleStrip),
    kMesh.Call("GetTriangleStrip", &GetTriangleStrip),
    kMesh.Call("CombineMeshes", &CombineMeshesOfScript),
    kMesh.Call("GetTriangles", &SubMeshIndicesGetter<kMeshScriptGetTriangles, &Mesh::GetTriangles>),
    kMesh.Call("GetIndices", &SubMeshIndicesGetter<kMeshScriptGetIndices, &Mesh::GetIndices>),
    kMesh.Call("SetIndices", &SetSubMeshIndices),
    kMesh.Call("GetTopology",
               [](ScriptingObjectPtr self, int32_t subMesh) { return GetScriptMeshTopology(*kMeshOf(self), subMesh); }),
    kMesh.Call("get_boneWeights", &GetBoneWeights),
    kMesh.Call("set_boneWeights", &SetBoneWeights),
    kMesh.Call("get_bindposes", &GetBindposes),
    kMesh.Call("set_bindposes", &SetBindposes),
    kMesh.Call("get_blendShapeCount", [](ScriptingObjectPtr self)
               { return static_cast<int32_t>(kMeshOf(self)->GetBlendShapeData().channels.size()); }),
    kMesh.Call("GetBlendShapeName", &GetBlendShapeName),
    kMesh.Call("GetBlendShapeIndex", &GetBlendShapeIndex),
    // Uploads whether or not the mesh is readable; afterwards it may be no longer.
    kMesh.Call("UploadMeshData", [](ScriptingObjectPtr self, MonoBoolean markNoLongerReadable)
               { kMeshOf(self)->UploadMeshData(markNoLongerReadable != 0); }),
    kMesh.Call("RecalculateBounds",
               [](ScriptingObjectPtr self)
               {
                   Mesh& mesh = *kMeshOf(self);
                   if (CanScriptAccessMesh(mesh, kMeshScriptRecalculateBounds))
                       mesh.RecalculateBounds();
               }),
    kMesh.Call("RecalculateNormals",
               [](ScriptingObjectPtr self)
               {
                   Mesh& mesh = *kMeshOf(self);
                   if (CanScriptAccessMesh(mesh, kMeshScriptRecalculateNormals))
                       mesh.RecalculateNormals();
               }),
    kMesh.Call("get_triangles", &GetTriangles),
    kMesh.Call("set_triangles", &SetAllTriangles),
    kMesh.Call("SetTriangles", &SetSubMeshTriangles),
    kMesh.Call("get_subMeshCount", [](ScriptingObjectPtr self)
               { return static_cast<int32_t>(kMeshOf(self)->GetSubMeshCount()); }),
    kMesh.Call("set_subMeshCount", [](ScriptingObjectPtr self, int32_t count)
               { SetScriptMeshSubMeshCount(*kMeshOf(self), count); }),
    // Silently nothing on a mesh that is not readable.
    kMesh.Call("MarkDynamic",
               [](ScriptingObjectPtr self)
               {
                   Mesh& mesh = *kMeshOf(self);
                   if (mesh.GetIsReadable())
                       mesh.MarkDynamic();
               }),
};

const ScriptingClassCalls kMeshFilter("VexelEngine.MeshFilter");

const ScriptingInternalCall kMeshFilterCalls[] = {
    kMeshFilter.Call("get_mesh", [](ScriptingObjectPtr self)
                     { return Scripting::GetManagedWrapper(kMeshFilterOf(self)->GetInstantiatedMesh()); }),
    // A wrapper whose mesh is gone stores 0.
    kMeshFilter.Call("set_mesh", [](ScriptingObjectPtr self, ScriptingObjectPtr value)
                     { kMeshFilterOf(self)->SetMesh(ScriptingObjectToNative<Mesh>(value)); }),
    kMeshFilter.Call(
        "get_sharedMesh", [](ScriptingObjectPtr self)
        { return Scripting::GetManagedWrapper(ResolveMesh(kMeshFilterOf(self)->GetMeshReference())); }),
    // Only stored: the wrapper's instance ID, neither loaded nor class-tested.
    kMeshFilter.Call("set_sharedMesh",
                     [](ScriptingObjectPtr self, ScriptingObjectPtr value)
                     {
                         MeshFilter& filter = *kMeshFilterOf(self);
                         int32_t instanceID = 0;
                         ScriptingObjectToPPtr<Mesh>(instanceID, value);
                         filter.SetSharedMesh(instanceID);
                     }),
};
} // namespace

void AddMeshInternalCalls()
{
    AddScriptingInternalCalls(kMeshCalls);
    AddScriptingInternalCalls(kMeshFilterCalls);
}
