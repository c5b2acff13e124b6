// Payload values, remote payloads parsed for the scripts, the in-memory local notifications
// with their scheduled list and as platform objects.

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Runtime/Core/Threads/MainThreadCalls.h"
#include "Runtime/Platform/LocalNotification.h"
#include "Runtime/Platform/PlatformObject.h"
#include "Runtime/Platform/RemoteNotificationRecord.h"

namespace
{
// Sets the key to a new value, giving up the creator's reference.
void Put(PlatformObject* dictionary, const char* key, PlatformObject* value)
{
    // A failed assertion returns from this helper only, so the test goes on and the value keeps
    // the creator's reference.
    ASSERT_TRUE(SetPlatformValue(dictionary, key, value));
    VexelNSObject_ReleaseObject(value);
}

// Fills both the integer and the real form of the number. The caller owns the result and has to
// pass it to Put or release it.
PlatformObject* Integer(int64_t value)
{
    return NewPlatformNumber("i", value, static_cast<double>(value));
}
} // namespace

TEST(PlatformValues, CollectionsHoldTheirElementsAndCopiesAreDeep)
{
    PlatformObject* dictionary = NewPlatformDictionary();
    Put(dictionary, "id", Integer(7));
    Put(dictionary, "name", NewPlatformString("first"));
    // A second set replaces the value and keeps the key's place.
    Put(dictionary, "id", Integer(8));
    PlatformObject* list = NewPlatformArray();
    const uint8_t bytes[] = {1, 2, 255};
    PlatformObject* data = NewPlatformData(bytes, sizeof(bytes));
    EXPECT_TRUE(AppendPlatformElement(list, data));
    VexelNSObject_ReleaseObject(data);
    // From here on the dictionary holds the only reference to the list, so the list lives no
    // longer than the dictionary.
    Put(dictionary, "list", list);
    // A null value is refused and adds no key, which is why the count below is 3: id, name and
    // list.
    EXPECT_FALSE(SetPlatformValue(dictionary, "null", nullptr));
    // Appending is for arrays only.
    PlatformObject* one = Integer(1);
    EXPECT_FALSE(AppendPlatformElement(dictionary, one));
    // The refused append took no reference, so this release frees the number.
    VexelNSObject_ReleaseObject(one);

    ASSERT_EQ(GetPlatformCount(dictionary), 3);
    EXPECT_STREQ(GetPlatformKey(dictionary, 0), "id");
    EXPECT_EQ(GetPlatformInteger(FindPlatformValue(dictionary, "id")), 8);
    EXPECT_STREQ(GetPlatformText(FindPlatformValue(dictionary, "name")), "first");
    EXPECT_EQ(FindPlatformValue(dictionary, "missing"), nullptr);
    EXPECT_EQ(GetPlatformElement(dictionary, 3), nullptr);

    PlatformObject* copy = CopyPlatformValue(dictionary);
    // Releasing the original before the reads means that a copy which merely borrowed its elements
    // would read freed memory.
    VexelNSObject_ReleaseObject(dictionary);
    // The copy outlives the original with its own elements.
    const PlatformObject* copiedData = GetPlatformElement(FindPlatformValue(copy, "list"), 0);
    EXPECT_EQ(GetPlatformValueKind(copiedData), PlatformValueKind::kData);
    EXPECT_EQ(GetPlatformBytes(copiedData).size(), 3u);
    // The top byte value shows that bytes are unsigned; a signed byte would read -1.
    EXPECT_EQ(GetPlatformBytes(copiedData)[2], 255);
    VexelNSObject_ReleaseObject(copy);
}

TEST(PlatformValues, EachKindAnswersOnlyItsOwnQuestions)
{
    // Matched by index with the kinds below. An error and a null pointer both count as kOther, so
    // asking for the kind needs no null check first.
    PlatformObject* values[] = {NewPlatformString("s"), NewPlatformNumber("d", 0, 2.5),
                                NewPlatformDate(86400.0), NewPlatformError(3, "e", "r"), nullptr};
    const PlatformValueKind kinds[] = {PlatformValueKind::kString, PlatformValueKind::kNumber,
                                       PlatformValueKind::kDate, PlatformValueKind::kOther,
                                       PlatformValueKind::kOther};
    for (size_t i = 0; i < std::size(values); ++i)
    {
        EXPECT_EQ(GetPlatformValueKind(values[i]), kinds[i]) << i;
        // None of these is a collection or data, so the count is 0 and the bytes are empty; asking
        // the wrong kind is not an error.
        EXPECT_EQ(GetPlatformCount(values[i]), 0) << i;
        EXPECT_TRUE(GetPlatformBytes(values[i]).empty()) << i;
    }
    // A number's text is the type string it was made with, not its value: "d" and not "2.5".
    EXPECT_STREQ(GetPlatformText(values[1]), "d");
    EXPECT_EQ(GetPlatformReal(values[1]), 2.5);
    EXPECT_EQ(GetPlatformReal(values[2]), 86400.0);
    EXPECT_STREQ(GetPlatformText(values[3]), "");
    // The last entry is null, so this loop also relies on release accepting null.
    for (PlatformObject* value : values)
        VexelNSObject_ReleaseObject(value);
}

