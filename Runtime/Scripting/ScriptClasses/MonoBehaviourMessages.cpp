// Engine messages and named calls with an argument: how the argument reaches the script
// method, and which engine notifications a script behaviour asks its game object for.

#include <cmath>
#include <cstdint>
#include <limits>

#include <mono/metadata/metadata.h>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

namespace
{
// Storage for an argument converted to another primitive type; the runtime receives its
// address.
union ConvertedArgument
{
    int32_t intValue;
    float floatValue;
    double doubleValue;
};

// The argument as the parameter's type wants it: the address of its value for value
// types, the object for references; null when it cannot be passed.
void* ConvertArgument(ScriptingTypePtr parameter, ScriptingObjectPtr argument, ConvertedArgument& storage)
{
    // An object parameter takes any argument, null included, which is why it is handled before the
    // null test.
    const int parameterCode = ScriptingTypeGetCode(parameter);
    if (parameterCode == MONO_TYPE_OBJECT)
        return argument;
    if (argument == nullptr)
        return nullptr;
    ScriptingClassPtr argumentClass = ScriptingClassFromObject(argument);
    const int argumentCode = ScriptingClassGetTypeCode(argumentClass);
    // Covers the contiguous run of primitive type codes, from boolean through char and the
    // integers to float and double.
    if (parameterCode >= MONO_TYPE_BOOLEAN && parameterCode <= MONO_TYPE_R8)
    {
        // With equal types no conversion is needed, and the runtime reads the value inside the
        // boxed object itself.
        if (argumentCode == parameterCode)
            return ScriptingObjectUnbox(argument);
        const void* value = ScriptingObjectUnbox(argument);
        const bool fromInt = argumentCode == MONO_TYPE_I4;
        const bool fromFloat = argumentCode == MONO_TYPE_R4;
        const bool fromDouble = argumentCode == MONO_TYPE_R8;
        // Double holds every 32-bit integer and every float exactly, so it serves as the common
        // middle step. For other argument types number stays 0.0 and is not used: a boxed byte
        // given to an int parameter falls through to null.
        const double number = fromInt      ? *static_cast<const int32_t*>(value)
                              : fromFloat  ? *static_cast<const float*>(value)
                              : fromDouble ? *static_cast<const double*>(value)
                                           : 0.0;
        if (parameterCode == MONO_TYPE_R8 && (fromFloat || fromInt))
        {
            // The returned address points into the caller's storage, which must therefore live
            // until the method has been invoked.
            storage.doubleValue = number;
            return &storage;
        }
        if (parameterCode == MONO_TYPE_R4 && (fromDouble || fromInt))
        {
            storage.floatValue = DoubleToFloatSaturated(number);
            return &storage;
        }
        if (parameterCode == MONO_TYPE_I4 && (fromDouble || fromFloat))
        {
            storage.intValue = DoubleToIntSaturated(number);
            return &storage;
        }
        return nullptr;
    }
    ScriptingClassPtr parameterClass = ScriptingTypeToClass(parameter);
    switch (parameterCode)
    {
    case MONO_TYPE_STRING:
        return argumentCode == MONO_TYPE_STRING ? argument : nullptr;
    case MONO_TYPE_VALUETYPE:
        // The classes must be identical, because the runtime reads the bytes at this address as
        // the parameter's own type.
        return argumentClass == parameterClass ? ScriptingObjectUnbox(argument) : nullptr;
    case MONO_TYPE_CLASS:
        // References are passed as the object pointer itself, and an argument of a derived class
        // is accepted.
        return ScriptingClassIsSubclassOf(argumentClass, parameterClass) ? argument : nullptr;
    // Other kinds of parameter, such as arrays, are left to the managed fallback in
    // InvokeMethodChecked, which a null result leads to.
    default:
        return nullptr;
    }
}

ScriptingTypePtr FirstParameter(ScriptingMethodPtr method)
{
    return ScriptingMethodGetParameterType(method, 0);
}

// Maps a message to the interest bit it stands for, or 0 when it has none. Related messages share
// a bit: collision enter and exit both give 2, and the three 2D collision messages all give 256. A
// script with collision stay and enter thus ends up with 1 | 2 = 3.
uint32_t InterestOfMessage(int32_t messageID)
{
    struct Interest
    {
        const MessageIdentifier* message;
        uint32_t bit;
    };
    const Interest kInterests[] = {
        {&kOnCollisionStay, 1},      {&kOnCollisionEnter, 2},    {&kOnCollisionExit, 2},
        {&kOnWillRenderObject, 16},  {&kOnAnimatorMove, 64},     {&kOnAnimatorIK, 128},
        {&kOnCollisionEnter2D, 256}, {&kOnCollisionExit2D, 256}, {&kOnCollisionStay2D, 256},
    };
    uint32_t mask = 0;
    for (const Interest& interest : kInterests)
    {
        // The IDs are read from the message objects when called, so the table is searched rather
        // than switched on.
        if (interest.message->messageID == messageID)
            mask |= interest.bit;
    }
    return mask;
}
} // namespace

