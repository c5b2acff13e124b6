#pragma once

// The 134 float-curve slots of a muscle clip and what each drives: the clip's motion
// transform (0-6), the body root (7-13), the four IK goals (14-41, seven per goal), the 52
// body muscles (42-93) and the 20 finger values of each hand (94-113 left, 114-133 right).
// Transforms take seven slots in the order T.x, T.y, T.z, Q.x, Q.y, Q.z, Q.w. A clip's
// m_IndexArray names the curve behind each slot, -1 when there is none; a missing slot reads
// 0, or 1 for a quaternion's w.
//
// The slot names ("MotionT.x", "LeftFootQ.w", "Spine Front-Back",
// "LeftHand.Thumb.1 Stretched") and their CRC-32 hashes are process-wide tables built once
// at start-up, before any animator evaluates, and only read afterwards.

#include <cstdint>

#include "Runtime/Animation/ClipMuscleConstant.h"

namespace muscleslot
{
constexpr int32_t kMotion = 0;
constexpr int32_t kRoot = 7;
constexpr int32_t kFirstGoal = 14;
constexpr int32_t kFirstMuscle = 42;
constexpr int32_t kFirstLeftFinger = 94;
constexpr int32_t kFirstRightFinger = 114;
constexpr int32_t kCount = 134;
// Slots per transform.
constexpr int32_t kXformSlots = 7;
// Name buffers hold at most this many characters and a terminator.
constexpr int32_t kNameCapacity = 128;

constexpr int32_t Goal(int32_t goal)
{
    return kFirstGoal + kXformSlots * goal;
}
// Whether the slot is a quaternion's w, whose missing curve reads 1.
constexpr bool IsQuaternionW(int32_t slot)
{
    return slot < kFirstMuscle && slot % kXformSlots == kXformSlots - 1;
}
} // namespace muscleslot

struct MuscleCurveHash
{
    int32_t slot;
    uint32_t hash;
};

// Fills the name table and the hash table (sorted by hash); building again gives the same.
void BuildMuscleCurveTables();
// The name of a slot in [0, 134); "" before the tables are built.
const char* GetMuscleCurveName(int32_t slot);
// The 134 (slot, hash) pairs in ascending hash order.
const MuscleCurveHash* GetMuscleCurveHashes();
// The slot whose name hashes to hash, -1 for none.
int32_t FindMuscleCurveSlot(uint32_t hash);

// At least one motion slot (0-6) has a curve.
bool ClipHasMotionCurves(const ClipMuscleConstant& clip);
// The curves of the clip's m_Clip (0 without one).
uint32_t GetClipCurveCount(const ClipMuscleConstant& clip);
