#include "Runtime/Platform/Device/UserAuthorizationManager.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Serialize/AsyncOperation.h"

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
