// VexelEngine.LineRenderer: its points, widths, colours and space (bad counts and indices are
// logged by the renderer, never raised); VexelEngine.TrailRenderer: its lifetime, widths and
// autodestruct, stored with no other effect.

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
constexpr auto kLineOf = &ScriptingObjectOfClassOrRaise<LineRenderer>;
template <auto Method> constexpr auto kLineCall = ScriptingMemberCall<kLineOf, Method>;

const ScriptingClassCalls kLine("VexelEngine.LineRenderer");

const ScriptingInternalCall kLineRendererCalls[] = {
    kLine.Call("get_useWorldSpace", ScriptingGetter<kLineOf, &LineRenderer::GetUseWorldSpace>),
    kLine.Call("set_useWorldSpace", ScriptingSetter<kLineOf, &LineRenderer::SetUseWorldSpace>),
    kLine.Call("INTERNAL_CALL_SetWidth", kLineCall<&LineRenderer::SetWidth>),
    kLine.Call("INTERNAL_CALL_SetColors", kLineCall<&LineRenderer::SetColors>),
    kLine.Call("INTERNAL_CALL_SetVertexCount", kLineCall<&LineRenderer::SetVertexCount>),
    kLine.Call("INTERNAL_CALL_SetPosition", kLineCall<&LineRenderer::SetPosition>),
};
constexpr auto kTrailOf = &ScriptingObjectOfClassOrRaise<TrailRenderer>;
template <auto Getter> constexpr auto kTrailGet = ScriptingGetter<kTrailOf, Getter>;
template <auto Setter> constexpr auto kTrailSet = ScriptingSetter<kTrailOf, Setter>;

const ScriptingClassCalls kTrail("VexelEngine.TrailRenderer");

const ScriptingInternalCall kTrailRendererCalls[] = {
    kTrail.Call("get_time", kTrailGet<&TrailRenderer::GetTime>),
    kTrail.Call("set_time", kTrailSet<&TrailRenderer::SetTime>),
    kTrail.Call("get_startWidth", kTrailGet<&TrailRenderer::GetStartWidth>),
    kTrail.Call("set_startWidth", kTrailSet<&TrailRenderer::SetStartWidth>),
    kTrail.Call("get_endWidth", kTrailGet<&TrailRenderer::GetEndWidth>),
    kTrail.Call("set_endWidth", kTrailSet<&TrailRenderer::SetEndWidth>),
    kTrail.Call("get_autodestruct", kTrailGet<&TrailRenderer::GetAutodestruct>),
    kTrail.Call("set_autodestruct", kTrailSet<&TrailRenderer::SetAutodestruct>),
};
} // namespace

void AddLineRendererInternalCalls()
{
    AddScriptingInternalCalls(kLineRendererCalls);
    AddScriptingInternalCalls(kTrailRendererCalls);
}