TEST(RemoteNotificationRecord, PayloadsFillTheRecordAndTheOtherKeysTheUserInformation)
{
    // "aps": {"alert": "Hello"}
    PlatformObject* plain = NewPlatformDictionary();
    PlatformObject* aps = NewPlatformDictionary();
    Put(aps, "alert", NewPlatformString("Hello"));
    Put(plain, "aps", aps);
    // "aps": {"alert": {"body": "Body", "show-view": false}, "badge": 3, "sound": "ping.caf"},
    // "id": 42
    PlatformObject* full = NewPlatformDictionary();
    PlatformObject* fullAps = NewPlatformDictionary();
    PlatformObject* alert = NewPlatformDictionary();
    Put(alert, "body", NewPlatformString("Body"));
    Put(alert, "show-view", NewPlatformNumber("c", 0, 0.0));
    Put(fullAps, "alert", alert);
    Put(fullAps, "badge", Integer(3));
    Put(fullAps, "sound", NewPlatformString("ping.caf"));
    Put(full, "aps", fullAps);
    Put(full, "id", Integer(42));

    // A plain string alert becomes the body. What the payload leaves out keeps its default: an
    // action, badge 0 and no sound. With "aps" as the only key there is no user information at
    // all, so the pointer is null and not an empty dictionary.
    const RemoteNotificationRecord first = ParseRemoteNotificationPayload(plain);
    EXPECT_EQ(first.alertBody, "Hello");
    EXPECT_TRUE(first.hasAction);
    EXPECT_EQ(first.badge, 0);
    EXPECT_EQ(first.soundName, "");
    EXPECT_EQ(first.userInfo, nullptr);

    const RemoteNotificationRecord second = ParseRemoteNotificationPayload(full);
    // Released before the record is checked, so the record's texts and user information must not
    // depend on the payload.
    VexelNSObject_ReleaseObject(full);
    EXPECT_EQ(second.alertBody, "Body");
    EXPECT_FALSE(second.hasAction);
    EXPECT_EQ(second.badge, 3);
    EXPECT_EQ(second.soundName, "ping.caf");
    // The payload has two top-level keys, but "aps" is left out of the user information, so only
    // "id" remains.
    ASSERT_EQ(GetPlatformCount(second.userInfo), 1);
    EXPECT_STREQ(GetPlatformKey(second.userInfo, 0), "id");
    EXPECT_EQ(GetPlatformInteger(GetPlatformElement(second.userInfo, 0)), 42);
    // A copy owns its own user information.
    const RemoteNotificationRecord copy(second);
    EXPECT_NE(copy.userInfo, second.userInfo);
    EXPECT_EQ(GetPlatformInteger(FindPlatformValue(copy.userInfo, "id")), 42);

    // Not a dictionary: the defaults.
    PlatformObject* text = NewPlatformString("aps");
    // A payload of the wrong kind is not read any further, even though its text happens to be
    // "aps".
    const RemoteNotificationRecord none = ParseRemoteNotificationPayload(text);
    EXPECT_TRUE(none.alertBody.empty() && none.hasAction && none.userInfo == nullptr);
    VexelNSObject_ReleaseObject(text);
    VexelNSObject_ReleaseObject(plain);
}

