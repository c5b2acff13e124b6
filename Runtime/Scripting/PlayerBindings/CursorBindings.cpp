// VexelEngine.Cursor: the script's cursor goes to the cursor registry.

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Player/CursorManager.h"
#include "Runtime/Scripting/PlayerBindings/Internal/BindingTables.h"

namespace
{
// The texture behind the wrapper; null for a null reference, a destroyed object or an
// object that is not a 2D texture (the registry then falls back to the default cursor).
Object* ScriptingTextureToNative(ScriptingObjectPtr texture)
{
    Object* object = ScriptingObjectToNative<Object>(texture);
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassIDFromFlags(), ClassID::Texture2D))
        return nullptr;
    return object;
}

const ScriptingClassCalls kCursor("VexelEngine.Cursor");

// The hotspot comes by reference, as the runtime passes value types.
const ScriptingInternalCall kCursorCalls[] = {
    kCursor.Call("INTERNAL_CALL_SetCursor",
                 [](ScriptingObjectPtr texture, const Vector2f& hotspot, int32_t cursorMode) {
                     GetCursorManager().SetCursor(ScriptingTextureToNative(texture), hotspot.x, hotspot.y,
                                                  cursorMode);
                 }),
};
} // namespace

void AddCursorInternalCalls()
{
    AddScriptingInternalCalls(kCursorCalls);
}
