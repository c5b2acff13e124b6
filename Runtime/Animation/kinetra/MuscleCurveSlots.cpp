/*
 * Builds a table of muscle curve names and a table of their CRC-32 hashes, and finds slots by
 * hash. The build writes every name first, then hashes the finished strings and sorts the pairs,
 * which lets the lookup use a binary search. Both tables are globals without a lock, so the build
 * must finish before other threads read them. The two clip queries at the end use neither table.
 */
#include "Runtime/Animation/kinetra/MuscleCurveSlots.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/kinetra/HumanTraits.h"
#include "Runtime/Serialize/CRC32.h"

namespace
{
char g_Names[muscleslot::kCount][muscleslot::kNameCapacity] = {};
// In hash order after the build, so a position here is not a slot; each pair carries its own slot
// number.
MuscleCurveHash g_Hashes[muscleslot::kCount] = {};

const char* const kComponentSuffixes[muscleslot::kXformSlots] = {".x", ".y", ".z", ".x", ".y", ".z", ".w"};
const human::Bone kGoalBones[human::kGoalCount] = {human::kLeftFoot, human::kRightFoot, human::kLeftHand,
                                                   human::kRightHand};

// Appends text to the buffer, never past its end and always terminated.
void Append(char* buffer, const char* text)
{
    // One byte is held back for the terminator: with 120 characters already in the 128-byte buffer
    // the room is 7, and longer text is cut there silently.
    const size_t used = std::strlen(buffer);
    const size_t room = muscleslot::kNameCapacity - 1 - used;
    const size_t length = std::min(room, std::strlen(text));
    std::memcpy(buffer + used, text, length);
    buffer[used + length] = '\0';
}

// Empties the buffer first, so a second build replaces the name instead of appending to it.
void WriteName(int32_t slot, const char* a, const char* b = "", const char* c = "", const char* d = "")
{
    char* buffer = g_Names[slot];
    buffer[0] = '\0';
    Append(buffer, a);
    Append(buffer, b);
    Append(buffer, c);
    Append(buffer, d);
}

// The seven names of a transform's slots: base + "T" + ".x" ... base + "Q" + ".w".
void WriteXformNames(int32_t first, const char* base)
{
    for (int32_t i = 0; i < muscleslot::kXformSlots; ++i)
        WriteName(first + i, base, i < 3 ? "T" : "Q", kComponentSuffixes[i]);
}

void WriteFingerNames(int32_t first, const char* hand)
{
    for (int32_t finger = 0; finger < human::kFingerCount; ++finger)
        for (int32_t dof = 0; dof < human::kFingerDoFCount; ++dof)
            WriteName(first + finger * human::kFingerDoFCount + dof, hand, FingerName(finger), ".",
                      FingerDoFName(dof));
}
} // namespace

void BuildMuscleCurveTables()
{
    WriteXformNames(muscleslot::kMotion, "Motion");
    WriteXformNames(muscleslot::kRoot, "Root");
    // Goal 1 starts at slot 14 + 7 * 1 = 21, which receives the right foot's name followed by
    // "T.x".
    for (int32_t goal = 0; goal < human::kGoalCount; ++goal)
        WriteXformNames(muscleslot::Goal(goal), HumanBoneName(kGoalBones[goal]));
    for (int32_t muscle = 0; muscle < human::kMuscleCount; ++muscle)
        WriteName(muscleslot::kFirstMuscle + muscle, MuscleName(muscle));
    WriteFingerNames(muscleslot::kFirstLeftFinger, "LeftHand.");
    WriteFingerNames(muscleslot::kFirstRightFinger, "RightHand.");

    // The hash covers the characters without the terminator. Renaming a slot therefore changes its
    // hash, and hashes computed from the old name stop matching.
    for (int32_t slot = 0; slot < muscleslot::kCount; ++slot)
    {
        const char* name = g_Names[slot];
        g_Hashes[slot] = {slot, FinishCRC32(ComputeCRC32(kCRC32Start, name, std::strlen(name)))};
    }
    std::sort(std::begin(g_Hashes), std::end(g_Hashes),
              [](const MuscleCurveHash& a, const MuscleCurveHash& b) { return a.hash < b.hash; });
}

const char* GetMuscleCurveName(int32_t slot)
{
    return g_Names[slot];
}

const MuscleCurveHash* GetMuscleCurveHashes()
{
    return g_Hashes;
}

// The search gives the first pair whose hash is not below the wanted one. That may be the end or a
// larger hash, so both are tested before the slot is returned.
int32_t FindMuscleCurveSlot(uint32_t hash)
{
    const MuscleCurveHash* begin = g_Hashes;
    const MuscleCurveHash* end = begin + muscleslot::kCount;
    const MuscleCurveHash* found = std::lower_bound(
        begin, end, hash, [](const MuscleCurveHash& pair, uint32_t value) { return pair.hash < value; });
    return found != end && found->hash == hash ? found->slot : -1;
}

// One curve is enough: a clip that drives only slot 6, the w of the motion rotation, already
// counts.
bool ClipHasMotionCurves(const ClipMuscleConstant& clip)
{
    for (int32_t slot = muscleslot::kMotion; slot < muscleslot::kMotion + muscleslot::kXformSlots; ++slot)
        if (clip.m_IndexArray[slot] != -1)
            return true;
    return false;
}

uint32_t GetClipCurveCount(const ClipMuscleConstant& clip)
{
    return clip.m_Clip.IsNull() ? 0u : clip.m_Clip->GetCurveCount();
}
