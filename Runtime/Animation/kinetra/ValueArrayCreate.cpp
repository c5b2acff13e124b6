// Value constants, value arrays and masks: creation and release, lookup by ID, the copies
// and the mask algebra.

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Animation/kinetra/RecordAllocation.h"
#include "Runtime/Animation/kinetra/ValueArray.h"
#include "Runtime/Animation/kinetra/ValueArrayKinds.h"

using namespace value_array_detail;
using kinetra_records::NewRecord;
using zarvik::memory::Allocator;

namespace
{
// Setting the pointer to null afterwards makes a second call harmless. The allocator must be the
// one the array came from.
template <class T> void FreeArray(OffsetPtr<T>& array, Allocator& allocator)
{
    if (!array.IsNull())
        allocator.Deallocate(array.Get());
    array.Set(nullptr);
}

// count values set to initial; true when there was nothing to allocate or it worked.
template <class T>
bool NewValues(OffsetPtr<T>& array, uint32_t count, const T& initial, size_t alignment, Allocator& allocator)
{
    // An empty kind gets no allocation and its pointer is left as it was, so a null result from
    // the allocator further down can only mean failure.
    if (count == 0)
        return true;
    T* values = static_cast<T*>(allocator.Allocate(sizeof(T) * count, alignment));
    if (values == nullptr)
        return false;
    // The array is filled before it is attached, so the owner never refers to uninitialised
    // values.
    std::fill(values, values + count, initial);
    array.Set(values);
    return true;
}

// One counter per storage kind, with a slot for None as well. Entries without storage can then be
// counted like others and simply ignored later. The array size relies on None having the highest
// enumerator value.
struct StorageCounts
{
    uint32_t count[int(Storage::None) + 1] = {};
    uint32_t Of(Storage storage) const { return count[int(storage)]; }
};

// Counts how many entries of the constant fall into each storage kind: two floats and a position
// give Float 2 and Position 1. These counts become the array lengths.
StorageCounts CountStorage(const ValueArrayConstant& constant)
{
    StorageCounts counts;
    for (uint32_t i = 0; i < constant.m_ValueCount; ++i)
        ++counts.count[int(StorageOf(constant.m_ValueArray[i].m_Type))];
    return counts;
}

// A template because ValueArray and ValueArrayMask name their counts alike. Giving both the same
// counts lets one index address a value and its flag. The None counter is not passed on.
template <class Array> void SetCounts(Array& array, const StorageCounts& counts)
{
    array.m_BoolCount = counts.Of(Storage::Bool);
    array.m_IntCount = counts.Of(Storage::Int);
    array.m_FloatCount = counts.Of(Storage::Float);
    array.m_PositionCount = counts.Of(Storage::Position);
    array.m_QuaternionCount = counts.Of(Storage::Quaternion);
    array.m_ScaleCount = counts.Of(Storage::Scale);
}

// Also works on a partly built array, since FreeArray skips null pointers; the creation functions
// rely on this when they back out.
template <class Array> void FreeArrays(Array& array, Allocator& allocator)
{
    FreeArray(array.m_BoolValues, allocator);
    FreeArray(array.m_IntValues, allocator);
    FreeArray(array.m_FloatValues, allocator);
    FreeArray(array.m_PositionValues, allocator);
    FreeArray(array.m_QuaternionValues, allocator);
    FreeArray(array.m_ScaleValues, allocator);
}

// Copies the common leading part: with 5 source and 3 destination elements it copies 3, and in the
// opposite case the last 2 of the destination keep their values. memmove permits source and
// destination to be the same array.
template <class T>
void CopyValues(const OffsetPtr<T>& source, uint32_t sourceCount, OffsetPtr<T>& destination,
                uint32_t destinationCount)
{
    const uint32_t count = std::min(sourceCount, destinationCount);
    // Empty arrays may have null pointers, which memmove must not be given even for zero bytes.
    if (count != 0)
        std::memmove(destination.Get(), source.Get(), sizeof(T) * count);
}

// Over the destination's count, and never past the source or the mask: arrays of another
// constant would otherwise be read beyond their end.
template <class T>
void CopyMaskedValues(const OffsetPtr<T>& source, uint32_t sourceCount, OffsetPtr<T>& destination,
                      uint32_t destinationCount, const OffsetPtr<bool>& mask, uint32_t maskCount)
{
    const uint32_t count = std::min({sourceCount, destinationCount, maskCount});
    const T* from = source.Get();
    T* to = destination.Get();
    const bool* selected = mask.Get();
    for (uint32_t i = 0; i < count; ++i)
        if (selected[i])
            to[i] = from[i];
}

// The value of one entry, between arrays of the same constant type.
void CopyEntry(const ValueArray& source, uint32_t sourceIndex, ValueArray& destination,
               uint32_t destinationIndex, uint32_t type)
{
    // Both indices are positions in the typed array for this storage, as held in m_Index, not
    // positions in the constant. They are not checked against the counts.
    switch (StorageOf(type))
    {
    case Storage::Bool:
        destination.m_BoolValues[destinationIndex] = source.m_BoolValues[sourceIndex];
        break;
    case Storage::Int:
        destination.m_IntValues[destinationIndex] = source.m_IntValues[sourceIndex];
        break;
    case Storage::Float:
        destination.m_FloatValues[destinationIndex] = source.m_FloatValues[sourceIndex];
        break;
    case Storage::Position:
        destination.m_PositionValues[destinationIndex] = source.m_PositionValues[sourceIndex];
        break;
    case Storage::Quaternion:
        destination.m_QuaternionValues[destinationIndex] = source.m_QuaternionValues[sourceIndex];
        break;
    case Storage::Scale:
        destination.m_ScaleValues[destinationIndex] = source.m_ScaleValues[sourceIndex];
        break;
    case Storage::None:
        break;
    }
}

// A pair whose types differ is skipped silently and the destination keeps its value. The index of
// one storage kind would mean nothing in the array of another.
void CopyMappedEntry(const ValueConstant& from, const ValueArray& source, const ValueConstant& to,
                     ValueArray& destination)
{
    if (from.m_Type == to.m_Type)
        CopyEntry(source, from.m_Index, destination, to.m_Index, to.m_Type);
}
} // namespace

