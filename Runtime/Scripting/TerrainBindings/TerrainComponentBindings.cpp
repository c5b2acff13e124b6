// VexelEngine.Terrain: the script component's native TerrainInstance behind an opaque handle
// (a pointer-sized integer the component keeps), its settings, its registration with the
// terrain manager, and the active terrains as the managed components on their game objects.
// The managed side makes the handle before any call that takes it; a zero handle raises the
// null-reference exception rather than be dereferenced.

#include <cstdint>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectQueries.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/RuntimeScripts.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/TerrainBindings/Internal/BindingTables.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TreeDatabase.h"

namespace
{
TerrainInstance* InstanceOfHandle(intptr_t handle)
{
    return reinterpret_cast<TerrainInstance*>(handle);
}

TerrainInstance& InstanceOf(intptr_t handle)
{
    if (handle == 0)
        RaiseNullReferenceException("The terrain has no native instance.");
    return *InstanceOfHandle(handle);
}

template <auto Member> constexpr auto kInstanceGet = ScriptingGetter<&InstanceOf, Member>;
template <auto Member> constexpr auto kInstanceSet = ScriptingSetter<&InstanceOf, Member>;

template <class T> ScriptingObjectPtr WrapperOfReference(PPtr<T> reference)
{
    T* object = dynamic_cast<T*>(InstanceIDToObject(reference.GetInstanceID()));
    return object != nullptr ? Scripting::GetManagedWrapper(object) : nullptr;
}

template <class T> PPtr<T> ReferenceOfWrapper(ScriptingObjectPtr wrapper)
{
    const T* object = ScriptingObjectToNative<T>(wrapper);
    return PPtr<T>(object != nullptr ? object->GetInstanceID() : 0);
}

GameObject& GameObjectOfComponent(ScriptingObjectPtr self)
{
    return ScriptingObjectToNativeOrRaise<Behaviour>(self)->GetGameObject();
}

intptr_t ConstructInstance(ScriptingObjectPtr self)
{
    GameObject& gameObject = GameObjectOfComponent(self);
    return reinterpret_cast<intptr_t>(VEXEL_NEW(TerrainInstance, kMemTerrain, &gameObject));
}

void CleanupInstance(intptr_t handle)
{
    TerrainInstance* instance = InstanceOfHandle(handle);
    if (instance == nullptr)
        return;
    // A component destroyed without its disable would leave the manager a dangling entry.
    if (ITerrainManager* manager = GetITerrainManager())
        manager->RemoveTerrain(instance);
    VEXEL_DELETE(instance, kMemTerrain);
}

// The managed Terrain component on the instance's game object, or null.
ScriptingObjectPtr TerrainComponentOf(TerrainInstance* instance)
{
    if (instance == nullptr || instance->GetGameObject() == nullptr)
        return nullptr;
    Object* script = FindMonoScriptForClass(GetScriptingManager().GetCommonClasses().terrain);
    if (script == nullptr)
        return nullptr;
    Component* component =
        FindComponentOfClassOrScript(*instance->GetGameObject(), ClassID::MonoBehaviour, script);
    return component != nullptr ? Scripting::GetManagedWrapper(component) : nullptr;
}

ScriptingArrayPtr ActiveTerrainComponents()
{
    ITerrainManager* manager = GetITerrainManager();
    static const std::vector<TerrainInstance*> kNone;
    const std::vector<TerrainInstance*>& terrains = manager != nullptr ? manager->GetActiveTerrains() : kNone;
    ScriptingArrayPtr array =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().terrain, terrains.size());
    for (size_t i = 0; i < terrains.size(); ++i)
        SetScriptingArrayObjectElement(array, i, TerrainComponentOf(terrains[i]));
    return array;
}

const ScriptingClassCalls kTerrain("VexelEngine.Terrain");

