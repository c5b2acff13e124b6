/*
 * Keeps one process-wide list of owned notification copies, plus a counter for those presented at
 * once. Scheduling copies the caller's notification in and reading copies an entry out, so callers
 * never share an object with the list. Cancelling therefore matches by field values, not by
 * identity.
 */
#include "Runtime/Platform/LocalNotification.h"

#include "Runtime/Platform/PlatformObject.h"

namespace
{
// Main thread.
core::vector<std::unique_ptr<LocalNotification>>& Scheduled()
{
    // Allocated on first use and never deleted, so no entry is destroyed during static destruction
    // at exit.
    static auto* scheduled = new core::vector<std::unique_ptr<LocalNotification>>;
    return *scheduled;
}
int32_t g_PresentedCount = 0;

bool SameFields(const LocalNotification& a, const LocalNotification& b)
{
    // Comparing through the getter makes an unset repeat calendar equal to one set to 0.
    return a.fireDate == b.fireDate && a.timeZone == b.timeZone && a.repeatInterval == b.repeatInterval &&
           a.GetRepeatCalendar() == b.GetRepeatCalendar() && a.alertBody == b.alertBody &&
           a.alertAction == b.alertAction && a.alertLaunchImage == b.alertLaunchImage &&
           a.soundName == b.soundName && a.hasAction == b.hasAction &&
           a.applicationIconBadgeNumber == b.applicationIconBadgeNumber;
}
} // namespace

LocalNotification::~LocalNotification()
{
    VexelNSObject_ReleaseObject(m_UserInfo);
}

// The destructor releases m_UserInfo, so copying the bare pointer would release one reference
// twice.
LocalNotification::LocalNotification(const LocalNotification& other)
    : fireDate(other.fireDate), timeZone(other.timeZone), repeatInterval(other.repeatInterval),
      alertBody(other.alertBody), alertAction(other.alertAction), alertLaunchImage(other.alertLaunchImage),
      soundName(other.soundName), hasAction(other.hasAction),
      applicationIconBadgeNumber(other.applicationIconBadgeNumber), m_RepeatCalendar(other.m_RepeatCalendar),
      m_UserInfo(CopyPlatformValue(other.m_UserInfo))
{
}

bool LocalNotification::SetRepeatCalendar(int32_t calendar)
{
    // 10 is accepted; 11 and -1 return false and keep the earlier value.
    if (calendar < 0 || calendar >= kCalendarCount)
        return false;
    m_RepeatCalendar = calendar;
    return true;
}

void LocalNotification::SetUserInfo(PlatformObject* dictionary)
{
    // An object of another kind leaves the current user information in place.
    if (dictionary != nullptr && GetPlatformValueKind(dictionary) != PlatformValueKind::kDictionary)
        return;
    // Retaining first keeps the object alive when the same dictionary is set again and this
    // notification holds its last reference.
    VexelNSObject_RetainObject(dictionary);
    VexelNSObject_ReleaseObject(m_UserInfo);
    m_UserInfo = dictionary;
}

const char* GetDefaultLocalNotificationSoundName()
{
    return "UILocalNotificationDefaultSoundName";
}

void ScheduleLocalNotification(const LocalNotification& notification)
{
    Scheduled().push_back(std::make_unique<LocalNotification>(notification));
}

void PresentLocalNotificationNow(const LocalNotification&)
{
    ++g_PresentedCount;
}

int32_t GetPresentedLocalNotificationCount()
{
    return g_PresentedCount;
}

void CancelLocalNotification(const LocalNotification& notification)
{
    auto& scheduled = Scheduled();
    // Removes every match: a notification scheduled twice is gone after one cancel.
    std::erase_if(scheduled, [&](const std::unique_ptr<LocalNotification>& entry)
                  { return SameFields(*entry, notification); });
}

void CancelAllLocalNotifications()
{
    Scheduled().clear();
}

int32_t GetScheduledLocalNotificationCount()
{
    return static_cast<int32_t>(Scheduled().size());
}

std::unique_ptr<LocalNotification> CopyScheduledLocalNotification(int32_t index)
{
    if (index < 0 || index >= GetScheduledLocalNotificationCount())
        return nullptr;
    return std::make_unique<LocalNotification>(*Scheduled()[static_cast<size_t>(index)]);
}
