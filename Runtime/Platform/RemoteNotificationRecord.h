#pragma once

// A received remote notification as the scripts read it, parsed from its payload dictionary:
// "aps" gives the alert body ("alert" as text, or its "body" when it is a dictionary), whether
// it has an action ("alert" -> "show-view", default 1), the badge and the sound; every other
// top-level key goes with its value into the user information (none without such keys).
// Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

struct PlatformObject;

struct RemoteNotificationRecord
{
    RemoteNotificationRecord() = default;
    ~RemoteNotificationRecord();
    RemoteNotificationRecord(const RemoteNotificationRecord& other);
    RemoteNotificationRecord& operator=(const RemoteNotificationRecord&) = delete;

    core::string alertBody;
    bool hasAction = true;
    int32_t badge = 0;
    core::string soundName;
    // A dictionary with a reference of its own (copies copy it), or null.
    PlatformObject* userInfo = nullptr;
};

// A payload that is not a dictionary gives the defaults.
RemoteNotificationRecord ParseRemoteNotificationPayload(const PlatformObject* payload);
