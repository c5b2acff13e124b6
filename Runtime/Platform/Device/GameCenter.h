#pragma once

// The native side of the scripts' Game Center platform. Results go back to the managed
// GameCenterPlatform class by calling its static methods by name: some at once, most through
// the callback queue, which the player loop drains as the frame's last step, at most one
// entry per frame in the order queued. The platform's game kit cannot load here, so the
// device counts as unsupported: authentication reports 0 at once, the local player has no
// name or identifier and its image is a placeholder.
//
// Threads: the queue may be filled from any thread (one recursive mutex; a delivered callback
// may queue again); everything else runs on the main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/ScriptingTypes.h"

class GameCenter
{
public:
    // A queued value meaning "call the method without an argument".
    static constexpr int32_t kNoArgument = -1000;
    // The local player's placeholder image: 76 x 76, 32-bit ARGB, no image data.
    static constexpr int32_t kPlaceholderImageSize = 76;

    // Made on first use; an unsupported device logs
    // "Warning, GameCenter is not supported on this device\n" then.
    static GameCenter& Get();

    // The name must stay valid until delivered (a literal).
    static void QueueCallback(const char* name, int32_t value = kNoArgument);
    // The frame's last step: delivers the oldest queued entry, if any.
    static void DeliverPendingCallback();
    static size_t PendingCallbackCount();

    // Who receives delivered and immediate results; by default the static method of the
    // managed GameCenterPlatform class. Tests replace it; returns the previous one.
    using Receiver = void (*)(const char* name, int32_t value);
    static Receiver SetCallbackReceiver(Receiver receiver);

    bool IsSupported() const { return m_Supported; }

    // Reports through "AuthenticateCallbackWrapper": 0 at once when unsupported.
    void Authenticate();
    bool Authenticated() const { return false; }
    bool Underage() const { return false; }
    core::string UserName() const { return core::string(); }
    core::string UserID() const { return core::string(); }
    // Friends asked for before authentication: "Must authenticate first\n" and
    // "TriggerFriendsCallbackWrapper" with 0 at once.
    void LoadFriends();
    // The stored local player's image, else a new placeholder image that is stored.
    ScriptingObjectPtr UserImage();

private:
    GameCenter();
    __attribute__((noinline)) static void DeliverOldestCallback();

    bool m_Supported = false;
    // The instance ID of the texture standing for the local player's photo; 0: none.
    int32_t m_LocalUserImageID = 0;
};