// Fills a constant with count entries of a single type. The old array pointer is overwritten
// without being freed, so the constant must not own one already. IDs are not assigned here.
bool InitValueArrayConstant(ValueArrayConstant& constant, uint32_t type, uint32_t count, Allocator& allocator)
{
    ValueConstant* values = CreateValueConstantArray(allocator, count, alignof(ValueConstant));
    // After a failed allocation the count is 0, so loops over the constant do not touch the null
    // array.
    constant.m_ValueCount = values != nullptr ? count : 0;
    constant.m_ValueArray.Set(values);
    for (uint32_t i = 0; i < constant.m_ValueCount; ++i)
    {
        values[i].m_Type = type;
        // Numbering straight through is right only because the entries share one type and so one
        // storage array. Mixed types need the counting in CreateValueArrayConstantFromTypes.
        values[i].m_Index = i;
    }
    // A null array is a failure only if entries were asked for.
    return count == 0 || values != nullptr;
}

ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, Allocator& allocator)
{
    ValueArrayConstant* constant = kinetra_records::NewRecord<ValueArrayConstant>(allocator);
    if (constant != nullptr && !InitValueArrayConstant(*constant, type, count, allocator))
    {
        // Init fails only when it has no array, so the record is all there is to release.
        allocator.Deallocate(constant);
        return nullptr;
    }
    return constant;
}

// Builds a constant of mixed types. The entries start as ValueTypeNone and then get their real
// type and index; the caller owns the result, or gets null if an allocation failed.
ValueArrayConstant* CreateValueArrayConstantFromTypes(const uint32_t* types, uint32_t count,
                                                      Allocator& allocator)
{
    ValueArrayConstant* constant = CreateValueArrayConstant(ValueTypeNone, count, allocator);
    if (constant == nullptr)
        return nullptr;
    StorageCounts seen;
    for (uint32_t i = 0; i < count; ++i)
    {
        ValueConstant& value = constant->m_ValueArray[i];
        const Storage storage = StorageOf(types[i]);
        value.m_Type = types[i];
        // The index is the number of earlier entries with the same storage: types float, position,
        // float get 0, 0, 1. CountStorage counts by the same rule, so an array created from this
        // constant has room for every index.
        value.m_Index = storage == Storage::None ? 0 : seen.count[int(storage)]++;
    }
    return constant;
}

// The placeholder entries are overwritten whole, so IDs, types and indices all carry over. The
// clone has its own entry array and can outlive the source.
ValueArrayConstant* CloneValueArrayConstant(const ValueArrayConstant& source, Allocator& allocator)
{
    ValueArrayConstant* constant = CreateValueArrayConstant(ValueTypeNone, source.m_ValueCount, allocator);
    if (constant != nullptr)
        CopyValues(source.m_ValueArray, source.m_ValueCount, constant->m_ValueArray, constant->m_ValueCount);
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // The entries go first, because the pointer to them lives in the record released next.
    FreeArray(constant->m_ValueArray, allocator);
    allocator.Deallocate(constant);
}

