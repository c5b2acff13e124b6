// VexelEngine.LocalNotification, RemoteNotification and NotificationServices over the
// platform's in-memory notifications: the fields, the user information both ways with its
// refusals, the received lists as the application controller fills them, scheduling and the
// remote registration, and finalizers that leave the platform objects to the main thread.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Threads/MainThreadCalls.h"
#include "Runtime/Platform/LocalNotification.h"
#include "Runtime/Platform/PlatformObject.h"
#include "Runtime/Platform/ReceivedNotifications.h"
#include "Runtime/Platform/RemoteNotificationRegistration.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
using Texts = std::vector<std::string>;

Texts NotificationFixture(const char* method)
{
    return FixtureTexts(CallCoreBindingFixture("NotificationCases", method));
}

// Sets the key to a new value, giving up the creator's reference.
void Put(PlatformObject* dictionary, const char* key, PlatformObject* value)
{
    SetPlatformValue(dictionary, key, value);
    VexelNSObject_ReleaseObject(value);
}

PlatformObject* Number(const char* code, int64_t integer, double real)
{
    return NewPlatformNumber(code, integer, real);
}

// The platform gives each list a copy: the sender's objects go at once.
void ReceiveLocal(PlatformObject* notification)
{
    AppendLocalNotification(notification);
    VexelNSObject_ReleaseObject(notification);
}

void ReceiveRemote(PlatformObject* payload)
{
    AppendRemoteNotification(payload);
    VexelNSObject_ReleaseObject(payload);
}

// "aps": {"alert": "Hello", "badge": 2, "sound": "ping.caf"}, "id": 42
PlatformObject* HelloPayload()
{
    PlatformObject* payload = NewPlatformDictionary();
    PlatformObject* aps = NewPlatformDictionary();
    Put(aps, "alert", NewPlatformString("Hello"));
    Put(aps, "badge", Number("i", 2, 2.0));
    Put(aps, "sound", NewPlatformString("ping.caf"));
    Put(payload, "aps", aps);
    Put(payload, "id", Number("i", 42, 42.0));
    return payload;
}
} // namespace

TEST(NotificationBindings, ALocalNotificationsFieldsRoundTripAndItsDateIsUniversal)
{
    // A zone ahead of universal time, so that a date read back as local would move.
    setenv("TZ", "Asia/Tokyo", 1);
    StartCoreBindingRuntime();
    EXPECT_EQ(
        NotificationFixture("Fields"),
        (Texts{"DateTime:2001-01-01 00:00:00 Utc", "null null null null null True 0 0 GregorianCalendar {}",
               "Wake up Open splash.png UILocalNotificationDefaultSoundName Europe/Paris False 3 Day "
               "JapaneseCalendar",
               "null Open splash.png UILocalNotificationDefaultSoundName null", "True True Utc",
               "DateTime:2001-01-02 00:00:00 Utc"}));
}

TEST(NotificationBindings, UserInformationIsConvertedBothWays)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(
        NotificationFixture("UserInfo"),
        (Texts{
            "{array:[Byte:9],bool:Boolean:True,bytes:[Byte:1,Byte:2,Byte:255],date:DateTime:2001-01-02 "
            "00:00:00 Utc,double:Double:0.1,empty:[],float:Single:2.5,int:Int32:7,long:Int64:1099511627776,"
            "names:[String:a,String:b],nested:{k:[Int32:1,String:x]},text:String:hi}",
            "True"}));
}

TEST(NotificationBindings, UserInformationThatCannotBeConvertedIsRefusedAndTheOldOneKept)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(
        NotificationFixture("UserInfoRefusals"),
        (Texts{"1 VexelException: Invalid key/value type.", "bytes VexelException: Invalid key/value type.",
               "char VexelException: Invalid key/value type.",
               "vector VexelException: Invalid key/value type.",
               "self VexelException: Invalid key/value type.",
               "failing InvalidOperationException: enumeration failed", "{kept:Int32:1}", "{}"}));
}