const ScriptingInternalCall kTerrainCalls[] = {
    kTerrain.Call("MakeSureObjectIsAlive", [](ScriptingObjectPtr self) { GameObjectOfComponent(self); }),
    kTerrain.Call("Construct", &ConstructInstance),
    kTerrain.Call("Cleanup", &CleanupInstance),
    kTerrain.Call("GetEditorRenderFlags", kInstanceGet<&TerrainInstance::GetEditorRenderFlags>),
    kTerrain.Call("SetEditorRenderFlags", kInstanceSet<&TerrainInstance::SetEditorRenderFlags>),
    kTerrain.Call("Internal_GetTerrainData",
                  [](intptr_t handle) { return WrapperOfReference(InstanceOf(handle).GetTerrainData()); }),
    kTerrain.Call("Internal_SetTerrainData", [](intptr_t handle, ScriptingObjectPtr data)
                  { InstanceOf(handle).SetTerrainData(ReferenceOfWrapper<TerrainData>(data)); }),
    kTerrain.Call("Internal_GetTreeDistance", kInstanceGet<&TerrainInstance::GetTreeDistance>),
    kTerrain.Call("Internal_SetTreeDistance", kInstanceSet<&TerrainInstance::SetTreeDistance>),
    kTerrain.Call("Internal_GetTreeBillboardDistance", kInstanceGet<&TerrainInstance::GetTreeBillboardDistance>),
    kTerrain.Call("Internal_SetTreeBillboardDistance", kInstanceSet<&TerrainInstance::SetTreeBillboardDistance>),
    kTerrain.Call("Internal_GetTreeCrossFadeLength", kInstanceGet<&TerrainInstance::GetTreeCrossFadeLength>),
    kTerrain.Call("Internal_SetTreeCrossFadeLength", kInstanceSet<&TerrainInstance::SetTreeCrossFadeLength>),
    kTerrain.Call("Internal_GetTreeMaximumFullLODCount", kInstanceGet<&TerrainInstance::GetTreeMaximumFullLODCount>),
    kTerrain.Call("Internal_SetTreeMaximumFullLODCount", kInstanceSet<&TerrainInstance::SetTreeMaximumFullLODCount>),
    kTerrain.Call("Internal_GetDetailObjectDistance", kInstanceGet<&TerrainInstance::GetDetailObjectDistance>),
    kTerrain.Call("Internal_SetDetailObjectDistance", kInstanceSet<&TerrainInstance::SetDetailObjectDistance>),
    kTerrain.Call("Internal_GetDetailObjectDensity", kInstanceGet<&TerrainInstance::GetDetailObjectDensity>),
    kTerrain.Call("Internal_SetDetailObjectDensity", kInstanceSet<&TerrainInstance::SetDetailObjectDensity>),
    kTerrain.Call("Internal_GetHeightmapPixelError", kInstanceGet<&TerrainInstance::GetHeightmapPixelError>),
    kTerrain.Call("Internal_SetHeightmapPixelError", kInstanceSet<&TerrainInstance::SetHeightmapPixelError>),
    kTerrain.Call("Internal_GetHeightmapMaximumLOD", kInstanceGet<&TerrainInstance::GetHeightmapMaximumLOD>),
    kTerrain.Call("Internal_SetHeightmapMaximumLOD", kInstanceSet<&TerrainInstance::SetHeightmapMaximumLOD>),
    kTerrain.Call("Internal_GetBasemapDistance", kInstanceGet<&TerrainInstance::GetBasemapDistance>),
    kTerrain.Call("Internal_SetBasemapDistance", kInstanceSet<&TerrainInstance::SetBasemapDistance>),
    kTerrain.Call("Internal_GetLightmapIndex", kInstanceGet<&TerrainInstance::GetLightmapIndex>),
    kTerrain.Call("Internal_SetLightmapIndex", kInstanceSet<&TerrainInstance::SetLightmapIndex>),
    kTerrain.Call("Internal_GetLightmapSize", kInstanceGet<&TerrainInstance::GetLightmapSize>),
    kTerrain.Call("Internal_SetLightmapSize", kInstanceSet<&TerrainInstance::SetLightmapSize>),
    kTerrain.Call("Internal_GetCastShadows", kInstanceGet<&TerrainInstance::GetCastShadows>),
    kTerrain.Call("Internal_SetCastShadows", kInstanceSet<&TerrainInstance::SetCastShadows>),
    kTerrain.Call("Internal_GetMaterialTemplate",
                  [](intptr_t handle) { return WrapperOfReference(InstanceOf(handle).GetMaterialTemplate()); }),
    kTerrain.Call("Internal_SetMaterialTemplate", [](intptr_t handle, ScriptingObjectPtr material)
                  { InstanceOf(handle).SetMaterialTemplate(ReferenceOfWrapper<Material>(material)); }),
    kTerrain.Call("Internal_GetDrawTreesAndFoliage", kInstanceGet<&TerrainInstance::GetDrawTreesAndFoliage>),
    kTerrain.Call("Internal_SetDrawTreesAndFoliage", kInstanceSet<&TerrainInstance::SetDrawTreesAndFoliage>),
    kTerrain.Call("Internal_GetCollectDetailPatches", kInstanceGet<&TerrainInstance::GetCollectDetailPatches>),
    kTerrain.Call("Internal_SetCollectDetailPatches", kInstanceSet<&TerrainInstance::SetCollectDetailPatches>),
    kTerrain.Call("INTERNAL_CALL_Internal_SampleHeight", [](ScriptingObjectPtr, intptr_t handle, const Vector3f& position)
                  { return InstanceOf(handle).SampleHeight(position); }),
    kTerrain.Call("Internal_ApplyDelayedHeightmapModification",
                  [](intptr_t handle) { InstanceOf(handle).ApplyDelayedHeightmapModification(); }),
    kTerrain.Call("INTERNAL_CALL_Internal_AddTreeInstance", [](ScriptingObjectPtr, intptr_t handle, const TreeInstance& tree)
                  { InstanceOf(handle).AddTreeInstance(tree); }),
    kTerrain.Call("Internal_SetNeighbors",
                  [](intptr_t handle, intptr_t left, intptr_t top, intptr_t right, intptr_t bottom)
                  {
                      InstanceOf(handle).SetNeighbors(InstanceOfHandle(left), InstanceOfHandle(top), InstanceOfHandle(right),
                                                      InstanceOfHandle(bottom));
                  }),
    kTerrain.Call("Internal_GetPosition", [](intptr_t handle) { return InstanceOf(handle).GetPosition(); }),
    kTerrain.Call("Internal_Flush", [](intptr_t handle) { InstanceOf(handle).Flush(); }),
    kTerrain.Call("INTERNAL_CALL_Internal_RemoveTrees",
                  [](ScriptingObjectPtr, intptr_t handle, const Vector2f& position, float radius, int32_t prototype)
                  { return InstanceOf(handle).RemoveTrees(position, radius, prototype); }),
    kTerrain.Call("Internal_OnTerrainChanged",
                  [](intptr_t handle, int32_t flags) { InstanceOf(handle).OnTerrainChanged(flags); }),
    kTerrain.Call("Internal_OnEnable",
                  [](intptr_t handle)
                  {
                      TerrainInstance& instance = InstanceOf(handle);
                      instance.OnEnable();
                      if (ITerrainManager* manager = GetITerrainManager())
                          manager->AddTerrain(&instance);
                  }),
    kTerrain.Call("Internal_OnDisable",
                  [](intptr_t handle)
                  {
                      TerrainInstance& instance = InstanceOf(handle);
                      if (ITerrainManager* manager = GetITerrainManager())
                          manager->RemoveTerrain(&instance);
                      // The instance's own disable flushes every renderer.
                      instance.OnDisable();
                  }),
    kTerrain.Call("get_activeTerrain",
                  []()
                  {
                      ITerrainManager* manager = GetITerrainManager();
                      return TerrainComponentOf(manager != nullptr ? manager->GetActiveTerrain() : nullptr);
                  }),
    kTerrain.Call("get_activeTerrains", &ActiveTerrainComponents),
};
} // namespace

void AddTerrainComponentInternalCalls()
{
    AddScriptingInternalCalls(kTerrainCalls);
}
