#pragma once

#include <cstdint>

// The status word every fallible navigation operation answers: a failure bit, a success
// bit, an in-progress bit and detail bits in the low 24. Operations never log.
using NavStatus = uint32_t;

constexpr NavStatus kNavFailure = 0x80000000u;
constexpr NavStatus kNavSuccess = 0x40000000u;
constexpr NavStatus kNavInProgress = 0x20000000u;

constexpr NavStatus kNavWrongMagic = 0x1u;
constexpr NavStatus kNavWrongVersion = 0x2u;
constexpr NavStatus kNavOutOfMemory = 0x4u;
constexpr NavStatus kNavInvalidParam = 0x8u;
constexpr NavStatus kNavBufferTooSmall = 0x10u;
constexpr NavStatus kNavOutOfNodes = 0x20u;
constexpr NavStatus kNavPartialResult = 0x40u;

inline bool NavStatusFailed(NavStatus status)
{
    return (status & kNavFailure) != 0;
}

inline bool NavStatusSucceeded(NavStatus status)
{
    return (status & kNavSuccess) != 0;
}
