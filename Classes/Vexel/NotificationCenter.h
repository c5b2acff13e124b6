#pragma once

// The shell's notifications: observers registered by name hear each post of that name, in
// the order they were added, with the posting object and what the post carries (its user
// information, whose type each name below gives; null when there is none). Main thread.

#include <functional>

#include "Runtime/Core/Utilities/CoreString.h"

// Posted by the main view around a rotation, with the view; no user information.
constexpr const char* kVexelViewWillRotate = "kVexelViewWillRotate";
constexpr const char* kVexelViewDidRotate = "kVexelViewDidRotate";
// Posted by the application controller with itself. The user information: the local
// notification (PlatformObject*).
constexpr const char* kVexelDidReceiveLocalNotification = "kVexelDidReceiveLocalNotification";
// The payload (PlatformObject*).
constexpr const char* kVexelDidReceiveRemoteNotification = "kVexelDidReceiveRemoteNotification";
// The device token (const std::span<const uint8_t>*).
constexpr const char* kVexelDidRegisterForRemoteNotificationsWithDeviceToken =
    "kVexelDidRegisterForRemoteNotificationsWithDeviceToken";
// The error (PlatformObject*).
constexpr const char* kVexelDidFailToRegisterForRemoteNotificationsWithError =
    "kVexelDidFailToRegisterForRemoteNotificationsWithError";
// A dictionary (const PropertyListValue*) of "url", "sourceApplication" and "annotation",
// each present only when it was given.
constexpr const char* kVexelOnOpenURL = "kVexelOnOpenURL";

struct Notification
{
    core::string_view name;
    const void* object;
    const void* userInfo;
};

class NotificationCenter
{
public:
    using Observer = std::function<void(const Notification& notification)>;

    static NotificationCenter& Default();

    // A token for RemoveObserver.
    int AddObserver(core::string_view name, Observer observer);
    void RemoveObserver(int token);
    void Post(core::string_view name, const void* object, const void* userInfo = nullptr);

private:
    struct Entry
    {
        int token;
        core::string name;
        Observer observer;
    };
    core::vector<Entry> m_Entries;
    int m_NextToken = 1;
};
