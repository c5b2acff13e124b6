#pragma once

// The storage kinds of a value array, shared by the value array operations: which kind a
// type code uses, and the masked kinds of a mask as member pairs.

#include <cstdint>
#include <utility>

#include "Runtime/Animation/kinetra/AnimatorRecords.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

namespace value_array_detail
{
enum class Storage
{
    Bool,
    Int,
    Float,
    Position,
    Quaternion,
    Scale,
    None,
};

constexpr Storage StorageOf(uint32_t type)
{
    switch (type)
    {
    case ValueTypeFloat:
        return Storage::Float;
    case ValueTypeInt:
        return Storage::Int;
    case ValueTypeBool:
    case ValueTypeTrigger:
        return Storage::Bool;
    case ValueTypePosition:
        return Storage::Position;
    case ValueTypeQuaternion:
        return Storage::Quaternion;
    case ValueTypeScale:
        return Storage::Scale;
    default:
        return Storage::None;
    }
}

using MaskKind = std::pair<uint32_t ValueArrayMask::*, OffsetPtr<bool> ValueArrayMask::*>;
// Masks never hold bool entries.
inline constexpr MaskKind kMaskedKinds[] = {
    {&ValueArrayMask::m_IntCount, &ValueArrayMask::m_IntValues},
    {&ValueArrayMask::m_FloatCount, &ValueArrayMask::m_FloatValues},
    {&ValueArrayMask::m_PositionCount, &ValueArrayMask::m_PositionValues},
    {&ValueArrayMask::m_QuaternionCount, &ValueArrayMask::m_QuaternionValues},
    {&ValueArrayMask::m_ScaleCount, &ValueArrayMask::m_ScaleValues},
};
} // namespace value_array_detail