// Creates one array per storage kind, sized from the constant, and returns null if any allocation
// fails. The caller releases it with DestroyValueArray and the same allocator.
ValueArray* CreateValueArray(const ValueArrayConstant& constant, Allocator& allocator)
{
    ValueArray* values = kinetra_records::NewRecord<ValueArray>(allocator);
    if (values == nullptr)
        return nullptr;
    SetCounts(*values, CountStorage(constant));
    // The chain stops at the first failed allocation. Initial values are neutral: zero positions,
    // the identity rotation (0,0,0,1) and scales of 1. An all-zero quaternion or scale would not
    // be a usable starting transform.
    const bool complete =
        NewValues(values->m_BoolValues, values->m_BoolCount, false, 1, allocator) &&
        NewValues(values->m_IntValues, values->m_IntCount, int32_t(0), 4, allocator) &&
        NewValues(values->m_FloatValues, values->m_FloatCount, 0.0f, 4, allocator) &&
        NewValues(values->m_PositionValues, values->m_PositionCount, math::float4{0, 0, 0, 0}, 16,
                  allocator) &&
        NewValues(values->m_QuaternionValues, values->m_QuaternionCount, math::float4{0, 0, 0, 1}, 16,
                  allocator) &&
        NewValues(values->m_ScaleValues, values->m_ScaleCount, math::float4{1, 1, 1, 1}, 16, allocator);
    if (complete)
        return values;
    // Frees the arrays made before the failure. This relies on a new record starting with null
    // pointers for those not reached.
    DestroyValueArray(values, allocator);
    return nullptr;
}

void DestroyValueArray(ValueArray* values, Allocator& allocator)
{
    if (values == nullptr)
        return;
    FreeArrays(*values, allocator);
    allocator.Deallocate(values);
}

// Creates flags parallel to the values of an array built from the same constant, all false, so
// nothing is selected until a caller sets them.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, Allocator& allocator)
{
    ValueArrayMask* mask = kinetra_records::NewRecord<ValueArrayMask>(allocator);
    if (mask == nullptr)
        return nullptr;
    SetCounts(*mask, CountStorage(constant));
    // Bools are never masked.
    mask->m_BoolCount = 0;
    bool complete = true;
    // Each kind pairs a count member with its flag array member. Testing complete first skips
    // further allocations once one has failed.
    for (const MaskKind& kind : kMaskedKinds)
        complete = complete && NewValues(mask->*kind.second, mask->*kind.first, false, 1, allocator);
    if (complete)
        return mask;
    DestroyValueArrayMask(mask, allocator);
    return nullptr;
}

void DestroyValueArrayMask(ValueArrayMask* mask, Allocator& allocator)
{
    if (mask == nullptr)
        return;
    // Bool flags are never allocated for a mask, so their pointer is null here and gets skipped.
    FreeArrays(*mask, allocator);
    allocator.Deallocate(mask);
}

// A linear search that returns the position in the constant, not the entry's m_Index. The first
// entry wins if an ID occurs twice. A null constant and an unknown ID both give -1, the value that
// ValueArrayGather and ValueArrayScatter skip in their maps.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id)
{
    if (constant == nullptr)
        return -1;
    for (uint32_t i = 0; i < constant->m_ValueCount; ++i)
        if (constant->m_ValueArray[i].m_ID == id)
            return int32_t(i);
    return -1;
}

// Copies into existing storage, bools included, and allocates nothing. Each kind is cut to the
// smaller count. Values are matched by array position only, so arrays of different constants need
// ValueArrayGather or ValueArrayScatter instead.
void ValueArrayCopy(const ValueArray& source, ValueArray& destination)
{
    CopyValues(source.m_BoolValues, source.m_BoolCount, destination.m_BoolValues, destination.m_BoolCount);
    CopyValues(source.m_IntValues, source.m_IntCount, destination.m_IntValues, destination.m_IntCount);
    CopyValues(source.m_FloatValues, source.m_FloatCount, destination.m_FloatValues,
               destination.m_FloatCount);
    CopyValues(source.m_PositionValues, source.m_PositionCount, destination.m_PositionValues,
               destination.m_PositionCount);
    CopyValues(source.m_QuaternionValues, source.m_QuaternionCount, destination.m_QuaternionValues,
               destination.m_QuaternionCount);
    CopyValues(source.m_ScaleValues, source.m_ScaleCount, destination.m_ScaleValues,
               destination.m_ScaleCount);
}

