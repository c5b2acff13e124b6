#pragma once

// The notifications the application received, kept for the scripts until they clear them:
// local notifications (what launched the application or arrived while it ran, as platform
// objects of the local-notification kind) and remote payloads, each list in arrival order.
// Each entry is a copy of what the sender gave (PlatformObject.h's deep copy), so the sender
// may change or release its object at once; a get hands out a new reference on the entry
// that the caller releases. A null object is not stored. Main thread.

#include <cstdint>

struct PlatformObject;

void AppendLocalNotification(PlatformObject* notification);
int32_t GetLocalNotificationCount();
// A new reference on the entry; null when the index is out of range.
PlatformObject* CopyLocalNotification(int32_t index);
// Releases every entry, front first.
void ClearLocalNotifications();

void AppendRemoteNotification(PlatformObject* payload);
int32_t GetRemoteNotificationCount();
PlatformObject* CopyRemoteNotification(int32_t index);
void ClearRemoteNotifications();
