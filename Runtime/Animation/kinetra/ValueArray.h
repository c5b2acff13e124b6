#pragma once

// Creation of value constants, value arrays and masks, and the per-frame operations on
// them: copies (plain, masked, through an index map), weighted blends, layering one array
// over another, making values relative and adding weighted differences, the mask algebra
// and the lookup of a value by ID. The operations use the arrays' own counts and never
// allocate; they report nothing: a missing value is skipped.
//
// A value's type code decides its storage: 1 float, 3 int, 4 bool, 6 position,
// 7 quaternion, 8 scale, 9 trigger (bool storage); other codes (10: none) have none. Masks
// made here hold no bool entries: bools are never masked, blended or layered.

#include <cstdint>

#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animation/kinetra/AnimatorRecords.h"

enum ValueType : uint32_t
{
    ValueTypeFloat = 1,
    ValueTypeInt = 3,
    ValueTypeBool = 4,
    ValueTypePosition = 6,
    ValueTypeQuaternion = 7,
    ValueTypeScale = 8,
    ValueTypeTrigger = 9,
    ValueTypeNone = 10,
};

// count entries of one type, m_Index their position; null when the allocator fails.
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count,
                                             zarvik::memory::Allocator& allocator);
// The same into an existing record; false (the record emptied) when the allocator fails.
bool InitValueArrayConstant(ValueArrayConstant& constant, uint32_t type, uint32_t count,
                            zarvik::memory::Allocator& allocator);
// Entry i of type types[i], m_Index the number of earlier entries of the same storage (bool
// and trigger share one); entries without storage keep index 0.
ValueArrayConstant* CreateValueArrayConstantFromTypes(const uint32_t* types, uint32_t count,
                                                      zarvik::memory::Allocator& allocator);
ValueArrayConstant* CloneValueArrayConstant(const ValueArrayConstant& source,
                                            zarvik::memory::Allocator& allocator);
void DestroyValueArrayConstant(ValueArrayConstant* constant, zarvik::memory::Allocator& allocator);

// Values false, 0, 0.0, position (0, 0, 0, 0), quaternion (0, 0, 0, 1), scale (1, 1, 1, 1).
ValueArray* CreateValueArray(const ValueArrayConstant& constant, zarvik::memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, zarvik::memory::Allocator& allocator);
// One false flag per int, float, position, quaternion and scale value.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant,
                                     zarvik::memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, zarvik::memory::Allocator& allocator);

// The first entry with the ID, -1 when none has it or constant is null.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id);

// Every type, over the smaller count of each.
void ValueArrayCopy(const ValueArray& source, ValueArray& destination);
// Ints, floats, positions, quaternions and scales where the mask is set, over the
// destination's counts.
void ValueArrayCopyMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);
// Destination entry i takes source entry map[i] (map: one per destination entry, -1 none)
// where both entries have the same type.
void ValueArrayGather(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                      const ValueArrayConstant& destinationConstant, ValueArray& destination,
                      const int32_t* map);
// Source entry i goes to destination entry map[i] (map: one per source entry).
void ValueArrayScatter(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                       const ValueArrayConstant& destinationConstant, ValueArray& destination,
                       const int32_t* map);

// out = the weighted blend of count inputs where the mask is set; with defaults, weights
// summing below 1 are filled up from them.
void ValueArrayBlend(const ValueArray* defaults, ValueArray& out, const ValueArray* const* inputs,
                     const float* weights, uint32_t count, const ValueArrayMask& mask);
// The layer onto out where layerMask is set (over the defaults where untouched is set,
// which is then cleared), overriding or additive.
void ValueArrayLayerBlend(const ValueArray& defaults, const ValueArray& layer,
                          const ValueArrayMask& layerMask, float weight, bool additive, ValueArray& out,
                          ValueArrayMask& untouched);
// values relative to reference where the mask is set.
void ValueArraySubtract(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask);
// out += weight x (a - b) in each type's sense, where the mask is set.
void ValueArrayAddWeightedDelta(const ValueArray& a, const ValueArray& b, ValueArray& out, float weight,
                                const ValueArrayMask& mask);

void SetValueArrayMask(ValueArrayMask& mask, bool value);
void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void OrValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void InvertValueArrayMask(ValueArrayMask& mask);