// Bools have no flags in a mask, so the destination's bools stay unchanged; ValueArrayCopy is the
// one that carries them.
void ValueArrayCopyMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    CopyMaskedValues(source.m_IntValues, source.m_IntCount, destination.m_IntValues, destination.m_IntCount,
                     mask.m_IntValues, mask.m_IntCount);
    CopyMaskedValues(source.m_FloatValues, source.m_FloatCount, destination.m_FloatValues,
                     destination.m_FloatCount, mask.m_FloatValues, mask.m_FloatCount);
    CopyMaskedValues(source.m_PositionValues, source.m_PositionCount, destination.m_PositionValues,
                     destination.m_PositionCount, mask.m_PositionValues, mask.m_PositionCount);
    CopyMaskedValues(source.m_QuaternionValues, source.m_QuaternionCount, destination.m_QuaternionValues,
                     destination.m_QuaternionCount, mask.m_QuaternionValues, mask.m_QuaternionCount);
    CopyMaskedValues(source.m_ScaleValues, source.m_ScaleCount, destination.m_ScaleValues,
                     destination.m_ScaleCount, mask.m_ScaleValues, mask.m_ScaleCount);
}

// The map has one element per destination entry and names the source entry to read. With {2, -1,
// 0}, destination 0 takes source 2, destination 1 keeps its value and destination 2 takes source
// 0. Only -1 is tested, so other elements must be valid positions in the source constant.
void ValueArrayGather(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                      const ValueArrayConstant& destinationConstant, ValueArray& destination,
                      const int32_t* map)
{
    for (uint32_t i = 0; i < destinationConstant.m_ValueCount; ++i)
        if (map[i] != -1)
            CopyMappedEntry(sourceConstant.m_ValueArray[map[i]], source, destinationConstant.m_ValueArray[i],
                            destination);
}

// Here the map has one element per source entry and names the destination to write, so a map made
// for gathering one way can scatter the other way. If two source entries name the same
// destination, the later one wins.
void ValueArrayScatter(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                       const ValueArrayConstant& destinationConstant, ValueArray& destination,
                       const int32_t* map)
{
    for (uint32_t i = 0; i < sourceConstant.m_ValueCount; ++i)
        if (map[i] != -1)
            CopyMappedEntry(sourceConstant.m_ValueArray[i], source, destinationConstant.m_ValueArray[map[i]],
                            destination);
}

namespace
{
// Runs combine over the flags of each masked kind and stores its result in the destination.
// Without a source it covers the whole destination and passes false as the second operand.
template <class Combine>
void CombineMasks(ValueArrayMask& destination, const ValueArrayMask* source, Combine combine)
{
    for (const MaskKind& kind : kMaskedKinds)
    {
        bool* to = (destination.*kind.second).Get();
        const bool* from = source != nullptr ? (source->*kind.second).Get() : nullptr;
        // Flags beyond a shorter source are left alone: with 6 destination and 4 source flags, the
        // last 2 keep their state under every operation, AND included.
        const uint32_t count = source != nullptr ? std::min(destination.*kind.first, source->*kind.first)
                                                 : destination.*kind.first;
        for (uint32_t i = 0; i < count; ++i)
            to[i] = combine(to[i], from != nullptr ? from[i] : false);
    }
}
} // namespace

// Ignores the old flags and needs no source, so every masked kind is set over its full length.
void SetValueArrayMask(ValueArrayMask& mask, bool value)
{
    CombineMasks(mask, nullptr, [value](bool, bool) { return value; });
}

// Overwrites flags in place; the destination keeps its own storage and counts.
void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    CombineMasks(destination, &source, [](bool, bool from) { return from; });
}

// A union: flags already set in the destination stay set, so selections can be gathered over
// several calls.
void OrValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    CombineMasks(destination, &source, [](bool to, bool from) { return to || from; });
}

// An intersection: it can clear flags but never set one.
void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    CombineMasks(destination, &source, [](bool to, bool from) { return to && from; });
}

// Flips in place, so a second call restores the mask.
void InvertValueArrayMask(ValueArrayMask& mask)
{
    CombineMasks(mask, nullptr, [](bool to, bool) { return !to; });
}
