// What the platform layer stores between frames for the script API: the motion sample, the
// last location and heading, and the received notifications.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Platform/LocationService.h"
#include "Runtime/Platform/MotionSensors.h"
#include "Runtime/Platform/PlatformObject.h"
#include "Runtime/Platform/ReceivedNotifications.h"
#include "Runtime/Platform/RemoteNotificationRegistration.h"

// Sets the platform layer's process-wide stores and reads them back at once: motion, location and
// heading values, device orientation notifications, the received notification lists and the remote
// registration's answers. These stores outlive a test, so some cases count on finding them
// untouched or as an earlier case left them, and those that fill a list also clear it. Platform
// objects are reference counted: a test gives up its own reference after handing an object over,
// and releases what a Copy call returns. Reading back after the sender lets go of or changes its
// object shows that the stores do not lean on the sender.
TEST(InputStores, MotionLocationAndHeadingKeepWhatWasLastSet)
{
    EXPECT_EQ(GetMotionData().attitude, Quaternionf::identity);
    SetGyroRotationRate(1, 2, 3);
    SetGyroRotationRateUnbiased(4, 5, 6);
    SetGravity(0, -1, 0);
    SetUserAcceleration(0.5f, 0, 0);
    SetAttitude(0, 0, 1, 0);
    const MotionData& motion = GetMotionData();
    EXPECT_EQ(motion.rotationRate, Vector3f(1, 2, 3));
    EXPECT_EQ(motion.rotationRateUnbiased, Vector3f(4, 5, 6));
    EXPECT_EQ(motion.gravity, Vector3f(0, -1, 0));
    EXPECT_EQ(motion.userAcceleration, Vector3f(0.5f, 0, 0));
    EXPECT_EQ(motion.attitude, Quaternionf(0, 0, 1, 0));

    LocationData location;
    location.timestamp = 1.5e9;
    location.latitude = 48.1f;
    location.verticalAccuracy = 3;
    SetLocationData(location);
    EXPECT_EQ(GetLocationData().timestamp, 1.5e9);
    EXPECT_EQ(GetLocationData().latitude, 48.1f);
    EXPECT_EQ(GetLocationData().verticalAccuracy, 3.0f);
    HeadingData heading;
    heading.trueHeading = 90;
    heading.accuracy = 5;
    heading.raw = Vector3f(1, 0, 0);
    SetHeadingData(heading);
    EXPECT_EQ(GetHeadingData().trueHeading, 90.0f);
    EXPECT_EQ(GetHeadingData().accuracy, 5.0f);
    EXPECT_EQ(GetHeadingData().raw, Vector3f(1, 0, 0));
}

// Reading the orientation is itself what turns the notifications on, so the flag has to be checked
// before the first read. The final stop leaves the shared flag off again.
TEST(InputStores, AskingTheDeviceOrientationStartsItsNotifications)
{
    EXPECT_FALSE(AreDeviceOrientationNotificationsOn());
    EXPECT_EQ(GetDeviceOrientation(), 1);
    EXPECT_TRUE(AreDeviceOrientationNotificationsOn());
    StopDeviceOrientationNotifications();
    EXPECT_FALSE(AreDeviceOrientationNotificationsOn());
}

// The lists hold references of their own: the sender's copy and every handed-out copy can be
// released in any order (AddressSanitizer sees a release too many).
TEST(InputStores, ReceivedNotificationsAreKeptInOrderUntilCleared)
{
    PlatformObject* first = NewPlatformNotification("first");
    PlatformObject* second = NewPlatformNotification("second");
    AppendLocalNotification(first);
    // A null notification is dropped without taking a slot, so the count below is 2 and "second"
    // sits at index 1.
    AppendLocalNotification(nullptr);
    AppendLocalNotification(second);
    VexelNSObject_ReleaseObject(first);
    VexelNSObject_ReleaseObject(second);
    ASSERT_EQ(GetLocalNotificationCount(), 2);
    // With two entries the valid indexes are 0 and 1; one past the end and a negative index both
    // give null.
    EXPECT_EQ(CopyLocalNotification(2), nullptr);
    EXPECT_EQ(CopyLocalNotification(-1), nullptr);
    // Taken before the clear and read after it, so the copy has to keep the object alive by its
    // own reference.
    PlatformObject* copy = CopyLocalNotification(1);
    ClearLocalNotifications();
    EXPECT_EQ(GetLocalNotificationCount(), 0);
    EXPECT_STREQ(VexelNSNotification_Name(copy), "second");
    VexelNSObject_ReleaseObject(copy);

    PlatformObject* payload = NewPlatformNotification("payload");
    AppendRemoteNotification(payload);
    VexelNSObject_ReleaseObject(payload);
    EXPECT_EQ(GetRemoteNotificationCount(), 1);
    // The remote list is separate from the local one, so the append above leaves this count at 0.
    EXPECT_EQ(GetLocalNotificationCount(), 0);
    ClearRemoteNotifications();
    EXPECT_EQ(GetRemoteNotificationCount(), 0);
}

