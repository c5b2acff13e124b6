/*
 * Checks, in a child process, that AbortWithTrap dies by SIGILL.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "Runtime/Platform/AbortWithTrap.h"

TEST(AbortWithTrapDeathTest, StopsTheProcessWithATrapInstruction)
{
    EXPECT_EXIT(AbortWithTrap(), testing::KilledBySignal(SIGILL), "");
}
