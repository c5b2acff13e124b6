// What the network manager asks of scripts: arriving calls run on the view's scripts, a
// network-instantiated clone's scripts hear "OnNetworkInstantiate", a script observed by a
// view packs and reads its own state, and every method with the call attribute becomes a name
// the peer accepts.
#include "Runtime/Scripting/NetworkBindings/NetworkBindings.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkValuePacker.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scripting/NetworkBindings/Internal/RPCInvocation.h"
#include "Runtime/Scripting/NetworkBindings/Internal/RPCParameters.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

namespace
{
// The sender's player ID; this peer's own for its own address.
int32_t SenderID(const NetworkManager& manager, SystemAddress sender)
{
    if (sender == manager.GetOwnAddress())
        return manager.GetPlayerID();
    return manager.GetPlayerIDForAddress(sender);
}

void InvokeReceived(const ReceivedRPC& call)
{
    if (call.manager == nullptr || call.arguments == nullptr)
        return;
    NetworkView* view = call.manager->FindNetworkView(call.viewID);
    if (view == nullptr)
        return;
    const NetworkMessageInfoMirror info{call.timestamp, SenderID(*call.manager, call.sender), call.viewID};
    InvokeRPC(*view, call.name, *call.arguments, info);
}

// Runs the method on the script with the arguments; an exception is logged against it.
void CallScript(MonoBehaviour& script, ScriptingMethodPtr method, void** arguments)
{
    ScriptingExceptionPtr exception = nullptr;
    InvokeScriptingMethod(method->monoMethod, script.GetInstance(), arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, script.GetInstanceID(), "");
}

// Components in order, then the children in order, depth first.
void SendOnNetworkInstantiate(Transform& transform, const NetworkMessageInfoMirror& info)
{
    GameObject& gameObject = transform.GetGameObject();
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != ClassID::MonoBehaviour)
            continue;
        auto* script = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        if (script == nullptr || script->GetScriptClass() == nullptr)
        {
            ErrorStringObject(
                Format("Network instantiated object, %s, has a missing script component attached",
                       gameObject.GetName()),
                gameObject.GetInstanceID());
            continue;
        }
        MonoScriptCache* cache = script->GetScriptCache();
        ScriptingMethodPtr method =
            cache != nullptr ? cache->GetMethod(kScriptOnNetworkInstantiate) : nullptr;
        if (method == nullptr || script->GetInstance() == nullptr)
            continue;
        NetworkMessageInfoMirror copy = info;
        void* arguments[] = {&copy};
        CallScript(*script, method, arguments);
    }
    for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
    {
        if (Transform* child = transform.GetChild(i))
            SendOnNetworkInstantiate(*child, info);
    }
}

void Instantiated(GameObject& clone, int32_t sender, double timestamp)
{
    if (Transform* root = clone.GetTransform())
        SendOnNetworkInstantiate(*root,
                                 NetworkMessageInfoMirror{timestamp, sender, NetworkViewID::Unassigned()});
}

// The script's "OnSerializeNetworkView" with a stream bound to the packer for the call only.
bool SerializeScript(NetworkView& view, Component& component, NetworkValuePacker& packer, double timestamp,
                     int32_t sender)
{
    auto& script = static_cast<MonoBehaviour&>(component);
    GameObject* gameObject = script.GetGameObjectOrNull();
    if (gameObject == nullptr || !gameObject->IsActive() || script.GetInstance() == nullptr)
        return false;
    MonoScriptCache* cache = script.GetScriptCache();
    ScriptingMethodPtr method = cache != nullptr ? cache->GetMethod(kScriptOnSerializeNetworkView) : nullptr;
    ScriptingClassPtr streamClass = GetScriptingManager().GetCommonClasses().bitStream;
    if (method == nullptr || streamClass == nullptr)
        return false;
    ScriptingObjectPtr stream = NewScriptingObject(streamClass);
    if (stream == nullptr)
        return false;
    NativeRecordField<NetworkValuePacker>(stream) = &packer;
    NetworkMessageInfoMirror info{timestamp, sender, view.GetViewID()};
    void* arguments[] = {stream, &info};
    CallScript(script, method, arguments);
    // A script that keeps the stream finds it unbound.
    NativeRecordField<NetworkValuePacker>(stream) = nullptr;
    return true;
}

void ReportRPCName(const char* name)
{
    NetworkManager::RegisterScriptRPCName(name);
}

NetworkRPCHooks ScriptHooks()
{
    NetworkRPCHooks hooks;
    hooks.invoke = &InvokeReceived;
    hooks.instantiated = &Instantiated;
    hooks.serializeScript = &SerializeScript;
    return hooks;
}
} // namespace

void InstallNetworkScriptHooks()
{
    SetDefaultNetworkRPCHooks(ScriptHooks());
    SetRPCMethodCallback(&ReportRPCName);
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->SetRPCHooks(ScriptHooks());
}

void RemoveNetworkScriptHooks()
{
    SetRPCMethodCallback(nullptr);
    SetDefaultNetworkRPCHooks({});
}
