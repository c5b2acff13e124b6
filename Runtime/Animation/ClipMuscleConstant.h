#pragma once

// The compiled clip the animator samples, as blob records (Runtime/Animation/BlobTypes.h):
// every animated value is one curve of a single index space, streamed curves first
// (0 .. S-1), then dense ones (S .. S+D-1), then constant ones.
//
//   StreamedClip  data: UInt32 words read as little-endian frames of (time, key count n,
//                 n keys of curve index and cubic coefficients a, b, c, d), 8 + 20 n bytes
//                 each; curveCount S
//   DenseClip     m_FrameCount rows of m_CurveCount floats, from m_BeginTime at m_SampleRate
//   ConstantClip  one float per curve
//   ValueArrayConstant  the values the clip writes; a new ValueConstant is {0, 0, 10, 0}
//
// The pose records (HumanPose and its goals and hands, kinetra/AnimatorRecords.h) hold their
// defaults: identity transforms, every weight and degree of freedom 0.
//
// Stored through the blob visitors (BlobSerialize.h); ClipMuscleConstant is version 2.
// Fixed arrays are written with their full capacity as the count and read keeping at most
// the capacity (the rest skipped).

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "Runtime/Animation/BlobSerialize.h"
#include "Runtime/Animation/BlobTypes.h"
#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/kinetra/AnimatorRecords.h"

struct StreamedClip
{
    DECLARE_SERIALIZE(StreamedClip)
    uint32_t dataSize = 0;
    OffsetPtr<uint32_t> data;
    uint32_t curveCount = 0;
};

struct DenseClip
{
    DECLARE_SERIALIZE(DenseClip)
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    uint32_t m_SampleArraySize = 0;
    OffsetPtr<float> m_SampleArray;
};

struct ConstantClip
{
    DECLARE_SERIALIZE(ConstantClip)
    uint32_t dataSize = 0;
    OffsetPtr<float> data;
};

struct ValueConstant
{
    DECLARE_SERIALIZE(ValueConstant)
    uint32_t m_ID = 0;
    uint32_t m_TypeID = 0;
    uint32_t m_Type = 10;
    uint32_t m_Index = 0;
};

struct ValueArrayConstant
{
    DECLARE_SERIALIZE(ValueArrayConstant)
    uint32_t m_ValueCount = 0;
    OffsetPtr<ValueConstant> m_ValueArray;
};

struct ValueDelta
{
    DECLARE_SERIALIZE(ValueDelta)
    float m_Start = 0.0f;
    float m_Stop = 0.0f;
};

// A new clip is all zero.
struct Clip
{
    DECLARE_SERIALIZE(Clip)
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;

    uint32_t GetCurveCount() const
    {
        return m_StreamedClip.curveCount + m_DenseClip.m_CurveCount + m_ConstantClip.dataSize;
    }
};

template <class TransferFunction> void StreamedClip::Transfer(TransferFunction& transfer)
{
    TransferManualArray(transfer, dataSize, data, "data");
    TRANSFER(curveCount);
}

// True when the rows the dense part claims are all in its samples (always for no curves).
bool DenseClipIsValid(const DenseClip& clip);

// Checks a dense part just read: one whose frame count is not positive or whose samples are
// fewer than frames x curves is logged as an error and loses its rows (its curves stay in the
// index space and sample as 0). False when the part was refused.
bool AcceptLoadedDenseClip(DenseClip& clip);

template <class TransferFunction> void DenseClip::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_FrameCount);
    TRANSFER(m_CurveCount);
    TRANSFER(m_SampleRate);
    TRANSFER(m_BeginTime);
    TransferManualArray(transfer, m_SampleArraySize, m_SampleArray, "m_SampleArray");
    if constexpr (TransferFunction::IsReading())
        AcceptLoadedDenseClip(*this);
}

template <class TransferFunction> void ConstantClip::Transfer(TransferFunction& transfer)
{
    TransferManualArray(transfer, dataSize, data, "data");
}

template <class TransferFunction> void ValueConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_ID);
    TRANSFER(m_TypeID);
    TRANSFER(m_Type);
    TRANSFER(m_Index);
}

template <class TransferFunction> void ValueArrayConstant::Transfer(TransferFunction& transfer)
{
    TransferManualArray(transfer, m_ValueCount, m_ValueArray, "m_ValueArray");
}

template <class TransferFunction> void ValueDelta::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Start);
    TRANSFER(m_Stop);
}

template <class TransferFunction> void Clip::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_StreamedClip);
    TRANSFER(m_DenseClip);
    TRANSFER(m_ConstantClip);
    TRANSFER(m_Binding);
}

// Allocates count value constants from allocator, each {0, 0, 10, 0}; null for 0 or when the
// allocator has no room.
ValueConstant* CreateValueConstantArray(zarvik::memory::Allocator& allocator, uint32_t count,
                                        size_t alignment);

// The compiled clip: its pose deltas, root-motion transforms, the curves (m_Clip), its time
// span, the 134 value slots mapped to curve indices (-1: not animated) and its loop and mirror
// settings. Built only from stored data.
struct ClipMuscleConstant
{
    DECLARE_SERIALIZE(ClipMuscleConstant)
    static constexpr int32_t kIndexCount = 134;

    ClipMuscleConstant() { std::fill(std::begin(m_IndexArray.data), std::end(m_IndexArray.data), -1); }

    HumanPose m_DeltaPose;
    math::xform m_StartX;
    math::xform m_LeftFootStartX;
    math::xform m_RightFootStartX;
    math::xform m_MotionStartX;
    math::xform m_MotionStopX;
    math::float4 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    staticvector<int32_t, kIndexCount> m_IndexArray;
    uint32_t m_ValueArrayDeltaCount = 0;
    OffsetPtr<ValueDelta> m_ValueArrayDelta;
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;
};

template <class TransferFunction> void ClipMuscleConstant::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TRANSFER(m_DeltaPose);
    TRANSFER(m_StartX);
    TRANSFER(m_LeftFootStartX);
    TRANSFER(m_RightFootStartX);
    TRANSFER(m_MotionStartX);
    TRANSFER(m_MotionStopX);
    TRANSFER(m_AverageSpeed);
    TRANSFER(m_Clip);
    TRANSFER(m_StartTime);
    TRANSFER(m_StopTime);
    TRANSFER(m_OrientationOffsetY);
    TRANSFER(m_Level);
    TRANSFER(m_CycleOffset);
    TRANSFER(m_AverageAngularSpeed);
    TRANSFER(m_IndexArray);
    if constexpr (TransferFunction::IsReading())
    {
        // A slot naming a curve the clip does not have is not animated.
        const uint32_t curves = m_Clip.IsNull() ? 0u : m_Clip->GetCurveCount();
        for (int32_t& index : m_IndexArray.data)
            if (index < -1 || (index >= 0 && uint32_t(index) >= curves))
                index = -1;
    }
    TransferManualArray(transfer, m_ValueArrayDeltaCount, m_ValueArrayDelta, "m_ValueArrayDelta");
    TRANSFER(m_Mirror);
    TRANSFER(m_LoopTime);
    TRANSFER(m_LoopBlend);
    TRANSFER(m_LoopBlendOrientation);
    TRANSFER(m_LoopBlendPositionY);
    TRANSFER(m_LoopBlendPositionXZ);
    TRANSFER(m_KeepOriginalOrientation);
    TRANSFER(m_KeepOriginalPositionY);
    TRANSFER(m_KeepOriginalPositionXZ);
    TRANSFER(m_HeightFromFeet);
    transfer.Align();
}
