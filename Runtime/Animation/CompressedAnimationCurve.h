#pragma once

// The compressed form of a rotation curve, which a clip saved with compression stores in
// place of its QuaternionCurve records:
//
//   m_Path          the transform path
//   m_Times         one integer item per key: the step from the previous key's time in
//                   hundredths of a second (key times count from min(0, first time))
//   m_Values        one packed quaternion per key
//   m_Slopes        6-bit floats: the in-slopes of all keys (x, y, z, w each), then their
//                   out-slopes only when some key's differ from its in-slopes
//   m_PreInfinity, m_PostInfinity   the curve's wrap codes
//
// The packing is the bit vectors' (Runtime/Serialize/PackedBitVector.h). Times come back as
// multiples of 0.01 counted from 0: a curve with negative key times comes back shifted.

#include <cstdint>

#include "Runtime/Animation/AnimationCurveRecords.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/PackedBitVector.h"

struct CompressedAnimationCurve
{
    DECLARE_SERIALIZE(CompressedAnimationCurve)

    core::string m_Path;
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    int32_t m_PreInfinity = kCurveWrapClamp;
    int32_t m_PostInfinity = kCurveWrapClamp;

    void CompressQuaternionCurve(const QuaternionCurve& source);
    // Expands into target (keys, wrap codes with the caches reset after each, path). A
    // record whose value count or slope count disagrees with its key count is not expanded:
    // target is left empty with the record's wrap codes and path, and the answer is false.
    bool DecompressQuaternionCurve(QuaternionCurve& target) const;

    // The key-time steps: times in, items out, and back.
    static void PackKeyTimes(PackedIntVector& times, const KeyframeTpl<Quaternionf>* keys, uint32_t count);
    // Writes m_NumItems times (the caller sizes keys) and answers how many.
    static uint32_t UnpackKeyTimes(const PackedIntVector& times, KeyframeTpl<Quaternionf>* keys);
};

template <> struct SerializeTraits<CompressedAnimationCurve>
{
    static const char* GetTypeString() { return CompressedAnimationCurve::GetTypeString(); }
    // An empty path, three empty vectors and the two wrap codes.
    static constexpr size_t kMinimumByteSize = 4 + 12 + 8 + 20 + 8;
    template <class TransferFunction>
    static void Transfer(CompressedAnimationCurve& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

template <class TransferFunction> void CompressedAnimationCurve::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Path);
    TRANSFER(m_Times);
    TRANSFER(m_Values);
    TRANSFER(m_Slopes);
    TRANSFER(m_PreInfinity);
    TRANSFER(m_PostInfinity);
}

// What a clip does with its rotation curves when it is written or read compressed. Writing
// builds one record per curve and logs, once per call, that negative key times are not kept
// (a plain log message carrying the clip's instance ID). Reading sizes curves to the records
// (new curves start empty, clamped) and expands each; records that cannot be expanded are
// reported with one error per call. Both answer false when some record did not come out.
// The records hold strings: vectors, not dynamic arrays (which move elements bytewise).
using QuaternionCurves = core::vector<QuaternionCurve, kMemAnimation>;
using CompressedAnimationCurves = core::vector<CompressedAnimationCurve, kMemAnimation>;

void CompressRotationCurves(const QuaternionCurves& curves, CompressedAnimationCurves& records,
                            const char* clipName, int32_t clipInstanceID);
bool DecompressRotationCurves(const CompressedAnimationCurves& records, QuaternionCurves& curves,
                              const char* clipName, int32_t clipInstanceID);
