#include "Runtime/Core/Threads/SleepDuration.h"

#include <cmath>

namespace
{
constexpr int64_t kMicrosecondsPerSecond = 1000000;
constexpr int64_t kNanosecondsPerSecond = 1000000000;
// Far beyond any real sleep, and still exactly representable and within time_t.
constexpr double kLongestSleepSeconds = 4611686018427387904.0;
// The largest float below 1: lowering a negative value by it before truncation rounds it down.
constexpr double kAlmostOne = 0.99999994;
} // namespace

SleepDuration SplitSleepSeconds(double seconds)
{
    if (std::isnan(seconds))
        return {0, 0};
    double wholeSeconds = static_cast<float>(seconds);
    if (wholeSeconds < 0.0)
        wholeSeconds -= kAlmostOne;
    wholeSeconds = std::trunc(wholeSeconds);
    if (std::fabs(wholeSeconds) >= kLongestSleepSeconds)
        return {wholeSeconds > 0.0 ? static_cast<int64_t>(kLongestSleepSeconds)
                                   : -static_cast<int64_t>(kLongestSleepSeconds),
                0};

    // Below the cap the rest is at most half a float step of the value (2^38 seconds), so
    // the microseconds fit; they are split before scaling so the nanoseconds do too.
    const int64_t microseconds = static_cast<int64_t>((seconds - wholeSeconds) * 1000000.0);
    int64_t whole = static_cast<int64_t>(wholeSeconds) + microseconds / kMicrosecondsPerSecond;
    int64_t nanoseconds = microseconds % kMicrosecondsPerSecond * 1000;
    if (nanoseconds < 0)
    {
        nanoseconds += kNanosecondsPerSecond;
        --whole;
    }
    return {whole, nanoseconds};
}
