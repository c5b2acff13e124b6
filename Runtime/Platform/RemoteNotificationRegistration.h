#pragma once

// The registration for remote notifications and the platform's answers to it: the device
// token it gave, or the text of the error it failed with. A token replaces the token stored
// before, an error the error. No server is asked here: the answers come only through the
// application controller's forwarders. Main thread.

#include <cstdint>
#include <span>

#include "Runtime/Core/Utilities/CoreString.h"

struct PlatformObject;

// Registers for the types (bits: badge 1, sound 2, alert 4, as the platform's). The stored
// error and token are dropped, so both read as none until the platform answers.
void RegisterForRemoteNotifications(int32_t types);
// Drops the stored error and token; no type is enabled after it.
void UnregisterForRemoteNotifications();
// The types of the last registration (nobody here turns any off); 0 before the first and after
// an unregistration.
int32_t GetEnabledRemoteNotificationTypes();

// Stores a copy of the token.
void StoreRemoteNotificationDeviceToken(std::span<const uint8_t> token);
// Stores the error's description, "unknown error" when it has none (or for a null error).
void StoreRemoteNotificationRegistrationError(PlatformObject* error);

// Empty while no token is stored.
std::span<const uint8_t> GetRemoteNotificationDeviceToken();
bool HasRemoteNotificationDeviceToken();
// Empty while no error is stored.
const core::string& GetRemoteNotificationRegistrationError();