TEST(LocalNotification, ANewOneFiresAtTheReferenceDateAndOnlyKnownCalendarsAreTaken)
{
    LocalNotification notification;
    EXPECT_EQ(notification.fireDate, 0.0);
    EXPECT_TRUE(notification.hasAction);
    // An unset body is distinct from an empty one, hence the optional.
    EXPECT_FALSE(notification.alertBody.has_value());
    EXPECT_EQ(notification.GetRepeatCalendar(), kGregorianCalendar);
    // The cases run on one notification, so each expected value depends on those before it. A
    // refused calendar keeps the last one taken: 11 and -1 leave 6, and INT32_MAX leaves the 0 set
    // just before it.
    const struct
    {
        int32_t calendar;
        bool taken;
        int32_t after;
    } cases[] = {{6, true, 6},   {11, false, 6}, {-1, false, 6},
                 {10, true, 10}, {0, true, 0},   {INT32_MAX, false, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(notification.SetRepeatCalendar(c.calendar), c.taken) << c.calendar;
        EXPECT_EQ(notification.GetRepeatCalendar(), c.after) << c.calendar;
    }
    // Only a dictionary is user information.
    PlatformObject* text = NewPlatformString("x");
    notification.SetUserInfo(text);
    // The string is refused silently, and the user information stays null.
    EXPECT_EQ(notification.GetUserInfo(), nullptr);
    VexelNSObject_ReleaseObject(text);
}

TEST(LocalNotification, TheScheduledListKeepsCopiesAndCancelsByFields)
{
    // The scheduled list is shared by the whole process, so it is emptied before anything is
    // counted.
    CancelAllLocalNotifications();
    LocalNotification morning;
    morning.fireDate = 3600.0;
    morning.alertBody = "Wake up";
    morning.timeZone = "Europe/Paris";
    PlatformObject* info = NewPlatformDictionary();
    Put(info, "id", Integer(1));
    morning.SetUserInfo(info);
    VexelNSObject_ReleaseObject(info);
    // Copied after the user information is set, so the two notifications differ only in the fire
    // date changed next.
    LocalNotification evening(morning);
    evening.fireDate = 7200.0;

    ScheduleLocalNotification(morning);
    ScheduleLocalNotification(evening);
    // The same notification is scheduled twice on purpose: duplicates are kept, so the list is
    // morning, evening, morning.
    ScheduleLocalNotification(morning);
    EXPECT_EQ(GetScheduledLocalNotificationCount(), 3);
    const std::unique_ptr<LocalNotification> second = CopyScheduledLocalNotification(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->fireDate, 7200.0);
    EXPECT_EQ(second->alertBody, "Wake up");
    EXPECT_EQ(second->timeZone, "Europe/Paris");
    EXPECT_NE(second->GetUserInfo(), morning.GetUserInfo());
    EXPECT_EQ(GetPlatformInteger(FindPlatformValue(second->GetUserInfo(), "id")), 1);
    EXPECT_EQ(CopyScheduledLocalNotification(3), nullptr);
    EXPECT_EQ(CopyScheduledLocalNotification(-1), nullptr);

    // Cancelling compares fields, not identity, and removes every match. Both mornings go and the
    // evening, which differs only in its fire date, stays, so 3 becomes 1.
    CancelLocalNotification(morning);
    EXPECT_EQ(GetScheduledLocalNotificationCount(), 1);
    // The presented count is compared with its value beforehand, as nothing in this test resets
    // it.
    const int32_t presented = GetPresentedLocalNotificationCount();
    PresentLocalNotificationNow(morning);
    EXPECT_EQ(GetPresentedLocalNotificationCount(), presented + 1);
    // Presenting at once does not go through the scheduled list, so the evening is still its only
    // entry.
    EXPECT_EQ(GetScheduledLocalNotificationCount(), 1);
    CancelAllLocalNotifications();
    EXPECT_EQ(GetScheduledLocalNotificationCount(), 0);
}

TEST(LocalNotification, APlatformObjectHoldsACopyThatItsOwnCopiesCopyDeeply)
{
    LocalNotification notification;
    notification.alertBody = "Wake up";
    PlatformObject* info = NewPlatformDictionary();
    Put(info, "id", Integer(1));
    notification.SetUserInfo(info);
    VexelNSObject_ReleaseObject(info);
    PlatformObject* held = NewPlatformLocalNotification(notification);
    // Changed after the object was made; the object must still read "Wake up", as it holds a copy.
    notification.alertBody = "changed";
    EXPECT_EQ(GetPlatformValueKind(held), PlatformValueKind::kLocalNotification);
    ASSERT_NE(GetPlatformLocalNotification(held), nullptr);
    EXPECT_EQ(GetPlatformLocalNotification(held)->alertBody, "Wake up");

    PlatformObject* copy = CopyPlatformValue(held);
    // The first object is gone before its copy is read, so the copy needs a notification and user
    // information of its own.
    VexelNSObject_ReleaseObject(held);
    const LocalNotification* copied = GetPlatformLocalNotification(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->alertBody, "Wake up");
    EXPECT_NE(copied->GetUserInfo(), notification.GetUserInfo());
    EXPECT_EQ(GetPlatformInteger(FindPlatformValue(copied->GetUserInfo(), "id")), 1);
    VexelNSObject_ReleaseObject(copy);

    // Other kinds hold none.
    PlatformObject* other = NewPlatformNotification("local");
    EXPECT_EQ(GetPlatformLocalNotification(other), nullptr);
    EXPECT_EQ(GetPlatformLocalNotification(nullptr), nullptr);
    VexelNSObject_ReleaseObject(other);
}

// The scripts' finalizers release on the runtime's finalizer thread; the main thread does it.
TEST(PlatformValues, AReleaseOffTheMainThreadWaitsForTheMainThread)
{
    PlatformObject* dictionary = NewPlatformDictionary();
    Put(dictionary, "id", Integer(1));
    // A second reference, so that the first release from the thread leaves the dictionary alive
    // and readable.
    VexelNSObject_RetainObject(dictionary);
    // The join makes sure that the release has been queued before the count is read. The expected
    // count of 1 also needs the queue to be empty when the test starts.
    std::thread([dictionary] { VexelNSObject_ReleaseObject(dictionary); }).join();
    EXPECT_EQ(GetQueuedMainThreadCallCount(), 1u);
    // Still the main thread's to read and release.
    EXPECT_EQ(GetPlatformInteger(FindPlatformValue(dictionary, "id")), 1);
    // Running the queue carries out the first release and leaves one reference.
    RunQueuedMainThreadCalls();
    EXPECT_EQ(GetQueuedMainThreadCallCount(), 0u);
    std::thread([dictionary] { VexelNSObject_ReleaseObject(dictionary); }).join();
    // This run drops the last reference on the main thread. Without it the dictionary would stay
    // alive and the call would remain queued for later tests.
    RunQueuedMainThreadCalls();
}