TEST(NotificationBindings, ReceivedNotificationsAreReadAsCopiesUntilCleared)
{
    StartCoreBindingRuntime();
    // A local notification whose user information holds each value kind of the platform; a
    // number of type code "s" has no script type and is left out.
    LocalNotification received;
    received.alertBody = "Arrived";
    PlatformObject* info = NewPlatformDictionary();
    Put(info, "c", Number("c", 1, 1.0));
    Put(info, "d", Number("d", 0, 0.25));
    Put(info, "f", Number("f", 0, 1.5));
    Put(info, "i", Number("i", -3, -3.0));
    Put(info, "q", Number("q", 1LL << 40, 0.0));
    Put(info, "s", Number("s", 5, 5.0));
    const uint8_t bytes[] = {0, 7};
    Put(info, "data", NewPlatformData(bytes, sizeof(bytes)));
    Put(info, "date", NewPlatformDate(86400.0));
    PlatformObject* list = NewPlatformArray();
    PlatformObject* text = NewPlatformString("x");
    AppendPlatformElement(list, text);
    VexelNSObject_ReleaseObject(text);
    Put(info, "list", list);
    received.SetUserInfo(info);
    VexelNSObject_ReleaseObject(info);
    ReceiveLocal(NewPlatformLocalNotification(received));
    ReceiveLocal(NewPlatformNotification("not a local notification"));
    ReceiveRemote(HelloPayload());
    ReceiveRemote(NewPlatformDictionary());

    EXPECT_EQ(NotificationFixture("Received"),
              (Texts{"2 2",
                     "Arrived null null null null {c:Boolean:True,d:Double:0.25,data:[Byte:0,Byte:7],"
                     "date:DateTime:2001-01-02 00:00:00 "
                     "Utc,f:Single:1.5,i:Int32:-3,list:[String:x],q:Int64:1099511627776}",
                     "Arrived", "null null null null null False 0 DateTime:2001-01-01 00:00:00 Utc null",
                     "[Hello] True 2 [ping.caf] {id:Int32:42}", "[] True 0 [] {}",
                     "VexelException: Index out of bounds.", "VexelException: Index out of bounds.",
                     "VexelException: Index out of bounds.", "0 0 changed Hello {id:Int32:42}"}));
    EXPECT_EQ(GetLocalNotificationCount(), 0);
}

TEST(NotificationBindings, ScheduledNotificationsAreCopiesAndANullArgumentRaises)
{
    StartCoreBindingRuntime();
    const int32_t presented = GetPresentedLocalNotificationCount();
    EXPECT_EQ(NotificationFixture("Schedule"),
              (Texts{"2 morning,evening", "2 morning,evening {id:Int32:2}", "1 evening", "0 ",
                     "NullReferenceException: (null)", "NullReferenceException: (null)",
                     "NullReferenceException: (null)"}));
    EXPECT_EQ(GetPresentedLocalNotificationCount(), presented + 1);
}

TEST(NotificationBindings, TheDeviceTokenAndErrorAreNoneUntilThePlatformAnswers)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(NotificationFixture("Registration"), (Texts{"null null None"}));
    const uint8_t token[] = {1, 2, 254};
    StoreRemoteNotificationDeviceToken(token);
    StoreRemoteNotificationRegistrationError(nullptr);
    EXPECT_EQ(NotificationFixture("Registration"), (Texts{"1,2,254 unknown error None"}));
    // A new registration forgets both until the platform answers it.
    EXPECT_EQ(NotificationFixture("Register"), (Texts{"null null Badge, Alert"}));
    StoreRemoteNotificationDeviceToken(token);
    EXPECT_EQ(NotificationFixture("Registration"), (Texts{"1,2,254 null Badge, Alert"}));
    EXPECT_EQ(NotificationFixture("Unregister"), (Texts{"null null None"}));
}

TEST(NotificationBindings, NotificationsFinalizedOffTheMainThreadAreReleasedOnIt)
{
    StartCoreBindingRuntime();
    ReceiveRemote(HelloPayload());
    RunQueuedMainThreadCalls();
    EXPECT_EQ(NotificationFixture("Finalized"), (Texts{"collected"}));
    // Two local notifications' holders and one remote record wait for the main thread.
    EXPECT_EQ(GetQueuedMainThreadCallCount(), 3u);
    RunQueuedMainThreadCalls();
    EXPECT_EQ(GetQueuedMainThreadCallCount(), 0u);
}
