/*
 * Checks that the process-wide copy buffer starts empty and keeps exact bytes.
 */
#include <gtest/gtest.h>

#include "Runtime/Platform/SystemCopyBuffer.h"

TEST(SystemCopyBuffer, IsEmptyAtStartAndReturnsWhatWasSet)
{
    EXPECT_EQ(GetSystemCopyBuffer(), "");
    const char text[] = "copied \xC3\xA9\0tail";
    // The explicit length carries the text past its embedded null.
    SetSystemCopyBuffer(core::string_view(text, sizeof(text) - 1));
    EXPECT_EQ(GetSystemCopyBuffer(), core::string_view(text, sizeof(text) - 1));
    SetSystemCopyBuffer("");
    EXPECT_EQ(GetSystemCopyBuffer(), "");
}
