#pragma once

// Local notifications kept in memory: this platform shows none, so a notification's fields
// round-trip and the application's scheduled list is kept, but nothing ever fires. Dates are
// seconds since 2001-01-01 00:00 UTC (a new notification's fire date is that date itself);
// user information is a platform dictionary (PlatformObject.h). Main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "Runtime/Core/Utilities/CoreString.h"

struct PlatformObject;

// Calendar numbers 0-10: Gregorian, Buddhist, Chinese, Hebrew, Islamic, Islamic civil,
// Japanese, Republic of China, Persian, Indian, ISO 8601.
constexpr int32_t kCalendarCount = 11;
constexpr int32_t kGregorianCalendar = 0;

class LocalNotification
{
public:
    LocalNotification() = default;
    ~LocalNotification();
    // A copy with its own copy of the user information.
    LocalNotification(const LocalNotification& other);
    LocalNotification& operator=(const LocalNotification&) = delete;

    double fireDate = 0.0;
    // Null: none.
    std::optional<core::string> timeZone;
    int32_t repeatInterval = 0;
    std::optional<core::string> alertBody;
    std::optional<core::string> alertAction;
    std::optional<core::string> alertLaunchImage;
    std::optional<core::string> soundName;
    bool hasAction = true;
    int32_t applicationIconBadgeNumber = 0;

    // The repeat calendar's number; the current (Gregorian) calendar's when none was set.
    int32_t GetRepeatCalendar() const { return m_RepeatCalendar.value_or(kGregorianCalendar); }
    // Numbers outside 0-10 are ignored (false).
    bool SetRepeatCalendar(int32_t calendar);

    // A dictionary or null; the notification keeps a reference of its own.
    PlatformObject* GetUserInfo() const { return m_UserInfo; }
    void SetUserInfo(PlatformObject* dictionary);

private:
    std::optional<int32_t> m_RepeatCalendar;
    PlatformObject* m_UserInfo = nullptr;
};

// The platform's default notification sound name.
const char* GetDefaultLocalNotificationSoundName();

// The application's scheduled notifications, in the order scheduled. Each entry is a copy.
void ScheduleLocalNotification(const LocalNotification& notification);
// Nothing is shown here: a notification presented at once is only counted.
void PresentLocalNotificationNow(const LocalNotification& notification);
int32_t GetPresentedLocalNotificationCount();
// Removes the scheduled entries equal in every field but the user information.
void CancelLocalNotification(const LocalNotification& notification);
void CancelAllLocalNotifications();
int32_t GetScheduledLocalNotificationCount();
// A new copy of the entry; null out of range.
std::unique_ptr<LocalNotification> CopyScheduledLocalNotification(int32_t index);
