#pragma once

// How the keyframe curves are named in type trees and laid out in streams:
//
//   Keyframe             time, value, inSlope, outSlope (4-byte floats)
//   AnimationCurve (v2)  m_Curve ("vector" of "Keyframe"), m_PreInfinity, m_PostInfinity
//
// The vector and quaternion curves keep the same names; their keys' value and slopes are
// "Vector3f" (x, y, z) or "Quaternionf" (x, y, z, w) nodes marked kMetaCompactStyle, so a
// key is 40 or 52 bytes.
//
// Reading sets the wrap modes and drops the curve's caches. With a resource image active
// the keys are a count and an offset in the image, which the curve then refers to.

#include <type_traits>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Serialize/QuaternionTransfer.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/VectorTransfer.h"

// A key's stream bytes are its memory bytes (floats, no padding): key arrays move in one copy.
template <> inline constexpr bool kIsRawCopyElement<KeyframeTpl<float>> = true;
template <> inline constexpr bool kIsRawCopyElement<KeyframeTpl<Vector3f>> = true;
template <> inline constexpr bool kIsRawCopyElement<KeyframeTpl<Quaternionf>> = true;
static_assert(sizeof(KeyframeTpl<float>) == 16 && std::is_trivially_copyable_v<KeyframeTpl<float>>);
static_assert(sizeof(KeyframeTpl<Vector3f>) == 40 && std::is_trivially_copyable_v<KeyframeTpl<Vector3f>>);
static_assert(sizeof(KeyframeTpl<Quaternionf>) == 52 && std::is_trivially_copyable_v<KeyframeTpl<Quaternionf>>);

VEXEL_VALUE_SERIALIZE_TRAITS(Keyframe, "Keyframe", 16)
{
    transfer.Transfer(data.time, "time");
    transfer.Transfer(data.value, "value");
    transfer.Transfer(data.inSlope, "inSlope");
    transfer.Transfer(data.outSlope, "outSlope");
}

namespace animation_curve_transfer
{
template <class T, class TransferFunction>
void TransferVectorKey(KeyframeTpl<T>& data, TransferFunction& transfer)
{
    transfer.Transfer(data.time, "time");
    transfer.Transfer(data.value, "value", kMetaCompactStyle);
    transfer.Transfer(data.inSlope, "inSlope", kMetaCompactStyle);
    transfer.Transfer(data.outSlope, "outSlope", kMetaCompactStyle);
}

template <class T, class TransferFunction>
void TransferCurve(AnimationCurveTpl<T>& data, TransferFunction& transfer)
{
    transfer.SetVersion(2);
    bool fromResourceImage = false;
    if constexpr (requires { transfer.TransferResourceImageArray(data.GetKeys()); })
        fromResourceImage = transfer.TransferResourceImageArray(data.GetKeys());
    if (!fromResourceImage)
        transfer.Transfer(data.GetKeys(), "m_Curve");
    int32_t preInfinity = data.GetPreInfinity();
    int32_t postInfinity = data.GetPostInfinity();
    transfer.Transfer(preInfinity, "m_PreInfinity");
    transfer.Transfer(postInfinity, "m_PostInfinity");
    if constexpr (TransferFunction::IsReading())
    {
        data.SetPreInfinity(preInfinity);
        data.SetPostInfinity(postInfinity);
        data.ResetCaches();
    }
}
} // namespace animation_curve_transfer

VEXEL_VALUE_SERIALIZE_TRAITS(KeyframeTpl<Vector3f>, "Keyframe", 40)
{
    animation_curve_transfer::TransferVectorKey(data, transfer);
}

VEXEL_VALUE_SERIALIZE_TRAITS(KeyframeTpl<Quaternionf>, "Keyframe", 52)
{
    animation_curve_transfer::TransferVectorKey(data, transfer);
}

VEXEL_VALUE_SERIALIZE_TRAITS(AnimationCurve, "AnimationCurve", 12)
{
    animation_curve_transfer::TransferCurve(data, transfer);
}

VEXEL_VALUE_SERIALIZE_TRAITS(AnimationCurveVector3, "AnimationCurve", 12)
{
    animation_curve_transfer::TransferCurve(data, transfer);
}

VEXEL_VALUE_SERIALIZE_TRAITS(AnimationCurveQuaternion, "AnimationCurve", 12)
{
    animation_curve_transfer::TransferCurve(data, transfer);
}
