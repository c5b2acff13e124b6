// VexelEngine.OcclusionArea and VexelEngine.OcclusionPortal: an area's box, stored as it is
// (nothing is told, nothing checked: areas only matter to baking), and a portal's open flag,
// which reaches its gate in the occlusion data at once while the data is bound.

#include "Runtime/Graphics/Camera/OcclusionArea.h"
#include "Runtime/Graphics/Camera/OcclusionPortal.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
constexpr auto kAreaOf = &ScriptingObjectOfClassOrRaise<OcclusionArea>;
constexpr auto kPortalOf = &ScriptingObjectOfClassOrRaise<OcclusionPortal>;

const ScriptingClassCalls kOcclusionArea("VexelEngine.OcclusionArea");
const ScriptingClassCalls kOcclusionPortal("VexelEngine.OcclusionPortal");

const ScriptingInternalCall kOcclusionCalls[] = {
    kOcclusionArea.Call("INTERNAL_get_center", ScriptingGetter<kAreaOf, &OcclusionArea::GetCenter>),
    kOcclusionArea.Call("INTERNAL_set_center", ScriptingSetter<kAreaOf, &OcclusionArea::SetCenter>),
    kOcclusionArea.Call("INTERNAL_get_size", ScriptingGetter<kAreaOf, &OcclusionArea::GetSize>),
    kOcclusionArea.Call("INTERNAL_set_size", ScriptingSetter<kAreaOf, &OcclusionArea::SetSize>),

    kOcclusionPortal.Call("get_open", ScriptingGetter<kPortalOf, &OcclusionPortal::GetOpen>),
    kOcclusionPortal.Call("set_open", ScriptingSetter<kPortalOf, &OcclusionPortal::SetOpen>),
};
static_assert(sizeof(kOcclusionCalls) / sizeof(kOcclusionCalls[0]) == 6,
              "4 calls of OcclusionArea, 2 of OcclusionPortal");
} // namespace

void AddOcclusionInternalCalls()
{
    AddScriptingInternalCalls(kOcclusionCalls);
}
