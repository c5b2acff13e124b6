// VexelEngine.Tree: the component holds no data, so `data` reads null and stores nothing;
// both still refuse a destroyed component.

#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/TerrainBindings/Internal/BindingTables.h"
#include "Runtime/Terrain/Tree.h"

namespace
{
const ScriptingClassCalls kTree("VexelEngine.Tree");

const ScriptingInternalCall kTreeCalls[] = {
    kTree.Call("get_data",
               [](ScriptingObjectPtr self) -> ScriptingObjectPtr
               {
                   ScriptingObjectToNativeOrRaise<Tree>(self);
                   return nullptr;
               }),
    kTree.Call("set_data", [](ScriptingObjectPtr self, ScriptingObjectPtr)
               { ScriptingObjectToNativeOrRaise<Tree>(self); }),
};
} // namespace

void AddTreeInternalCalls()
{
    AddScriptingInternalCalls(kTreeCalls);
}
