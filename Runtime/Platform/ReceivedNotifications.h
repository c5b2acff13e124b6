#pragma once

// The notifications the application received, kept for the scripts until they clear them:
// local notifications (what launched the application or arrived while it ran) and remote
// payloads, each list in arrival order. Each entry holds a reference of its own on the
// platform object, so the sender may release its copy at once; a get hands out a new
// reference that the caller releases. A null object is not stored. Main thread.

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
