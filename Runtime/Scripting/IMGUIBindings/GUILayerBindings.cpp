// VexelEngine.GUILayer: the hit test of a camera's GUI layer.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Graphics/Fonts/GUILayer.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/BindingTables.h"

namespace
{
const ScriptingClassCalls kGUILayer("VexelEngine.GUILayer");

// The element under the screen position; null without a camera or outside its viewport.
ScriptingObjectPtr HitTest(ScriptingObjectPtr self, const Vector3f* screenPosition)
{
    GUILayer& layer = *ScriptingObjectToNativeOrRaise<GUILayer>(self);
    GUIElement* element = layer.HitTest(Vector2f(screenPosition->x, screenPosition->y));
    return element != nullptr ? Scripting::GetManagedWrapper(element) : nullptr;
}

const ScriptingInternalCall kGUILayerCalls[] = {
    kGUILayer.Call("INTERNAL_CALL_HitTest", &HitTest),
};
} // namespace

void AddGUILayerInternalCalls()
{
    AddScriptingInternalCalls(kGUILayerCalls);
}
