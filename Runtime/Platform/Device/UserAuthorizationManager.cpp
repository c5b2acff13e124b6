#include "Runtime/Platform/Device/UserAuthorizationManager.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"
#include "Runtime/Serialize/AsyncOperation.h"

namespace
{
// Hidden in the hierarchy.
constexpr uint32_t kDialogHideFlags = 1;

GameObject* FindGameObject(int32_t instanceID)
{
    Object* object = instanceID != 0 ? FindObjectInInstanceIDMap(instanceID) : nullptr;
    return object != nullptr && object->GetClassIDFromFlags() == ClassID::GameObject
               ? static_cast<GameObject*>(object)
               : nullptr;
}

// The engine's own dialog script, named in the built-in resources.
MonoScript* FindDialogScript()
{
    if (!HasBuiltinResourceTables())
        return nullptr;
    auto* script = static_cast<MonoScript*>(
        GetBuiltinResourceTable().GetResource(ClassID::MonoScript, "UserAuthorizationDialog"));
    return script != nullptr && script->GetScriptClass() != nullptr ? script : nullptr;
}
} // namespace

// Done once the manager has no pending mode any more.
class UserAuthorizationManager::PendingOperation : public AsyncOperation
{
public:
    explicit PendingOperation(const UserAuthorizationManager& manager) : m_Manager(manager) {}
    bool IsDone() const override { return m_Manager.GetPendingMode() == 0; }
    float GetProgress() const override { return 0.0f; }

private:
    const UserAuthorizationManager& m_Manager;
};

class UserAuthorizationManager::FinishedOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return true; }
    float GetProgress() const override { return 0.0f; }
};

AsyncOperation* UserAuthorizationManager::RequestUserAuthorization(int32_t mode)
{
    if (m_PendingOperation != nullptr)
    {
        ErrorString("A RequestUserAuthorization is already pending.");
        return new FinishedOperation();
    }
    if (HasUserAuthorization(mode))
        return new FinishedOperation();
    m_PendingMode = mode;
    m_PendingOperation = new PendingOperation(*this);
    m_PendingOperation->AddRef();
    return m_PendingOperation;
}

void UserAuthorizationManager::ReplyToUserAuthorizationRequest(bool granted)
{
    if (granted)
        m_Granted |= m_PendingMode;
    m_PendingMode = 0;
    if (AsyncOperation* operation = m_PendingOperation)
    {
        m_PendingOperation = nullptr;
        operation->InvokeCompletionCallback();
        operation->Release();
    }
}

MonoBehaviour* UserAuthorizationManager::ShowAuthorizationDialogIfNeeded()
{
    GameObject* dialog = FindGameObject(m_DialogInstanceID);
    if (m_PendingMode == 0)
    {
        m_DialogInstanceID = 0;
        DestroyObjectChecked(dialog);
        return nullptr;
    }
    if (dialog == nullptr)
    {
        MonoScript* script = FindDialogScript();
        if (script == nullptr)
        {
            // Nobody could answer: the request would wait for ever.
            ErrorString(
                "The user authorization dialog cannot be shown without its script; the request is denied.");
            ReplyToUserAuthorizationRequest(false);
            return nullptr;
        }
        dialog = &CreateGameObject("", "Transform", nullptr);
        m_DialogInstanceID = dialog->GetInstanceID();
        AddComponentUnchecked(*dialog, ClassID::MonoBehaviour, nullptr, script);
        dialog->SetHideFlags(kDialogHideFlags);
    }
    return static_cast<MonoBehaviour*>(dialog->QueryComponentExactClassID(ClassID::MonoBehaviour));
}

UserAuthorizationManager& GetUserAuthorizationManager()
{
    static UserAuthorizationManager manager;
    return manager;
}

void InstallRecordingAuthorization()
{
    static constexpr RecordingAuthorizationHooks kHooks{
        .recordingAuthorized = [] { return GetUserAuthorizationManager().HasUserAuthorization(2); }};
    HookSlot<RecordingAuthorizationHooks>::Install(kHooks);
}
