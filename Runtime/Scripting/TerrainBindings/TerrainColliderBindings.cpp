// VexelEngine.TerrainCollider: the terrain data whose heightmap is the collider's shape.

#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics/TerrainCollider.h"
#include "Runtime/Scripting/TerrainBindings/Internal/BindingTables.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
constexpr auto kColliderOf = &ScriptingObjectToNativeOrRaise<TerrainCollider>;

ScriptingObjectPtr TerrainDataWrapper(ScriptingObjectPtr self)
{
    Object* data = kColliderOf(self)->GetTerrainData();
    return data != nullptr ? Scripting::GetManagedWrapper(data) : nullptr;
}

void SetTerrainDataFromScript(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    TerrainCollider* collider = kColliderOf(self);
    const TerrainData* data = ScriptingObjectToNative<TerrainData>(value);
    collider->SetTerrainData(PPtr<TerrainData>(data != nullptr ? data->GetInstanceID() : 0));
}

const ScriptingClassCalls kTerrainCollider("VexelEngine.TerrainCollider");

const ScriptingInternalCall kTerrainColliderCalls[] = {
    kTerrainCollider.Call("get_terrainData", &TerrainDataWrapper),
    kTerrainCollider.Call("set_terrainData", &SetTerrainDataFromScript),
};
} // namespace

void AddTerrainColliderInternalCalls()
{
    AddScriptingInternalCalls(kTerrainColliderCalls);
}
