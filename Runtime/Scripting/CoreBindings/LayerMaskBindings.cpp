// VexelEngine.LayerMask: layer names from the layer table (TagsAndLayers.h).

#include "Runtime/Core/Objects/Named/TagsAndLayers.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
const ScriptingClassCalls kLayerMask("VexelEngine.LayerMask");

// Both rows hand their argument straight to the layer table, changing only strings between managed
// and native form, so what an out-of-range index or an unknown name gives is decided by the
// table's own two functions.
const ScriptingInternalCall kLayerMaskCalls[] = {
    kLayerMask.Call("LayerToName",
                    [](int32_t index) { return NewScriptingStringFromStd(LayerIndexToName(index)); }),
    kLayerMask.Call("NameToLayer",
                    [](ScriptingStringPtr name) { return LayerNameToIndex(ScriptingStringToStd(name)); }),
};
} // namespace

void AddLayerMaskInternalCalls()
{
    AddScriptingInternalCalls(kLayerMaskCalls);
}
