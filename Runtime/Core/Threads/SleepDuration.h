#pragma once

#include <cstdint>

// A sleep request as the OS takes it: whole seconds and 0..999,999,999 nanoseconds.
struct SleepDuration
{
    int64_t seconds;
    int64_t nanoseconds;
};

// How Thread::Sleep splits a time in seconds. The whole seconds are the value in single
// precision, rounded down (negative values too); the rest is kept to whole microseconds.
// Where single precision rounded the seconds up, the duration borrows from them so the
// nanoseconds stay in range. NaN gives zero; huge values are capped at 2^62 seconds.
SleepDuration SplitSleepSeconds(double seconds);
