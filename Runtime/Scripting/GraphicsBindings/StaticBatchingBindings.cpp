// VexelEngine.StaticBatchingUtility: the two native steps of building one combined mesh of a
// static batch. The vertices of every mesh instance, placed by its matrix, go into a new mesh;
// then every sub-mesh instance becomes one sub-mesh of it, its indices offset by the vertex
// offset of its mesh (reversed under a mirroring matrix). The combined mesh is not readable
// by scripts afterwards and keeps its indices for the renderers' subsets.

#include <cstring>

#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshCombiner.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/StaticBatchRecords.h"

namespace
{
// The record's mesh (null for 0 or a gone object: the combiner skips it) and its matrix, which
// managed memory holds only float-aligned.
template <class Record> void FillInput(CombineInstance& input, const Record& record)
{
    input.mesh = record.meshInstanceID != 0 ? ResolveMesh(record.meshInstanceID) : nullptr;
    std::memcpy(static_cast<void*>(&input.transform), record.transform, sizeof(record.transform));
}

ScriptingObjectPtr InternalCombineVertices(ScriptingArrayPtr meshes, ScriptingStringPtr meshName)
{
    const size_t count = GetScriptingArrayLength(meshes);
    dynamic_array<CombineInstance> inputs(count, kMemTempAlloc);
    for (size_t i = 0; i < count; ++i)
    {
        const auto& record = *ScriptingArrayElementAddress<MeshInstanceRecord>(meshes, i);
        FillInput(inputs[i], record);
        inputs[i].lightmapTilingOffset = record.lightmapTilingOffset;
    }
    Mesh* combined = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemBaseObject);
    CombineVertices(inputs.data(), count, ScriptingStringToStd(meshName).c_str(), *combined, true);
    return Scripting::GetManagedWrapper(combined);
}

void InternalCombineIndices(ScriptingArrayPtr submeshes, ScriptingObjectPtr combinedMesh)
{
    // The mesh first, so a raise leaves no record list behind.
    Mesh& combined = *ScriptingObjectToNativeOrRaise<Mesh>(combinedMesh);
    const size_t count = GetScriptingArrayLength(submeshes);
    dynamic_array<CombineInstance> inputs(count, kMemTempAlloc);
    for (size_t i = 0; i < count; ++i)
    {
        const auto& record = *ScriptingArrayElementAddress<SubMeshInstanceRecord>(submeshes, i);
        FillInput(inputs[i], record);
        inputs[i].subMeshIndex = record.subMeshIndex;
        inputs[i].vertexOffset = record.vertexOffset;
    }
    CombineIndices(inputs.data(), count, combined, false, true);
    combined.m_IsReadable = false;
    combined.m_KeepIndices = true;
    combined.PostLoad(kPostLoadCreatedFromCode);
}

const ScriptingClassCalls kStaticBatching("VexelEngine.StaticBatchingUtility");

const ScriptingInternalCall kStaticBatchingCalls[] = {
    kStaticBatching.Call("InternalCombineVertices", &InternalCombineVertices),
    kStaticBatching.Call("InternalCombineIndices", &InternalCombineIndices),
};
} // namespace

void AddStaticBatchingInternalCalls()
{
    AddScriptingInternalCalls(kStaticBatchingCalls);
}
