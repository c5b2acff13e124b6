#include "Runtime/Platform/ReceivedNotifications.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Platform/PlatformObject.h"

namespace
{
class NotificationList
{
public:
    void Append(PlatformObject* object)
    {
        if (object != nullptr)
            m_Entries.push_back(CopyPlatformValue(object));
    }
    int32_t Count() const { return static_cast<int32_t>(m_Entries.size()); }
    PlatformObject* Copy(int32_t index) const
    {
        if (index < 0 || index >= Count())
            return nullptr;
        return VexelNSObject_RetainObject(m_Entries[static_cast<size_t>(index)]);
    }
    void Clear()
    {
        for (PlatformObject* object : m_Entries)
            VexelNSObject_ReleaseObject(object);
        m_Entries.clear();
    }

private:
    dynamic_array<PlatformObject*> m_Entries{kMemDefault};
};

// Made on first use and kept for the process: the platform layer may append before the
// engine starts and after it stops.
NotificationList* g_Local = nullptr;
NotificationList* g_Remote = nullptr;

NotificationList& List(NotificationList*& list)
{
    if (list == nullptr)
        list = VEXEL_NEW(NotificationList, kMemPermanent);
    return *list;
}
} // namespace

void AppendLocalNotification(PlatformObject* notification)
{
    List(g_Local).Append(notification);
}

int32_t GetLocalNotificationCount()
{
    return List(g_Local).Count();
}

PlatformObject* CopyLocalNotification(int32_t index)
{
    return List(g_Local).Copy(index);
}

void ClearLocalNotifications()
{
    List(g_Local).Clear();
}

void AppendRemoteNotification(PlatformObject* payload)
{
    List(g_Remote).Append(payload);
}

int32_t GetRemoteNotificationCount()
{
    return List(g_Remote).Count();
}

PlatformObject* CopyRemoteNotification(int32_t index)
{
    return List(g_Remote).Copy(index);
}

void ClearRemoteNotifications()
{
    List(g_Remote).Clear();
}
