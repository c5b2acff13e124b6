// VexelEngine.AnimationEvent and the delivery of clip events to script methods.
//
// The managed event keeps the native record pointer in its first field and its source in the
// next (1: made by a script, which owns the record; 0: handed to a callback, which reads the
// firing call's copy and may not write it). The finalizer frees a script's record on the
// finalizer thread, as the other record classes do; the record's engine strings free
// through the thread-safe engine allocator.

#include <mono/metadata/metadata.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/AnimationBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

namespace
{
// The source value decides ownership and write access together: Destroy frees, and the setters
// write, only when it is kSourceScript.
constexpr int32_t kSourceScript = 1;
constexpr int32_t kSourceCallback = 0;

// Returns a reference to the pointer inside the managed object, so callers can both read and
// replace it. It does no null check, and it relies on the managed class keeping this field first.
AnimationEvent*& NativeRecordField(ScriptingObjectPtr self)
{
    return *reinterpret_cast<AnimationEvent**>(reinterpret_cast<char*>(self) +
                                               g_ScriptingLayout.objectHeaderSize);
}

// Sits right behind the record pointer. With a 16-byte header and 8-byte pointers the record is at
// offset 16 and the source at offset 24, so reordering the managed fields would break both
// accessors.
int32_t& SourceField(ScriptingObjectPtr self)
{
    return *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(self) + g_ScriptingLayout.objectHeaderSize +
                                       sizeof(void*));
}

// Gate for the getters. A null event and an event whose record was cleared after its callback
// raise the same message.
AnimationEvent& ReadableEvent(ScriptingObjectPtr self)
{
    AnimationEvent* event = self != nullptr ? NativeRecordField(self) : nullptr;
    if (event == nullptr)
        RaiseNullReferenceException("Animation Event is out of scope");
    return *event;
}

// Gate for the setters. The source is tested before the record, so an event kept from a callback
// reports the write ban even after its record is gone. A null event skips that test and is raised
// for by ReadableEvent.
AnimationEvent& WritableEvent(ScriptingObjectPtr self)
{
    if (self != nullptr && SourceField(self) != kSourceScript)
        RaiseVexelException(
            "AnimationEvents sent by an Animation Event callback may not modify the AnimationEvent data");
    return ReadableEvent(self);
}

void Create(ScriptingObjectPtr self)
{
    // The accessors write straight into the object's memory, so null has to be ruled out first.
    RequireNonNull(self);
    // A new managed object is zeroed, and zero means kSourceCallback. Without this write the
    // setters would refuse the event and Destroy would leave its record allocated.
    SourceField(self) = kSourceScript;
    NativeRecordField(self) = VEXEL_NEW(AnimationEvent, kMemNewDelete);
}

void Destroy(ScriptingObjectPtr self)
{
    // A callback's event points at a local copy inside SendAnimationEvent, which must not be
    // deleted from here.
    if (self == nullptr || SourceField(self) != kSourceScript)
        return;
    AnimationEvent*& record = NativeRecordField(self);
    if (record == nullptr)
        return;
    VEXEL_DELETE(record, kMemNewDelete);
    // Clearing the field through the reference makes a second Destroy do nothing and makes later
    // reads raise.
    record = nullptr;
}

// Serves both the data and the stringParameter property; the two names share one native field.
ScriptingStringPtr GetData(ScriptingObjectPtr self)
{
    return NewScriptingStringFromStd(ReadableEvent(self).stringParameter);
}

void SetData(ScriptingObjectPtr self, ScriptingStringPtr value)
{
    // The write check comes before the string is converted, so a refused write leaves the record
    // as it was.
    AnimationEvent& event = WritableEvent(self);
    event.stringParameter = ScriptingStringToStd(value);
}

ScriptingStringPtr GetFunctionName(ScriptingObjectPtr self)
{
    return NewScriptingStringFromStd(ReadableEvent(self).functionName);
}

void SetFunctionName(ScriptingObjectPtr self, ScriptingStringPtr value)
{
    AnimationEvent& event = WritableEvent(self);
    event.functionName = ScriptingStringToStd(value);
}

ScriptingObjectPtr GetObjectReference(ScriptingObjectPtr self)
{
    // The record holds an instance ID, and the wrapper is looked up on each read.
    return Scripting::GetManagedWrapperForInstanceID(
        ReadableEvent(self).objectReferenceParameter.GetInstanceID());
}

void SetObjectReference(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    AnimationEvent& event = WritableEvent(self);
    // A null or destroyed object is stored as ID 0, which clears the reference without raising.
    const bool alive = value != nullptr && ScriptingObjectIsAlive(value);
    event.objectReferenceParameter.SetInstanceID(alive ? ScriptingObjectGetInstanceID(value) : 0);
}

// Taking the field as a template argument gives each one its own ordinary function, whose address
// can go in the call table. GetField<float, &AnimationEvent::time>, for example, returns the time.
template <class Value, Value AnimationEvent::*Field> Value GetField(ScriptingObjectPtr self)
{
    return ReadableEvent(self).*Field;
}

