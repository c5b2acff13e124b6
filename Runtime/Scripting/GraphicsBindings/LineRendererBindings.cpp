// VexelEngine.LineRenderer: its points, widths, colours and space. Bad counts and indices are
// logged by the renderer, never raised.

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
} // namespace

void AddLineRendererInternalCalls()
{
    AddScriptingInternalCalls(kLineRendererCalls);
}
