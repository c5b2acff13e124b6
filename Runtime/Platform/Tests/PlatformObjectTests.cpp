/*
 * Exercises the reference-counted handle that carries either an error or a notification. One
 * handle type serves both kinds, so an accessor of the other kind answers 0 or an empty string
 * instead of failing, and a null handle gets the same answers. A new object starts with one
 * reference, which its creator must release.
 */
#include <gtest/gtest.h>

#include "Runtime/Platform/PlatformObject.h"

TEST(PlatformObject, AnErrorAnswersItsCodeAndTextsAndLivesUntilItsLastRelease)
{
    PlatformObject* error =
        NewPlatformError(-1009, "The Internet connection appears to be offline.", "Offline");
    // Retain hands back the same pointer and adds the second reference, so two releases are needed
    // below.
    EXPECT_EQ(VexelNSObject_RetainObject(error), error);
    EXPECT_EQ(VexelNSError_Code(error), -1009);
    EXPECT_STREQ(VexelNSError_Description(error), "The Internet connection appears to be offline.");
    EXPECT_STREQ(VexelNSError_Reason(error), "Offline");
    EXPECT_STREQ(VexelNSNotification_Name(error), "");
    // Two references: the object stays readable after the first release (the sanitizers
    // catch a use after the last).
    VexelNSObject_ReleaseObject(error);
    EXPECT_EQ(VexelNSError_Code(error), -1009);
    VexelNSObject_ReleaseObject(error);
}

TEST(PlatformObject, ANotificationAnswersOnlyItsName)
{
    PlatformObject* notification = NewPlatformNotification("kVexelOnOpenURL");
    EXPECT_STREQ(VexelNSNotification_Name(notification), "kVexelOnOpenURL");
    EXPECT_EQ(VexelNSError_Code(notification), 0);
    EXPECT_STREQ(VexelNSError_Description(notification), "");
    EXPECT_STREQ(VexelNSError_Reason(notification), "");
    VexelNSObject_ReleaseObject(notification);
}

TEST(PlatformObject, ANullHandleIsAnsweredWithNothing)
{
    EXPECT_EQ(VexelNSObject_RetainObject(nullptr), nullptr);
    // Releasing null does nothing, so callers need no check of their own.
    VexelNSObject_ReleaseObject(nullptr);
    EXPECT_EQ(VexelNSError_Code(nullptr), 0);
    EXPECT_STREQ(VexelNSError_Description(nullptr), "");
    EXPECT_STREQ(VexelNSError_Reason(nullptr), "");
    EXPECT_STREQ(VexelNSNotification_Name(nullptr), "");
}