template <class Value, Value AnimationEvent::*Field> void SetField(ScriptingObjectPtr self, Value value)
{
    WritableEvent(self).*Field = value;
}

// The wrapper of the state firing the event; null outside a callback.
ScriptingObjectPtr GetAnimationState(ScriptingObjectPtr self)
{
    // stateSender is filled in by SendAnimationEvent on its own copy, before any callback runs.
    return GetAnimationStateWrapper(ReadableEvent(self).stateSender);
}

const ScriptingClassCalls kAnimationEvent("VexelEngine.AnimationEvent");

// Strings and the object reference have their own functions because they need converting; the
// plain numbers go through the two templates.
const ScriptingInternalCall kAnimationEventCalls[] = {
    kAnimationEvent.Call("Create", &Create),
    kAnimationEvent.Call("Destroy", &Destroy),
    kAnimationEvent.Call("get_data", &GetData),
    kAnimationEvent.Call("set_data", &SetData),
    kAnimationEvent.Call("get_stringParameter", &GetData),
    kAnimationEvent.Call("set_stringParameter", &SetData),
    kAnimationEvent.Call("get_floatParameter", &GetField<float, &AnimationEvent::floatParameter>),
    kAnimationEvent.Call("set_floatParameter", &SetField<float, &AnimationEvent::floatParameter>),
    kAnimationEvent.Call("get_intParameter", &GetField<int32_t, &AnimationEvent::intParameter>),
    kAnimationEvent.Call("set_intParameter", &SetField<int32_t, &AnimationEvent::intParameter>),
    kAnimationEvent.Call("get_objectReferenceParameter", &GetObjectReference),
    kAnimationEvent.Call("set_objectReferenceParameter", &SetObjectReference),
    kAnimationEvent.Call("get_functionName", &GetFunctionName),
    kAnimationEvent.Call("set_functionName", &SetFunctionName),
    kAnimationEvent.Call("get_time", &GetField<float, &AnimationEvent::time>),
    kAnimationEvent.Call("set_time", &SetField<float, &AnimationEvent::time>),
    kAnimationEvent.Call("get_messageOptions", &GetField<int32_t, &AnimationEvent::messageOptions>),
    kAnimationEvent.Call("set_messageOptions", &SetField<int32_t, &AnimationEvent::messageOptions>),
    kAnimationEvent.Call("get_animationState", &GetAnimationState),
};

// What a callback's single parameter receives.
enum class ParameterKind
{
    kNone,
    kFloat,
    // Also covers enum parameters, which receive the event's int.
    kInt,
    kString,
    kEvent,
    kObject,
    kUnsupported,
};

// Decides from the method's signature alone what the callback will be given. No parameter type at
// index 0 means no parameters, and a type at index 1 means too many: Hit() gives kNone, Hit(float)
// gives kFloat and Hit(float, int) gives kUnsupported.
ParameterKind ClassifyParameters(ScriptingMethodPtr method)
{
    ScriptingTypePtr type = ScriptingMethodGetParameterType(method, 0);
    if (type == nullptr)
        return ParameterKind::kNone;
    if (ScriptingMethodGetParameterType(method, 1) != nullptr)
        return ParameterKind::kUnsupported;
    const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    // The codes are matched exactly, with no numeric widening, so a double or long parameter ends
    // up as unsupported.
    switch (ScriptingTypeGetCode(type))
    {
    case MONO_TYPE_R4:
        return ParameterKind::kFloat;
    case MONO_TYPE_I4:
        return ParameterKind::kInt;
    case MONO_TYPE_STRING:
        return ParameterKind::kString;
    case MONO_TYPE_CLASS:
    {
        ScriptingClassPtr klass = ScriptingTypeGetClass(type);
        // AnimationEvent is matched by identity, so a parameter of another class cannot be handed
        // the event.
        if (klass == classes.animationEvent)
            return ParameterKind::kEvent;
        if (classes.engineObject != nullptr && ScriptingClassIsSubclassOf(klass, classes.engineObject))
            return ParameterKind::kObject;
        return ParameterKind::kUnsupported;
    }
    case MONO_TYPE_VALUETYPE:
        // An enum shares this type code with structs, so the class has to be asked which of the
        // two it is.
        return ScriptingClassIsEnum(ScriptingTypeGetClass(type)) ? ParameterKind::kInt
                                                                 : ParameterKind::kUnsupported;
    default:
        return ParameterKind::kUnsupported;
    }
}

void LogUnsupportedSignature(const MonoBehaviour& behaviour, ScriptingMethodPtr method)
{
    ErrorStringObject(
        Format("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 "
               "parameters and the parameter can only be: string, float, int, enum, Object and "
               "AnimationEvent.",
               ScriptingMethodGetName(method), behaviour.GetScriptClassName().c_str()),
        behaviour.GetInstanceID());
}

