#pragma once

// The platform's answers to a registration for remote notifications: the device token it
// gave, or the text of the error it failed with. A token replaces the token stored before, an
// error the error. Main thread.

#include <cstdint>
#include <span>

#include "Runtime/Core/Utilities/CoreString.h"

struct PlatformObject;

// Stores a copy of the token.
void StoreRemoteNotificationDeviceToken(std::span<const uint8_t> token);
// Stores the error's description, "unknown error" when it has none (or for a null error).
void StoreRemoteNotificationRegistrationError(PlatformObject* error);

// Empty while no token is stored.
std::span<const uint8_t> GetRemoteNotificationDeviceToken();
bool HasRemoteNotificationDeviceToken();
// Empty while no error is stored.
const core::string& GetRemoteNotificationRegistrationError();
