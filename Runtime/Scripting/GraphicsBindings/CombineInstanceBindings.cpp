// VexelEngine.CombineInstance: the value type keeps its mesh as an instance ID, and reading
// the mesh turns the ID back into the mesh's wrapper.

#include <cstdint>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
const ScriptingClassCalls kCombineInstance("VexelEngine.CombineInstance");

// Called on the value, which it does not read. Null for 0, for an ID that no object has
// (loaded on demand first) and for an object that is not a mesh: the managed property is
// typed Mesh, so another class's wrapper must not come back through it.
ScriptingObjectPtr InternalGetMesh(const void* /*combineInstance*/, int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = InstanceIDToObject(instanceID);
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassIDFromFlags(), ClassID::Mesh))
        return nullptr;
    return Scripting::GetManagedWrapper(object);
}

const ScriptingInternalCall kCombineInstanceCalls[] = {
    kCombineInstance.Call("InternalGetMesh", &InternalGetMesh),
};
} // namespace

void AddCombineInstanceInternalCalls()
{
    AddScriptingInternalCalls(kCombineInstanceCalls);
}
