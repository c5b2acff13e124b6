// VexelEngine.LODGroup: its reference point, size, enabled flag and levels. Heights are
// clamped to 0..1 and must fall from level to level; an order that does not is refused whole
// and the group keeps its levels.

#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Camera/LODGroup.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/LODRecord.h"

namespace
{
constexpr auto kLODGroupOf = &ScriptingObjectOfClassOrRaise<LODGroup>;
template <auto Getter> constexpr auto kLODGroupGet = ScriptingGetter<kLODGroupOf, Getter>;
template <auto Setter> constexpr auto kLODGroupSet = ScriptingSetter<kLODGroupOf, Setter>;

// NaN counts as 0.
float ClampHeight(float height)
{
    if (!(height > 0.0f))
        return 0.0f;
    return height < 1.0f ? height : 1.0f;
}

void SetLODS(ScriptingObjectPtr self, ScriptingArrayPtr lods)
{
    // `this` first: a raise must leave no level array behind.
    LODGroup& group = *kLODGroupOf(self);
    size_t count = GetScriptingArrayLength(lods);
    if (count > static_cast<size_t>(LODGroup::kMaxLODs))
    {
        WarningString(Format("SetLODs: Attempting to set more then the maximum number of LODS (%i) clamping",
                             LODGroup::kMaxLODs));
        count = LODGroup::kMaxLODs;
    }
    dynamic_array<LOD> levels(kMemDynamicArray);
    levels.resize_initialized(count);
    for (size_t i = 0; i < count; ++i)
    {
        const LODRecord& record = *ScriptingArrayElementAddress<LODRecord>(lods, i);
        const float height = ClampHeight(record.screenRelativeHeight);
        if (i > 0 && height >= levels[i - 1].screenRelativeHeight)
        {
            ErrorString(
                "SetLODs: Attempting to set LOD where the screen relative size is greater then or equal "
                "to a higher detail LOD level.");
            return;
        }
        LOD& level = levels[i];
        level.screenRelativeHeight = height;
        const size_t renderers = GetScriptingArrayLength(record.renderers);
        level.renderers.resize_initialized(renderers);
        for (size_t r = 0; r < renderers; ++r)
        {
            Renderer* renderer =
                ScriptingObjectToNative<Renderer>(ScriptingArrayGetObjectElement(record.renderers, r));
            level.renderers[r].renderer = PPtr<Renderer>(renderer != nullptr ? renderer->GetInstanceID() : 0);
        }
    }
    group.SetLODArray(levels);
    group.RecalculateBounds();
}

const ScriptingClassCalls kLODGroup("VexelEngine.LODGroup");

const ScriptingInternalCall kLODGroupCalls[] = {
    kLODGroup.Call("INTERNAL_get_localReferencePoint", kLODGroupGet<&LODGroup::GetLocalReferencePoint>),
    kLODGroup.Call("INTERNAL_set_localReferencePoint", kLODGroupSet<&LODGroup::SetLocalReferencePoint>),
    kLODGroup.Call("get_size", kLODGroupGet<&LODGroup::GetSize>),
    kLODGroup.Call("set_size", kLODGroupSet<&LODGroup::SetSize>),
    kLODGroup.Call("get_lodCount", kLODGroupGet<&LODGroup::GetLODCount>),
    kLODGroup.Call("get_enabled", kLODGroupGet<&LODGroup::GetEnabled>),
    kLODGroup.Call("set_enabled", kLODGroupSet<&LODGroup::SetEnabled>),
    kLODGroup.Call("RecalculateBounds", ScriptingMemberCall<kLODGroupOf, &LODGroup::RecalculateBounds>),
    kLODGroup.Call("SetLODS", &SetLODS),
    kLODGroup.Call("ForceLOD", ScriptingMemberCall<kLODGroupOf, &LODGroup::ForceLOD>),
};
} // namespace

void AddLODGroupInternalCalls()
{
    AddScriptingInternalCalls(kLODGroupCalls);
}