// Reports a call whose argument does not fit the method's parameter count; argumentGiven selects
// the wording.
void MonoBehaviour::LogInvokeMismatch(ScriptingMethodPtr method, bool argumentGiven, int parameterCount)
{
    const char* name = ScriptingMethodGetName(method);
    const core::string head =
        Format("Failed to call function %s of class %s\n", name, GetScriptClassName().c_str());
    const core::string detail =
        argumentGiven ? Format("Calling function %s with 1 parameter but the function requires %d.", name,
                               parameterCount)
                      : Format("Calling function %s with no parameters but the function requires %d.", name,
                               parameterCount);
    ErrorStringObject(head + detail, GetInstanceID());
}

// Calls a method with at most one argument, converting it when the parameter needs that. A null
// return may mean a refused call, an exception or simply no result; what the script threw is
// handed back in exception and left for the caller to log.
ScriptingObjectPtr MonoBehaviour::InvokeMethodChecked(ScriptingMethodPtr method, ScriptingObjectPtr argument,
                                                      ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    ScriptingObjectPtr instance = GetInstance();
    const int parameterCount = ScriptingMethodGetArgumentCount(method);
    // One parameter needs a non-null argument, and two or more are refused outright. A method
    // without parameters is called even when an argument is given, and the argument is dropped.
    if (parameterCount >= 2 || (parameterCount == 1 && argument == nullptr))
    {
        LogInvokeMismatch(method, argument != nullptr, parameterCount);
        return nullptr;
    }
    if (!IsScriptingThreadAttached())
    {
        ErrorString(kScriptingThreadNotAttached);
        return nullptr;
    }
    if (parameterCount == 0)
    {
        // The callers log what it threw.
        ScriptingInvocationNoArgs invocation(method);
        invocation.object = instance;
        invocation.logException = false;
        return invocation.Invoke(exception);
    }

    // Declared outside the branch because converted may point into it during the invocation.
    ConvertedArgument storage{};
    if (void* converted = ConvertArgument(FirstParameter(method), argument, storage))
    {
        void* arguments[] = {converted};
        return InvokeScriptingMethod(method->monoMethod, instance, arguments, exception);
    }
    // An argument that could not be converted directly goes to a managed helper, which receives
    // the instance, the method's name and the unconverted argument. The helper is called without a
    // target object, so the instance travels as its first argument.
    ScriptingMethodPtr invokeMember = GetScriptingManager().GetCommonClasses().invokeMember;
    if (invokeMember == nullptr)
        return nullptr;
    void* arguments[] = {instance, NewScriptingString(ScriptingMethodGetName(method)), argument};
    return InvokeScriptingMethod(invokeMember->monoMethod, nullptr, arguments, exception);
}

