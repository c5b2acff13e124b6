// Remote calls on a view's scripts: the method found on each script of the view's game
// object, a script's arguments checked against every declaration and packed once, and an
// arriving call unpacked and run on the first script that takes it.
#include "Runtime/Scripting/NetworkBindings/Internal/RPCInvocation.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Scripting/NetworkBindings/Internal/RPCParameters.h"
#include "Runtime/Scripting/NetworkBindings/NetworkBindings.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

namespace
{
enum class WalkEnd
{
    // No script has the method.
    kNone,
    // A script had it and the visit asked to go on to the end.
    kFound,
    // The visit stopped the walk, or a lookup's error did (giveUp set).
    kStopped,
};

// Visits, in component order, each script of the view's game object that has the method;
// visit (script, method) answers whether to stop. A lookup error stops the walk, setting
// giveUp.
template <typename Visit>
WalkEnd ForEachRPCMethod(NetworkView& view, const char* name, bool& giveUp, Visit visit)
{
    giveUp = false;
    WalkEnd end = WalkEnd::kNone;
    const GameObject& gameObject = view.GetGameObject();
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != ClassID::MonoBehaviour)
            continue;
        auto* script = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        const RPCMethodLookup lookup = FindRPCMethod(view, script, name);
        giveUp = lookup.giveUp;
        if (giveUp)
            return WalkEnd::kStopped;
        if (lookup.method == nullptr)
            continue;
        end = WalkEnd::kFound;
        if (visit(*script, lookup.method))
            return WalkEnd::kStopped;
    }
    return end;
}

bool SendCheck(NetworkView& view, const char* name, NetworkManager*& manager)
{
    manager = view.GetManager();
    if (manager == nullptr || manager->GetPeerType() == 0)
    {
        ErrorStringObject("Can't send RPC function since no connection was started.", view.GetInstanceID());
        return false;
    }
    if (!manager->IsSendingGroupEnabled(static_cast<int32_t>(view.GetGroup())))
    {
        if (manager->GetDebugLevel() >= 1)
            DebugStringToFile(
                Format("RPC %s is ignored since the group of its network view is disabled.", name), 0,
                __FILE__, __LINE__, kLogLog, view.GetInstanceID(), 0);
        return false;
    }
    return true;
}
} // namespace

RPCMethodLookup FindRPCMethod(NetworkView& view, MonoBehaviour* script, const char* name)
{
    RPCMethodLookup lookup;
    if (script == nullptr)
    {
        ErrorStringObject("RPC call failed because the observed object is not a script.",
                          view.GetInstanceID());
        lookup.giveUp = true;
        return lookup;
    }
    lookup.method = script->FindMethodByName(name);
    if (lookup.method == nullptr)
    {
        if (script->GetInstance() == nullptr)
        {
            ErrorStringObject(
                Format("RPC call failed because the script couldn't be loaded. The function was '%s'.", name),
                view.GetInstanceID());
            lookup.giveUp = true;
        }
        return lookup;
    }
    if (!script->GetScriptCache()->IsRPCMethod(lookup.method))
    {
        ErrorStringObject(
            Format("RPC call failed because the function '%s' in '%s' does not have the RPC attribute. "
                   "You need to add the RPC attribute in front of the function declaration",
                   name, script->GetScriptClassName().c_str()),
            view.GetInstanceID());
        lookup.method = nullptr;
        lookup.giveUp = true;
    }
    return lookup;
}

bool PackRPCArguments(NetworkView& view, const char* name, BitStream& out, ScriptingArrayPtr arguments)
{
    bool packed = false;
    bool failed = false;
    bool giveUp = false;
    const WalkEnd end =
        ForEachRPCMethod(view, name, giveUp,
                         [&](MonoBehaviour&, ScriptingMethodPtr method)
                         {
                             // Every declaration must take the arguments; the first
                             // writes them.
                             failed = !PackRPCParameters(method, name, arguments, packed ? nullptr : &out,
                                                         view.GetInstanceID());
                             packed = true;
                             return failed;
                         });
    if (end == WalkEnd::kNone)
        ErrorStringObject(Format("RPC call failed because the function '%s' does not exist in the any script "
                                 "attached to'%s'",
                                 name, view.GetGameObject().GetName()),
                          view.GetInstanceID());
    return end == WalkEnd::kFound && !failed;
}

bool InvokeRPC(NetworkView& view, const char* name, BitStream& payload, const NetworkMessageInfoMirror& info)
{
    if (!IsScriptingThreadAttached())
    {
        ErrorString("Thread is not attached to scripting runtime");
        return false;
    }
    const uint64_t start = payload.GetReadOffset();
    bool ran = false;
    bool giveUp = false;
    const WalkEnd end = ForEachRPCMethod(
        view, name, giveUp,
        [&](MonoBehaviour& script, ScriptingMethodPtr method)
        {
            // Every script reads the same arguments.
            payload.SetReadOffset(start);
            RPCArgumentArena arena;
            // On the stack, where the collector sees the strings and arrays made for the call.
            void* arguments[kMaxRPCParameters] = {};
            if (!ReadRPCParameters(method, payload, info, arena, arguments))
            {
                ErrorStringObject(
                    Format("Failed to invoke arriving RPC method because the parameters didn't match "
                           "the function declaration. '%s' of '%s'.",
                           name, script.GetScriptClassName().c_str()),
                    view.GetInstanceID());
                return false;
            }
            ScriptingExceptionPtr exception = nullptr;
            ScriptingObjectPtr result =
                InvokeScriptingMethod(method->monoMethod, script.GetInstance(), arguments, &exception);
            if (exception != nullptr)
            {
                LogScriptingException(exception, script.GetInstanceID(), "");
                return false;
            }
            script.TryStartCoroutineForResult(method, result);
            ran = true;
            return true;
        });
    if (end == WalkEnd::kNone)
        ErrorStringObject(
            Format("RPC call failed because the function '%s' does not exist in any script attached "
                   "to'%s'",
                   name, view.GetGameObject().GetName()),
            view.GetInstanceID());
    return ran;
}

namespace
{
// The manager to send through with the packed arguments; null, with the reason logged, when
// nothing may be sent.
NetworkManager* PackForSending(NetworkView& view, const char* name, ScriptingArrayPtr arguments,
                               BitStream& packed)
{
    NetworkManager* manager = nullptr;
    if (!SendCheck(view, name, manager) || !PackRPCArguments(view, name, packed, arguments))
        return nullptr;
    return manager;
}
} // namespace

bool SendScriptRPC(NetworkView& view, const char* name, int32_t mode, ScriptingArrayPtr arguments)
{
    BitStream packed;
    NetworkManager* manager = PackForSending(view, name, arguments, packed);
    if (manager != nullptr)
        manager->CallRPC(name, view.GetViewID(), static_cast<int32_t>(view.GetGroup()), mode & 7, packed);
    return manager != nullptr;
}

bool SendScriptRPCToPlayer(NetworkView& view, const char* name, int32_t playerID, ScriptingArrayPtr arguments)
{
    BitStream packed;
    NetworkManager* manager = PackForSending(view, name, arguments, packed);
    if (manager != nullptr)
        manager->CallRPCToPlayer(name, view.GetViewID(), static_cast<int32_t>(view.GetGroup()), playerID,
                                 packed);
    return manager != nullptr;
}
