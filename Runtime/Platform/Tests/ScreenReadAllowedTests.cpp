/*
 * Checks a process-wide flag that starts out true.
 */
#include <gtest/gtest.h>

#include "Runtime/Platform/ScreenReadAllowed.h"

TEST(ScreenReadAllowed, IsAllowedAtStartUntilCleared)
{
    EXPECT_TRUE(GetScreenReadAllowed());
    SetScreenReadAllowed(false);
    EXPECT_FALSE(GetScreenReadAllowed());
    // Restores the flag for later tests.
    SetScreenReadAllowed(true);
}