// Delivers an engine message to the script method registered for it. The argument is built from
// the message's type tag, and an enumerator returned by the method is started as a coroutine.
void MonoBehaviour::HandleMessage(Object* receiver, int32_t messageID, MessageData& data)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    ScriptingObjectPtr instance = behaviour.GetInstance();
    // Message methods follow the fixed ones in the method table, so message 5 is found at
    // kScriptMessageMethodBase + 5.
    ScriptingMethodPtr method =
        instance != nullptr ? behaviour.Method(kScriptMessageMethodBase + messageID) : nullptr;
    if (method == nullptr)
        return;
    const MessageIdentifier* message = GetMessageHandler().GetMessageIdentifier(messageID);
    // Being disabled holds back only messages that carry this option; others still reach a
    // disabled script.
    if (!behaviour.GetEnabled() && message != nullptr &&
        (message->options & MessageIdentifier::kDontSendToDisabledScripts) != 0)
        return;

    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.logContextInstanceID = behaviour.GetInstanceID();
    switch (data.type)
    {
    case kMessageParameterNone:
        break;
    case kMessageParameterInt:
        invocation.AddInt(data.value.intValue);
        break;
    case kMessageParameterBool:
        // A bool travels in the integer field of the message data, and any non-zero value counts
        // as true.
        invocation.AddBool(data.value.intValue != 0);
        break;
    case kMessageParameterFloat:
        invocation.AddFloat(data.value.floatValue);
        break;
    case kMessageParameterScriptObject:
    {
        ScriptingObjectPtr object = reinterpret_cast<ScriptingObjectPtr>(data.scriptObject);
        ScriptingTypePtr parameter =
            ScriptingMethodGetArgumentCount(method) > 0 ? FirstParameter(method) : nullptr;
        // The type check needs both an object and a declared parameter; null fits any parameter,
        // and a method without parameters has nothing to compare.
        if (object != nullptr && parameter != nullptr)
        {
            ScriptingClassPtr parameterClass = ScriptingTypeToClass(parameter);
            ScriptingClassPtr objectClass = ScriptingClassFromObject(object);
            // Passing an object of an unrelated class would let the script treat it as something
            // it is not, so the call is dropped with an error.
            if (!ScriptingClassIsSubclassOf(objectClass, parameterClass))
            {
                ErrorStringObject(
                    Format("%s couldn't be called because the expected parameter %s doesn't match %s.",
                           ScriptingMethodGetName(method), ScriptingClassGetName(parameterClass),
                           ScriptingClassGetName(objectClass)),
                    behaviour.GetInstanceID());
                return;
            }
        }
        invocation.AddObject(object);
        break;
    }
    case kMessageParameterCollision:
    {
        // Without the physics module the script is still called, with null in place of the
        // collision.
        IPhysics* physics = GetIPhysics();
        ScriptingObject* collision =
            physics != nullptr ? physics->ConvertCollisionToScripting(data.value.pointer) : nullptr;
        invocation.AddObject(reinterpret_cast<ScriptingObjectPtr>(collision));
        break;
    }
    case kMessageParameterCollision2D:
    {
        IPhysics2D* physics = GetIPhysics2D();
        ScriptingObject* collision =
            physics != nullptr ? physics->ConvertCollision2DToScripting(data.value.pointer) : nullptr;
        invocation.AddObject(reinterpret_cast<ScriptingObjectPtr>(collision));
        break;
    }
    default:
        // The remaining types carry a pointer to an engine object, and the script receives its
        // managed wrapper.
        invocation.AddObject(Scripting::GetManagedWrapper(static_cast<Object*>(data.value.pointer)));
        break;
    }
    // Arguments were added above without asking whether the method declares any, so the count has
    // to be fitted to the method before the call.
    invocation.AdjustArgumentCount();
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    // The script may have destroyed its own behaviour, so the managed instance is asked first and
    // behaviour is touched only if the native object still exists.
    if (exception == nullptr && result != nullptr && ScriptingObjectGetCachedPtr(instance) != nullptr)
        behaviour.TryStartCoroutineForResult(method, result);
}

bool MonoBehaviour::CanHandleMessage(Object* receiver, int32_t messageID, MessageData&)
{
    const MonoBehaviour& behaviour = *static_cast<const MonoBehaviour*>(receiver);
    // Uses the same table slot as HandleMessage but ignores the enabled state, which is tested
    // only on delivery.
    return behaviour.HasInstance() && behaviour.Method(kScriptMessageMethodBase + messageID) != nullptr;
}

// Combines the interest bits of all messages the script has a method for, so that its game object
// can learn which notifications are wanted.
uint32_t MonoBehaviour::QueryMessageInterest()
{
    if (!HasInstance() || m_ScriptCache == nullptr)
        return 0;
    uint32_t mask = 0;
    const size_t count = m_ScriptCache->methods.size();
    // The size of the cached method list bounds m_Methods as well. Starting at the base skips the
    // fixed methods, and subtracting it turns the index back into a message ID.
    for (size_t index = kScriptMessageMethodBase; index < count; ++index)
    {
        if (m_Methods[index] != nullptr)
            mask |= InterestOfMessage(static_cast<int32_t>(index) - kScriptMessageMethodBase);
    }
    return mask;
}

