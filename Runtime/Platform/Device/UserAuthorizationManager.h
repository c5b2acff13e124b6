#pragma once

// Which kinds of access the user granted (bit 1 camera, bit 2 microphone), the one request
// that may wait for an answer and the dialog that asks the user meanwhile. Both kinds are
// granted from start-up on this platform, so requests for them finish at once. Main thread.

#include <cstdint>

class AsyncOperation;
class MonoBehaviour;

class UserAuthorizationManager
{
public:
    static constexpr int32_t kGrantedAtStartup = 3;

    // A finished operation when a request is pending (with the error "A
    // RequestUserAuthorization is already pending.") or every bit is granted already;
    // otherwise the mode becomes pending and its operation is returned, the manager keeping
    // a second reference. The caller holds the result's first reference.
    AsyncOperation* RequestUserAuthorization(int32_t mode);
    // A granted reply adds the pending bits; the pending request finishes either way (its
    // completion callback runs) and the manager lets go of it.
    void ReplyToUserAuthorizationRequest(bool granted);
    bool HasUserAuthorization(int32_t mode) const { return (m_Granted & mode) == mode; }
    int32_t GetPendingMode() const { return m_PendingMode; }

    // Called by the GUI pass before it dispatches an event. While a request is pending: the
    // dialog's script behaviour, on a hidden game object made on the first call (the pass
    // then sends its events to it alone); otherwise null, the dialog's object destroyed.
    MonoBehaviour* ShowAuthorizationDialogIfNeeded();
    // The dialog's game object, 0 when none.
    int32_t GetDialogInstanceID() const { return m_DialogInstanceID; }

private:
    class PendingOperation;
    class FinishedOperation;

    int32_t m_Granted = kGrantedAtStartup;
    int32_t m_PendingMode = 0;
    AsyncOperation* m_PendingOperation = nullptr;
    int32_t m_DialogInstanceID = 0;
};

UserAuthorizationManager& GetUserAuthorizationManager();

// Lets the audio module record only while the microphone bit (2) is granted.
void InstallRecordingAuthorization();
