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
// The pose records (HumanPose and its goals and hands) hold their defaults: identity
// transforms, every weight and degree of freedom 0.

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "Runtime/Animation/BlobTypes.h"
#include "Runtime/Animation/ChainedAllocator.h"

struct StreamedClip
{
    uint32_t dataSize = 0;
    OffsetPtr<uint32_t> data;
    uint32_t curveCount = 0;
};

struct DenseClip
{
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    uint32_t m_SampleArraySize = 0;
    OffsetPtr<float> m_SampleArray;
};

struct ConstantClip
{
    uint32_t dataSize = 0;
    OffsetPtr<float> data;
};

struct ValueConstant
{
    uint32_t m_ID = 0;
    uint32_t m_TypeID = 0;
    uint32_t m_Type = 10;
    uint32_t m_Index = 0;
};

struct ValueArrayConstant
{
    uint32_t m_ValueCount = 0;
    OffsetPtr<ValueConstant> m_ValueArray;
};

struct ValueDelta
{
    float m_Start = 0.0f;
    float m_Stop = 0.0f;
};

// A new clip is all zero.
struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;

    uint32_t GetCurveCount() const
    {
        return m_StreamedClip.curveCount + m_DenseClip.m_CurveCount + m_ConstantClip.dataSize;
    }
};

struct HumanGoal
{
    math::xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;
};

struct HandPose
{
    static constexpr int32_t kDoFCount = 20;
    math::xform m_GrabX;
    staticvector<float, kDoFCount> m_DoFArray;
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;
};

struct HumanPose
{
    static constexpr int32_t kGoalCount = 4;
    static constexpr int32_t kDoFCount = 52;
    math::xform m_RootX;
    math::float4 m_LookAtPosition;
    math::float4 m_LookAtWeight;
    staticvector<HumanGoal, kGoalCount> m_GoalArray;
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    staticvector<float, kDoFCount> m_DoFArray;
};

// Allocates count value constants from allocator, each {0, 0, 10, 0}; null for 0 or when the
// allocator has no room.
ValueConstant* CreateValueConstantArray(zarvik::memory::Allocator& allocator, uint32_t count,
                                        size_t alignment);

// The compiled clip: its pose deltas, root-motion transforms, the curves (m_Clip), its time
// span, the 134 value slots mapped to curve indices (-1: not animated) and its loop and mirror
// settings. Built only from stored data.
struct ClipMuscleConstant
{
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