// A receiver may add, remove or destroy components, so the script behaviours are taken by
// instance ID before the first call and each is looked up again before its own.
bool SendScriptMessage(GameObject& gameObject, const char* name, ScriptingObjectPtr argument)
{
    // Checked when this object's turn comes, so one that an earlier receiver deactivated is
    // skipped.
    if (!gameObject.IsActive())
        return false;
    const int32_t gameObjectID = gameObject.GetInstanceID();
    // Messages sent every frame (the mouse's) take no memory for the usual few behaviours.
    constexpr int32_t kIDsOnStack = 16;
    int32_t stackIDs[kIDsOnStack];
    dynamic_array<int32_t> behaviourIDs(kMemTempAlloc);
    // The array starts out on the stack buffer, and setting its size to 0 keeps that capacity: 16
    // IDs fit, and a 17th makes it allocate. The buffer is declared first so that it outlives the
    // array.
    behaviourIDs.assign_external(stackIDs, stackIDs + kIDsOnStack);
    behaviourIDs.resize_uninitialized(0);
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != ClassID::MonoBehaviour)
            continue;
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            behaviourIDs.push_back(component->GetInstanceID());
    }
    bool received = false;
    for (int32_t behaviourID : behaviourIDs)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(FindObjectInInstanceIDMap(behaviourID));
        // A behaviour destroyed by an earlier receiver is no longer found, and one without a
        // managed instance has nothing to call.
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        ScriptingMethodPtr method = behaviour->FindMethodByName(name);
        if (method == nullptr)
            continue;
        behaviour->CallMethodOrCoroutine(method, argument);
        // The receiver destroyed the game object. The message did arrive, so the result is true,
        // but gameObject and its other behaviours must not be used any more.
        if (FindObjectInInstanceIDMap(gameObjectID) == nullptr)
            return true;
        received = true;
    }
    return received;
}

// The receivers may destroy or move game objects, so the game objects to visit are taken
// by instance ID before any of them is sent to, and looked up again one by one.
namespace
{
// Collects depth first, each parent before its children. Inactive objects are listed too, since
// SendScriptMessage tests activity on arrival.
void CollectSubtreeGameObjectIDs(GameObject& gameObject, dynamic_array<int32_t>& ids)
{
    ids.push_back(gameObject.GetInstanceID());
    if (Transform* transform = gameObject.GetTransform())
    {
        for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (Transform* child = transform->GetChild(i))
                CollectSubtreeGameObjectIDs(child->GetGameObject(), ids);
        }
    }
}

// Returns true if at least one object had a receiver. The cast relies on the list holding only IDs
// of game objects, as both callers ensure.
bool SendScriptMessageToEach(const dynamic_array<int32_t>& ids, const char* name, ScriptingObjectPtr argument)
{
    bool received = false;
    for (int32_t id : ids)
    {
        // The compound assignment does not short-circuit, so later objects still get the message
        // after one has received it.
        if (Object* object = FindObjectInInstanceIDMap(id))
            received |= SendScriptMessage(*static_cast<GameObject*>(object), name, argument);
    }
    return received;
}
} // namespace

// Once the IDs are collected gameObject is not used again, so a receiver may destroy it during the
// broadcast.
bool BroadcastScriptMessage(GameObject& gameObject, const char* name, ScriptingObjectPtr argument)
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    CollectSubtreeGameObjectIDs(gameObject, ids);
    return SendScriptMessageToEach(ids, name, argument);
}

// Sends to the object itself and then to each ancestor up to the root. For a chain A > B > C
// started at C, the order is C, B, A.
bool SendScriptMessageUpwards(GameObject& gameObject, const char* name, ScriptingObjectPtr argument)
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    ids.push_back(gameObject.GetInstanceID());
    Transform* transform = gameObject.GetTransform();
    // Without a transform there are no parents to follow, and only the object itself is sent to.
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
        ids.push_back(parent->GetGameObject().GetInstanceID());
    return SendScriptMessageToEach(ids, name, argument);
}