TEST(InputStores, TheRemoteRegistrationKeepsACopyOfTheLastTokenAndTheErrorText)
{
    EXPECT_FALSE(HasRemoteNotificationDeviceToken());
    EXPECT_TRUE(GetRemoteNotificationDeviceToken().empty());
    const uint8_t first[] = {1, 2, 3};
    StoreRemoteNotificationDeviceToken(first);
    uint8_t second[] = {9, 8};
    // The second token is shorter than the first, so a store that only overwrote the leading bytes
    // would still end in the old 3.
    StoreRemoteNotificationDeviceToken(second);
    // Changing the caller's buffer after the call must not reach the store, which still reads 9,
    // 8.
    second[0] = 0;
    ASSERT_TRUE(HasRemoteNotificationDeviceToken());
    const std::span<const uint8_t> token = GetRemoteNotificationDeviceToken();
    EXPECT_EQ(std::vector<uint8_t>(token.begin(), token.end()), (std::vector<uint8_t>{9, 8}));

    EXPECT_EQ(GetRemoteNotificationRegistrationError(), "");
    PlatformObject* offline = NewPlatformError(3010, "no network", "offline");
    PlatformObject* silent = NewPlatformError(1, "", "no reason");
    // The stored text is the error's description, or "unknown error" when that is empty or the
    // error is null; the reason "no reason" is not used instead. The offline error comes twice to
    // show that a real description replaces the fallback again.
    const struct
    {
        PlatformObject* error;
        const char* stored;
    } cases[] = {{offline, "no network"},
                 {silent, "unknown error"},
                 {offline, "no network"},
                 {nullptr, "unknown error"}};
    for (const auto& c : cases)
    {
        StoreRemoteNotificationRegistrationError(c.error);
        EXPECT_EQ(GetRemoteNotificationRegistrationError(), c.stored);
    }
    VexelNSObject_ReleaseObject(offline);
    VexelNSObject_ReleaseObject(silent);
    // An error leaves the token.
    EXPECT_TRUE(HasRemoteNotificationDeviceToken());
}

TEST(InputStores, TheListsKeepCopiesThatTheSenderCanStillChange)
{
    PlatformObject* payload = NewPlatformDictionary();
    PlatformObject* id = NewPlatformString("first");
    SetPlatformValue(payload, "id", id);
    VexelNSObject_ReleaseObject(id);
    AppendRemoteNotification(payload);
    // The sender swaps the value after the append. A list that held only a reference to the
    // payload would now answer "changed".
    id = NewPlatformString("changed");
    SetPlatformValue(payload, "id", id);
    VexelNSObject_ReleaseObject(id);

    PlatformObject* entry = CopyRemoteNotification(0);
    EXPECT_NE(entry, payload);
    EXPECT_STREQ(GetPlatformText(FindPlatformValue(entry, "id")), "first");
    VexelNSObject_ReleaseObject(entry);
    VexelNSObject_ReleaseObject(payload);
    ClearRemoteNotifications();
}

TEST(InputStores, ARegistrationForgetsTheAnswersUntilThePlatformGivesNewOnes)
{
    const uint8_t token[] = {4, 5};
    // Both answers are filled first, so that registering has something to forget.
    StoreRemoteNotificationDeviceToken(token);
    StoreRemoteNotificationRegistrationError(nullptr);
    RegisterForRemoteNotifications(1 | 4);
    EXPECT_FALSE(HasRemoteNotificationDeviceToken());
    EXPECT_EQ(GetRemoteNotificationRegistrationError(), "");
    EXPECT_EQ(GetEnabledRemoteNotificationTypes(), 5);
    // Stored again because registering cleared it; otherwise the check after unregistering would
    // pass without proving anything.
    StoreRemoteNotificationDeviceToken(token);
    UnregisterForRemoteNotifications();
    EXPECT_FALSE(HasRemoteNotificationDeviceToken());
    EXPECT_EQ(GetEnabledRemoteNotificationTypes(), 0);
}
