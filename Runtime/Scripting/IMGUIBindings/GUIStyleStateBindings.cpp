// VexelEngine.GUIStyleState: a state of a style (its background and text colour), owned by
// the managed object when made by its constructor, else a view into its style's record.

#include "Runtime/Core/GUI/GUIStyle.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/StyleRecords.h"

namespace
{
// The instance ID of the background takes 4 bytes and the four floats of the text colour 16. A new
// field has to be added to the managed side's copy as well.
static_assert(sizeof(GUIStyleState) == 20, "a style state is copied as its 20 bytes");

const ScriptingClassCalls kGUIStyleState("VexelEngine.GUIStyleState");

void SetBackgroundInternal(ScriptingObjectPtr self, ScriptingObjectPtr texture)
{
    // Stores the ID of whatever object is given, without testing its kind; GetBackgroundInternal
    // does that on reading.
    GetStyleRecord<GUIStyleState>(self).background = ScriptingObjectGetInstanceID(texture);
}

// Null unless the stored ID names a 2D texture.
ScriptingObjectPtr GetBackgroundInternal(ScriptingObjectPtr self)
{
    const int32_t id = GetStyleRecord<GUIStyleState>(self).background;
    // ID 0 means that no background is set, so no lookup is made for it.
    Object* object = id != 0 ? InstanceIDToObject(id) : nullptr;
    // Runs on each read, since the setter takes any object and the ID may no longer name one.
    // Classes derived from the 2D texture pass.
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), ClassID::Texture2D))
        return nullptr;
    return Scripting::GetManagedWrapper(object);
}

// Works alike on an owned state and on a view into a style, since both hold a record pointer in
// their first field.
void GetTextColor(ScriptingObjectPtr self, ColorRGBAf* value)
{
    *value = GetStyleRecord<GUIStyleState>(self).textColor;
}

void SetTextColor(ScriptingObjectPtr self, const ColorRGBAf* value)
{
    // The colour is stored as given, without clamping, and a view writes it straight into its
    // style.
    GetStyleRecord<GUIStyleState>(self).textColor = *value;
}

const ScriptingInternalCall kGUIStyleStateCalls[] = {
    kGUIStyleState.Call("Init", &MakeNativeRecord<GUIStyleState>),
    kGUIStyleState.Call("Cleanup", &FreeNativeRecord<GUIStyleState>),
    kGUIStyleState.Call("SetBackgroundInternal", &SetBackgroundInternal),
    kGUIStyleState.Call("GetBackgroundInternal", &GetBackgroundInternal),
    kGUIStyleState.Call("INTERNAL_get_textColor", &GetTextColor),
    kGUIStyleState.Call("INTERNAL_set_textColor", &SetTextColor),
};
} // namespace

void AddGUIStyleStateInternalCalls()
{
    AddScriptingInternalCalls(kGUIStyleStateCalls);
}