// Calls the method on one behaviour; the managed event made for it loses its record after.
void DeliverToBehaviour(MonoBehaviour& behaviour, ScriptingMethodPtr method, AnimationEvent& event)
{
    // Not null, since SendAnimationEvent skips behaviours without an instance. The pointer is kept
    // because it is needed again after the call, when the behaviour itself may be gone.
    ScriptingObjectPtr instance = behaviour.GetInstance();
    const ParameterKind kind = ClassifyParameters(method);
    if (kind == ParameterKind::kUnsupported)
    {
        LogUnsupportedSignature(behaviour, method);
        return;
    }

    // Mono expects value types by address and reference types as the object pointer itself, which
    // is why the cases below differ in form.
    void* arguments[1] = {nullptr};
    ScriptingObjectPtr managedEvent = nullptr;
    switch (kind)
    {
    case ParameterKind::kFloat:
        arguments[0] = &event.floatParameter;
        break;
    case ParameterKind::kInt:
        arguments[0] = &event.intParameter;
        break;
    case ParameterKind::kString:
        arguments[0] = NewScriptingStringFromStd(event.stringParameter);
        break;
    case ParameterKind::kEvent:
        managedEvent = NewScriptingObject(GetScriptingManager().GetCommonClasses().animationEvent);
        // The managed event borrows the caller's copy. Source 0 keeps the finalizer from freeing
        // it and makes the setters raise.
        NativeRecordField(managedEvent) = &event;
        SourceField(managedEvent) = kSourceCallback;
        arguments[0] = managedEvent;
        break;
    case ParameterKind::kObject:
        arguments[0] =
            Scripting::GetManagedWrapperForInstanceID(event.objectReferenceParameter.GetInstanceID());
        break;
    default:
        break;
    }

    // The earlier value is put back after the call, so a delivery nested inside another callback
    // leaves the flag set for the outer one.
    const bool disallowed = GetDisallowDestroyImmediate();
    SetDisallowDestroyImmediate(true);
    ScriptingExceptionPtr exception = nullptr;
    // A script exception comes back through the last argument, so the restoring and clearing below
    // still run when the callback throws.
    ScriptingObjectPtr result = InvokeScriptingMethod(
        method->monoMethod, instance, kind == ParameterKind::kNone ? nullptr : arguments, &exception);
    SetDisallowDestroyImmediate(disallowed);

    // A script may keep the event object, but the record dies with SendAnimationEvent. Clearing
    // the pointer turns a later read into an exception instead of a read of dead stack memory.
    if (managedEvent != nullptr)
        NativeRecordField(managedEvent) = nullptr;
    if (exception != nullptr)
    {
        // The exception ends here as a log entry tied to the behaviour, so the remaining
        // behaviours still get the event.
        LogScriptingException(exception, behaviour.GetInstanceID(), "");
        return;
    }
    // The callback may have destroyed its own behaviour. The managed instance outlives it, so its
    // cached pointer is tested before the behaviour is touched. A void method gives a null result
    // and starts nothing.
    if (result != nullptr && ScriptingObjectGetCachedPtr(instance) != nullptr)
        behaviour.TryStartCoroutineForResult(method, result);
}
} // namespace

// Lends the record without passing on ownership. It is null for a null event and for one whose
// record has been cleared; an event still inside its callback has a record, so a script can add it
// to a clip.
const AnimationEvent* ScriptEventRecord(ScriptingObjectPtr event)
{
    return event != nullptr ? NativeRecordField(event) : nullptr;
}

void AddAnimationEventInternalCalls()
{
    AddScriptingInternalCalls(kAnimationEventCalls);
}

// Calls the named method on each script behaviour of the target's game object that has it. False
// means the target was no component or its game object was inactive; true means delivery was
// attempted, even if no behaviour had the method.
bool SendAnimationEvent(const AnimationEvent& fired, AnimationState* state, Object* target)
{
    // The cast gives null for a null target as well as for an object that is not a component.
    Component* component = dynamic_cast<Component*>(target);
    if (component == nullptr || !component->IsGameObjectActive())
        return false;
    GameObject& gameObject = component->GetGameObject();

    // The clip's list may grow or shrink under a callback: deliver this call's own copy.
    AnimationEvent event = fired;
    event.stateSender = state;
    // Points into the local copy, and stays valid through the loop because WritableEvent refuses
    // changes from a callback's event.
    const char* name = event.functionName.c_str();
    // The count is read again on each pass, since a callback can add or remove components.
    for (int32_t index = 0; index < gameObject.GetComponentCount(); ++index)
    {
        // The class ID is checked before the pointer is fetched, and it is what makes the
        // static_cast below valid.
        if (!IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(index), ClassID::MonoBehaviour))
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(index));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        ScriptingMethodPtr method = behaviour->FindMethodByName(name);
        // A behaviour without the method is passed over silently; only a method with a wrong
        // signature is logged.
        if (method == nullptr)
            continue;
        DeliverToBehaviour(*behaviour, method, event);
    }
    event.stateSender = nullptr;
    return true;
}
