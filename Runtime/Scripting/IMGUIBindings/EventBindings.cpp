// VexelEngine.Event: a managed handle on one input event record, which it owns. The type
// reads through the GUI state's filters; the master event's record becomes the GUI state's
// current event.

#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Player/InputEventQueue.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/StyleRecords.h"

namespace
{
// Backs the managed event class with functions that work on a native InputEvent. Field access
// resolves the handle through EventOf and reads or writes the record in place, while
// CopyEventRecord and AdoptEventRecord write the handle's record field itself. The raw type getter
// and the field setters bypass the GUI state; the two filtered type reads consult it and fall back
// to the stored type when there is none. A handle needs a record from Init, InitCopy or InitPtr
// before its fields can be used, and the table at the end ties each managed name to its function.
const ScriptingClassCalls kEvent("VexelEngine.Event");

// Returns a reference into the handle's record, not a copy, so what a setter writes through it is
// what the next getter reads.
InputEvent& EventOf(ScriptingObjectPtr self)
{
    return GetStyleRecord<InputEvent>(self);
}

// Gives the target a newly allocated copy of the source's record. The two handles then share
// nothing: calling Use on one leaves the type of the other as it was.
void CopyEventRecord(ScriptingObjectPtr self, ScriptingObjectPtr other)
{
    const InputEvent& source = EventOf(other);
    NativeRecordField<InputEvent>(RequireNonNull(self)) = VEXEL_NEW(InputEvent, kMemNewDelete, source);
}

// Stores the given pointer without copying, so the handle takes over that very record and the code
// that passed it must not free it as well.
void AdoptEventRecord(ScriptingObjectPtr self, InputEvent* record)
{
    NativeRecordField<InputEvent>(RequireNonNull(self)) = record;
}

// Reads the stored type with no filter, so after Use it returns kGUIUsed whatever the GUI state
// says.
int32_t GetEventRawType(ScriptingObjectPtr self)
{
    return EventOf(self).type;
}

// Without a GUI state nothing filters.
int32_t GetFilteredEventType(ScriptingObjectPtr self)
{
    const InputEvent& event = EventOf(self);
    const IMGUIState* state = GetIMGUIState();
    return state != nullptr ? GetEventTypeFiltered(*state, event) : event.type;
}

// Asks the filter about one control, so the same event can give different types for different
// control IDs. Without a GUI state the ID plays no part and the stored type is returned.
int32_t GetEventTypeForControlCall(ScriptingObjectPtr self, int32_t controlID)
{
    const InputEvent& event = EventOf(self);
    const IMGUIState* state = GetIMGUIState();
    return state != nullptr ? GetEventTypeForControl(*state, event, controlID) : event.type;
}

// The member pointer is a template argument, so each field gets a plain function whose address can
// go into the call table. T has to be the exact type of the field, which keeps the managed side
// and the record at the same width, such as uint16_t for the character.
template <class T, T InputEvent::*Field> T GetEventField(ScriptingObjectPtr self)
{
    return EventOf(self).*Field;
}

template <class T, T InputEvent::*Field> void SetEventField(ScriptingObjectPtr self, T value)
{
    EventOf(self).*Field = value;
}

template <Vector2f InputEvent::*Field> void GetEventVector(ScriptingObjectPtr self, Vector2f* value)
{
    *value = EventOf(self).*Field;
}

// Vectors cross the managed boundary by pointer, hence this pair beside GetEventField and
// SetEventField, which pass their values directly.
template <Vector2f InputEvent::*Field> void SetEventVector(ScriptingObjectPtr self, const Vector2f* value)
{
    EventOf(self).*Field = *value;
}

// The managed key code is a 32-bit enumeration over the record's 16 bits.
int32_t GetEventKeyCode(ScriptingObjectPtr self)
{
    return EventOf(self).keyCode;
}

void SetEventKeyCode(ScriptingObjectPtr self, int32_t keyCode)
{
    // The upper 16 bits are dropped: 65537 (0x10001) is stored as 1, and codes from 0 to 65535
    // keep their value.
    EventOf(self).keyCode = static_cast<uint16_t>(keyCode);
}

ScriptingStringPtr GetEventCommandName(ScriptingObjectPtr self)
{
    const char* name = EventOf(self).commandName;
    // A record without a command name reads as an empty managed string, not null; the check also
    // keeps a null pointer out of the string constructor.
    return NewScriptingStringFromStd(core::string(name != nullptr ? name : ""));
}

void SetEventCommandName(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    InputEvent& event = EventOf(self);
    const core::string text = ScriptingStringToStd(name);
    event.SetCommandName(text.c_str());
}

// Takes the native record pointer itself, not a managed handle, so nothing is unwrapped here.
// Without a GUI state the call does nothing.
void SetCurrentEventRecord(InputEvent* record)
{
    if (IMGUIState* state = GetIMGUIState())
        state->SetCurrentEventRecord(record);
}

// Overwrites the type in the record, so the former type is gone for whoever reads this record
// afterwards, through get_rawType too.
void UseEvent(ScriptingObjectPtr self)
{
    EventOf(self).type = kGUIUsed;
}

// An empty queue leaves the target as it is, even a target without a record.
MonoBoolean PopQueuedEvent(ScriptingObjectPtr target)
{
    InputEventQueue& queue = GetInputEventQueue();
    if (queue.GetSize() == 0)
        return false;
    return queue.PopFront(EventOf(target));
}

// Each row pairs a managed method name with a function whose parameters must match the managed
// declaration, since the runtime calls it by address. The names must stay exactly as the managed
// side declares them, including the uneven INTERNAL_CALL_ prefixes.
const ScriptingInternalCall kEventCalls[] = {
    kEvent.Call("Init", &MakeNativeRecord<InputEvent>),
    kEvent.Call("Cleanup", &FreeNativeRecord<InputEvent>),
    kEvent.Call("InitCopy", &CopyEventRecord),
    kEvent.Call("InitPtr", &AdoptEventRecord),
    kEvent.Call("get_rawType", &GetEventRawType),
    kEvent.Call("get_type", &GetFilteredEventType),
    kEvent.Call("set_type", &SetEventField<int32_t, &InputEvent::type>),
    kEvent.Call("GetTypeForControl", &GetEventTypeForControlCall),
    kEvent.Call("Internal_GetMousePosition", &GetEventVector<&InputEvent::mousePosition>),
    kEvent.Call("INTERNAL_CALL_Internal_SetMousePosition", &SetEventVector<&InputEvent::mousePosition>),
    kEvent.Call("Internal_GetMouseDelta", &GetEventVector<&InputEvent::delta>),
    kEvent.Call("INTERNAL_CALL_Internal_SetMouseDelta", &SetEventVector<&InputEvent::delta>),
    kEvent.Call("get_button", &GetEventField<int32_t, &InputEvent::button>),
    kEvent.Call("set_button", &SetEventField<int32_t, &InputEvent::button>),
    kEvent.Call("get_modifiers", &GetEventField<int32_t, &InputEvent::modifiers>),
    kEvent.Call("set_modifiers", &SetEventField<int32_t, &InputEvent::modifiers>),
    kEvent.Call("get_pressure", &GetEventField<float, &InputEvent::pressure>),
    kEvent.Call("set_pressure", &SetEventField<float, &InputEvent::pressure>),
    kEvent.Call("get_clickCount", &GetEventField<int32_t, &InputEvent::clickCount>),
    kEvent.Call("set_clickCount", &SetEventField<int32_t, &InputEvent::clickCount>),
    kEvent.Call("get_character", &GetEventField<uint16_t, &InputEvent::character>),
    kEvent.Call("set_character", &SetEventField<uint16_t, &InputEvent::character>),
    kEvent.Call("get_keyCode", &GetEventKeyCode),
    kEvent.Call("set_keyCode", &SetEventKeyCode),
    kEvent.Call("get_commandName", &GetEventCommandName),
    kEvent.Call("set_commandName", &SetEventCommandName),
    kEvent.Call("Internal_SetNativeEvent", &SetCurrentEventRecord),
    kEvent.Call("Use", &UseEvent),
    kEvent.Call("PopEvent", &PopQueuedEvent),
};
} // namespace

void AddEventInternalCalls()
{
    AddScriptingInternalCalls(kEventCalls);
}
