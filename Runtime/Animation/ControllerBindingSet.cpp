/*
 * Merges the curve bindings of a controller's clips into one list of values and records, for each
 * clip, which curve feeds each value. CreateControllerBindingSet drives it: it collects the usable
 * clips, merges their bindings in a map, numbers the merged values, and only then builds the clip
 * maps, the value constant, the layer masks and the parameter links, which all depend on that
 * numbering. Transform values that are the same constant in each clip that binds them are kept
 * apart from animated ones, with their floats stored in the set. The arrays come from the caller's
 * allocator, and DestroyControllerBindingSet must be given the same one.
 */
#include "Runtime/Animation/ControllerBindingSet.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ControllerConstant.h"
#include "Runtime/Animation/kinetra/NamedValueTable.h"
#include "Runtime/Animation/kinetra/ValueArray.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
constexpr uint16_t kTransformClass = ClassID::Transform;
constexpr uint16_t kAnimatorClass = ClassID::Animator;
// The clip's human values (muscles, root and goals): sampled through the clip's own slots.
constexpr uint8_t kHumanValuesType = 8;
constexpr int32_t kGravityWeightName = 43;

// An entry only moves upward. It is kNew until its first clip is merged, kConstant while the clips
// seen so far store identical constants, and kAnimated for good after that. No entry is still kNew
// once merging ends.
enum MergeState : uint8_t
{
    kNew = 0,
    kConstant = 2,
    kAnimated = 3,
};

// valueCount is set when the entry is inserted, state and constants by MergeBinding, and valueType
// and index by FillSetArrays. An index of -1 means the binding has no place in the set.
struct MergeInfo
{
    uint32_t valueType = ValueTypeNone;
    int32_t index = -1;
    uint32_t valueCount = 0;
    uint8_t state = kNew;
    // Meaningful only while state is kConstant, and then only the first valueCount floats.
    float constants[4] = {};
};

using MergeMap = std::map<GenericBinding, MergeInfo, ControllerBindingOrder>;

// The number of consecutive curves a binding takes up in its clip. A clip's bindings are laid out
// back to back, so a position, a rotation and a float use curves 0 to 2, 3 to 6 and 7.
uint32_t ValueCountOf(const GenericBinding& binding)
{
    if (binding.classID != kTransformClass)
        return 1;
    if (binding.attribute == kTransformRotation)
        return 4;
    return binding.attribute == kTransformPosition || binding.attribute == kTransformScale ? 3 : 1;
}

// ValueTypeNone keeps a binding out of the set's lists, but its curves still count when the
// positions of later bindings are worked out.
uint32_t ValueTypeOf(const GenericBinding& binding)
{
    if (binding.classID == kTransformClass)
    {
        switch (binding.attribute)
        {
        case kTransformPosition:
            return ValueTypePosition;
        case kTransformRotation:
            return ValueTypeQuaternion;
        case kTransformScale:
            return ValueTypeScale;
        default:
            return ValueTypeNone;
        }
    }
    if (binding.isPPtrCurve != 0)
        return ValueTypeInt;
    if (binding.classID == kAnimatorClass && binding.customType == kHumanValuesType)
        return ValueTypeNone;
    return ValueTypeFloat;
}

// One pointer per clip: on the stack up to the budget, then temporary memory.
template <class T> class ClipPointers
{
public:
    // Only the slots in use are cleared. m_Data may point into the object itself, so a copied or
    // moved instance would refer to the storage of its source.
    explicit ClipPointers(size_t count)
    {
        if (count > kStackCount)
        {
            m_Heap.resize_initialized(count, nullptr);
            m_Data = m_Heap.data();
        }
        else
            std::fill(m_Stack, m_Stack + count, nullptr);
    }
    T*& operator[](size_t index) { return m_Data[index]; }

private:
    // With 8-byte pointers this is 248 clips.
    static constexpr size_t kStackCount = 1984 / sizeof(T*);
    T* m_Stack[kStackCount];
    dynamic_array<T*> m_Heap{kMemTempAlloc};
    T** m_Data = m_Stack;
};

// The values per kind and the merged list's counters.
struct ValueCounts
{
    // Indexed by value type; the extra element gives ValueTypeNone a slot as well.
    uint32_t perType[ValueTypeNone + 1] = {};
    uint32_t transforms = 0;
    uint32_t animatedTransforms = 0;
    uint32_t constantValues = 0;
};

// Returns raw memory without running constructors. Null can mean either no elements or no room, so
// callers that care must compare with the count.
template <class T> T* NewArray(zarvik::memory::Allocator& allocator, uint32_t count)
{
    return count != 0 ? static_cast<T*>(allocator.Allocate(sizeof(T) * count, alignof(T))) : nullptr;
}

// The null check lets a set that was only partly filled be destroyed in the same way as a complete
// one.
void Free(zarvik::memory::Allocator& allocator, void* memory)
{
    if (memory != nullptr)
        allocator.Deallocate(memory);
}

AnimationClip* ResolveClip(const PPtr<AnimationClip>& clip)
{
    if (clip.GetInstanceID() == 0)
        return nullptr;
    // The cast gives null when the ID resolves to no object or to one of another type, so such a
    // clip is passed over like an unassigned one.
    return dynamic_cast<AnimationClip*>(InstanceIDToObject(clip.GetInstanceID()));
}

// The compiled clip the set can use, or null. A clip whose curves reach the maps' empty
// marker is refused with an error.
const ClipMuscleConstant* UsableMuscleClip(AnimationClip* clip)
{
    const ClipMuscleConstant* muscle = clip != nullptr ? clip->GetRuntimeAsset() : nullptr;
    if (muscle == nullptr || muscle->m_Clip.IsNull())
        return nullptr;
    // The maps store curve indices as uint16_t. This limit makes the narrowing cast in
    // FillClipRecord lossless and keeps real indices distinct from the marker.
    if (muscle->m_Clip->GetCurveCount() >= kNoClipCurve)
    {
        ErrorStringObject(Format("The animation clip '%s' has %u curves; an animator controller can play "
                                 "clips of at most 65534 curves.",
                                 clip->GetName(), muscle->m_Clip->GetCurveCount()),
                          clip->GetInstanceID());
        return nullptr;
    }
    return muscle;
}

// Step of the merge for one binding of a clip at curve index curve.
void MergeBinding(MergeInfo& info, const GenericBinding& binding, uint64_t curve, const Clip& clip)
{
    const uint64_t sampled = uint64_t(clip.m_StreamedClip.curveCount) + clip.m_DenseClip.m_CurveCount;
    // This wraps when the curve is streamed or dense, but the condition below tests curve <
    // sampled first and then does not use it. With 15 sampled curves, a position at curve 16
    // starts at constant 1 and needs at least 4 stored constants.
    const uint64_t constant = curve - sampled;
    if (curve < sampled || binding.classID != kTransformClass ||
        constant + info.valueCount > clip.m_ConstantClip.dataSize || clip.m_ConstantClip.data.IsNull())
    {
        // Bindings of other classes land here even when their curve is constant, so the constant
        // state exists for transforms only.
        info.state = kAnimated;
        return;
    }
    const float* values = clip.m_ConstantClip.data.Get() + constant;
    const size_t bytes = info.valueCount * sizeof(float);
    if (info.state == kNew)
    {
        std::memcpy(info.constants, values, bytes);
        info.state = kConstant;
    }
    else if (info.state == kConstant && std::memcmp(info.constants, values, bytes) != 0)
        info.state = kAnimated;
}

uint16_t* NewIndexMap(zarvik::memory::Allocator& allocator, uint32_t count)
{
    uint16_t* map = NewArray<uint16_t>(allocator, count);
    // A value the clip does not bind keeps this marker.
    if (map != nullptr)
        std::fill(map, map + count, kNoClipCurve);
    return map;
}

uint16_t* IndexMapOf(ControllerClipRecord& record, uint32_t valueType)
{
    switch (valueType)
    {
    case ValueTypeFloat:
        return record.m_FloatIndices;
    case ValueTypeInt:
        return record.m_IntegerIndices;
    case ValueTypePosition:
        return record.m_PositionIndices;
    case ValueTypeQuaternion:
        return record.m_RotationIndices;
    case ValueTypeScale:
        return record.m_ScaleIndices;
    default:
        return nullptr;
    }
}

// The clip's maps from the set's values to its curves, and the curves it must sample.
void FillClipRecord(ControllerClipRecord& record, const AnimationClipBindingConstant& bindings,
                    MergeInfo* const* infos, const ValueCounts& counts, zarvik::memory::Allocator& allocator)
{
    // The maps are sized by the whole set's counts, not by what this clip binds, so one value
    // index works in every clip's maps. A map is null when the set has no values of that kind or
    // there was no room, and is then skipped below.
    record.m_PositionIndices = NewIndexMap(allocator, counts.perType[ValueTypePosition]);
    record.m_RotationIndices = NewIndexMap(allocator, counts.perType[ValueTypeQuaternion]);
    record.m_ScaleIndices = NewIndexMap(allocator, counts.perType[ValueTypeScale]);
    record.m_FloatIndices = NewIndexMap(allocator, counts.perType[ValueTypeFloat]);
    record.m_IntegerIndices = NewIndexMap(allocator, counts.perType[ValueTypeInt]);
    const uint32_t curveCount = record.m_Clip->m_Clip->GetCurveCount();
    uint64_t curve = 0;
    uint64_t animatedEnd = 0;
    for (size_t i = 0; i < bindings.genericBindings.size(); ++i)
    {
        const MergeInfo& info = *infos[i];
        // The walk must advance exactly as the merge loop in CreateControllerBindingSet does, or
        // the maps would name the wrong curves.
        const uint64_t end = curve + ValueCountOf(bindings.genericBindings[i]);
        uint16_t* map = IndexMapOf(record, info.valueType);
        // A binding past the clip's curves would be sampled outside them: it stays unmapped.
        if (map != nullptr && end <= curveCount)
            map[info.index] = static_cast<uint16_t>(curve);
        // Constant bindings do not extend the range, since their floats are already in the set.
        // They are still mapped above, so a map entry can name a curve at or past m_CurveCount.
        if (info.state == kAnimated)
            animatedEnd = end;
        curve = end;
    }
    // The clip's own value slots can need curves beyond the last animated binding. With
    // animatedEnd 3 and a highest slot curve of 4, five curves are sampled; with no slot in use,
    // -1 + 1 adds nothing.
    int32_t lastSlotCurve = -1;
    for (int32_t index : record.m_Clip->m_IndexArray.data)
        lastSlotCurve = std::max(lastSlotCurve, index);
    const uint64_t sampled = std::max<uint64_t>(animatedEnd, uint64_t(int64_t(lastSlotCurve) + 1));
    // The bindings may add up to more curves than the clip has, so the result is capped at the
    // real count.
    record.m_CurveCount = static_cast<uint32_t>(std::min<uint64_t>(sampled, curveCount));
}

// m_Index counts within one kind, so the type has to choose the flag array before the index is
// applied.
bool* MaskFlag(ValueArrayMask& mask, const ValueConstant& value)
{
    switch (value.m_Type)
    {
    case ValueTypeFloat:
        return mask.m_FloatValues.Get() + value.m_Index;
    case ValueTypeInt:
        return mask.m_IntValues.Get() + value.m_Index;
    case ValueTypePosition:
        return mask.m_PositionValues.Get() + value.m_Index;
    case ValueTypeQuaternion:
        return mask.m_QuaternionValues.Get() + value.m_Index;
    case ValueTypeScale:
        return mask.m_ScaleValues.Get() + value.m_Index;
    default:
        return nullptr;
    }
}

// Every value when the layer has no skeleton mask; else the floats and the values whose
// path the mask weighs above 0.
ValueArrayMask* CreateLayerMask(const LayerConstant* layer, const ValueArrayConstant& values,
                                zarvik::memory::Allocator& allocator)
{
    ValueArrayMask* mask = CreateValueArrayMask(values, allocator);
    if (mask == nullptr)
        return nullptr;
    const SkeletonMask* skeletonMask = layer != nullptr ? layer->m_SkeletonMask.Get() : nullptr;
    // A mask without elements is treated as no mask; otherwise it would switch off all values
    // except the floats.
    if (skeletonMask == nullptr || skeletonMask->m_Count == 0 || skeletonMask->m_Data.IsNull())
    {
        SetValueArrayMask(*mask, true);
        return mask;
    }
    const SkeletonMaskElement* begin = skeletonMask->m_Data.Get();
    const SkeletonMaskElement* end = begin + skeletonMask->m_Count;
    for (uint32_t i = 0; i < values.m_ValueCount; ++i)
    {
        const ValueConstant& value = values.m_ValueArray[i];
        // One element with the right path and a positive weight is enough, even if the path is
        // repeated with weight 0.
        if (bool* flag = MaskFlag(*mask, value))
            *flag = value.m_Type == ValueTypeFloat ||
                    std::any_of(begin, end,
                                [&](const SkeletonMaskElement& element)
                                { return element.m_PathHash == value.m_ID && element.m_Weight > 0.0f; });
    }
    return mask;
}

// The value constant: floats, object references, then transforms, each kind counted apart.
ValueArrayConstant* CreateSetValues(const ControllerBindingSet& set, zarvik::memory::Allocator& allocator)
{
    ValueArrayConstant* values = CreateValueArrayConstant(
        ValueTypeFloat, set.floatCount + set.pptrCount + set.transformCount, allocator);
    if (values == nullptr)
        return nullptr;
    ValueConstant* entry = values->m_ValueArray.Get();
    for (uint32_t i = 0; i < set.floatCount; ++i)
        *entry++ = {set.floatBindings[i].attribute, 0, ValueTypeFloat, i};
    for (uint32_t i = 0; i < set.pptrCount; ++i)
        *entry++ = {set.pptrBindings[i].attribute, 0, ValueTypeInt, i};
    // transformBindings is in the order in which FillSetArrays handed out indices, so counting
    // each kind again reproduces the same numbers: two positions and a rotation get 0, 1 and 0.
    // The type arithmetic needs the value types and the transform attributes to list position,
    // rotation and scale in the same order.
    uint32_t perKind[4] = {};
    for (uint32_t i = 0; i < set.transformCount; ++i)
    {
        const TransformBinding& binding = set.transformBindings[i];
        *entry++ = {binding.pathHash, 0, ValueTypePosition + binding.kind - kTransformPosition,
                    perKind[binding.kind]++};
    }
    return values;
}

// The set's values in list order: animated bindings in map order, then constant ones.
bool FillSetArrays(ControllerBindingSet& set, MergeMap& merged, ValueCounts& counts,
                   zarvik::memory::Allocator& allocator)
{
    // The first walk only numbers and counts, because the arrays cannot be allocated before the
    // totals are known. Taking animated entries first makes each kind's animated values come
    // before its constant ones.
    for (const uint8_t state : {kAnimated, kConstant})
        for (auto& [binding, info] : merged)
            if (info.state == state)
            {
                info.valueType = ValueTypeOf(binding);
                if (info.valueType == ValueTypeNone)
                    continue;
                // Written into the map node, where FillClipRecord later reads it through the
                // pointers gathered during the merge.
                info.index = static_cast<int32_t>(counts.perType[info.valueType]++);
                if (binding.classID == kTransformClass)
                {
                    ++counts.transforms;
                    counts.animatedTransforms += state == kAnimated;
                    counts.constantValues += state == kConstant ? info.valueCount : 0;
                }
            }
    set.floatCount = counts.perType[ValueTypeFloat];
    set.pptrCount = counts.perType[ValueTypeInt];
    set.transformCount = counts.transforms;
    // Transforms from this position on are constant; those before it are animated.
    set.constantStart = counts.animatedTransforms;
    set.constantValueCount = counts.constantValues;
    set.floatBindings = NewArray<GenericBinding>(allocator, set.floatCount);
    set.pptrBindings = NewArray<GenericBinding>(allocator, set.pptrCount);
    set.transformBindings = NewArray<TransformBinding>(allocator, set.transformCount);
    set.constantValues = NewArray<float>(allocator, set.constantValueCount);
    // A null array is a failure only when its count is not 0. On failure the arrays that were
    // obtained stay in the set for the caller to free.
    if ((set.floatCount != 0 && set.floatBindings == nullptr) ||
        (set.pptrCount != 0 && set.pptrBindings == nullptr) ||
        (set.transformCount != 0 && set.transformBindings == nullptr) ||
        (set.constantValueCount != 0 && set.constantValues == nullptr))
        return false;
    uint32_t transform = 0;
    float* constant = set.constantValues;
    // Same order as the numbering walk, which keeps transformBindings in step with the indices.
    for (const uint8_t state : {kAnimated, kConstant})
        for (const auto& [binding, info] : merged)
        {
            if (info.state != state || info.valueType == ValueTypeNone)
                continue;
            if (info.valueType == ValueTypeFloat)
                set.floatBindings[info.index] = binding;
            else if (info.valueType == ValueTypeInt)
                set.pptrBindings[info.index] = binding;
            else
            {
                set.transformBindings[transform++] = {binding.path, binding.attribute};
                // copy_n returns the position after the last float written, so the constants are
                // packed without gaps: a position followed by a rotation takes floats 0 to 2 and 3
                // to 6.
                if (state == kConstant)
                    constant = std::copy_n(info.constants, info.valueCount, constant);
            }
        }
    return true;
}

// Each float binding of the animator drives the controller parameter of its ID.
void MapParameters(const ControllerConstant& constant, const ControllerBindingSet& set,
                   ControllerClipSet& clipSet)
{
    for (uint32_t i = 0; i < set.floatCount; ++i)
    {
        if (set.floatBindings[i].classID != kAnimatorClass)
            continue;
        const int32_t parameter = FindValueIndex(constant.m_Values.Get(), set.floatBindings[i].attribute);
        // The stored number is the index among the set's floats. If several bindings carry the
        // same ID, the last one wins.
        if (parameter >= 0 && uint32_t(parameter) < clipSet.m_ValueCount)
            clipSet.m_ValueIndexMap[parameter] = static_cast<int32_t>(i);
    }
}
} // namespace

// Decides which bindings count as the same value: two that order equal share one map entry.
// Transforms compare by attribute and path alone, so differences in their other fields do not
// split them, and sorting by attribute first groups positions, rotations and scales.
bool ControllerBindingOrder::operator()(const GenericBinding& a, const GenericBinding& b) const
{
    if (a.classID == kTransformClass && b.classID == kTransformClass)
    {
        if (a.attribute != b.attribute)
            return a.attribute < b.attribute;
        return a.path < b.path;
    }
    // Rank -1 puts transforms ahead of the other classes whatever the numeric ID of their class.
    const int32_t rankA = a.classID == kTransformClass ? -1 : a.classID;
    const int32_t rankB = b.classID == kTransformClass ? -1 : b.classID;
    if (rankA != rankB)
        return rankA < rankB;
    if (a.isPPtrCurve != b.isPPtrCurve)
        return a.isPPtrCurve < b.isPPtrCurve;
    if (a.customType != b.customType)
        return a.customType < b.customType;
    if (a.path != b.path)
        return a.path < b.path;
    if (a.script.GetInstanceID() != b.script.GetInstanceID())
        return a.script.GetInstanceID() < b.script.GetInstanceID();
    return a.attribute < b.attribute;
}

ControllerBindingSet* CreateControllerBindingSet(const ControllerConstant* constant,
                                                 const RuntimeAnimatorController::ClipList& clips,
                                                 zarvik::memory::Allocator& allocator)
{
    if (constant == nullptr)
        return nullptr;
    void* memory = allocator.Allocate(sizeof(ControllerBindingSet), alignof(ControllerBindingSet));
    if (memory == nullptr)
        return nullptr;
    // Constructed before anything else can fail, because the failure paths below pass the set to
    // DestroyControllerBindingSet.
    auto* set = new (memory) ControllerBindingSet();
    const uint32_t clipCount = static_cast<uint32_t>(clips.size());
    set->clipSet = CreateControllerClipSet(*constant, clipCount, allocator);
    if (set->clipSet == nullptr)
    {
        DestroyControllerBindingSet(set, allocator);
        return nullptr;
    }
    ControllerClipSet& clipSet = *set->clipSet;

    // A null entry marks a clip that cannot be used, and the later loops skip it. Its record keeps
    // its place, so record i belongs to clip i of the list.
    ClipPointers<const AnimationClipBindingConstant> bindings(clipCount);
    size_t bindingCount = 0;
    for (uint32_t i = 0; i < clipCount; ++i)
    {
        AnimationClip* clip = ResolveClip(clips[i]);
        const ClipMuscleConstant* muscle = UsableMuscleClip(clip);
        if (muscle == nullptr)
            continue;
        ControllerClipRecord& record = clipSet.m_Clips[i];
        // The record points into the clip's own data here and for the object references below, so
        // the clip has to stay loaded and unchanged while the set is in use.
        record.m_Clip = muscle;
        record.m_ClipIndex = static_cast<int32_t>(i);
        const AnimationClipBindingConstant& constantBindings = clip->GetClipBindingConstant();
        record.m_ObjectReferences = constantBindings.pptrCurveMapping.data();
        record.m_ObjectReferenceCount = static_cast<uint32_t>(constantBindings.pptrCurveMapping.size());
        bindings[i] = &constantBindings;
        bindingCount += constantBindings.genericBindings.size();
    }

    // Each clip binding's merge entry, found once (map nodes stay where they are).
    MergeMap merged;
    dynamic_array<MergeInfo*> infos(kMemTempAlloc);
    // Sized to the full total up front: clipInfos keeps pointers into this array, and growing it
    // later would leave them dangling.
    infos.resize_uninitialized(bindingCount);
    ClipPointers<MergeInfo*> clipInfos(clipCount);
    size_t cursor = 0;
    for (uint32_t i = 0; i < clipCount; ++i)
    {
        if (bindings[i] == nullptr)
            continue;
        clipInfos[i] = infos.data() + cursor;
        const Clip& clip = *clipSet.m_Clips[i].m_Clip->m_Clip.Get();
        uint64_t curve = 0;
        for (const GenericBinding& binding : bindings[i]->genericBindings)
        {
            // A binding already met in another clip yields the existing entry, which is how clips
            // come to share a value.
            const auto [entry, inserted] = merged.try_emplace(binding);
            MergeInfo& info = entry->second;
            // Must be set before MergeBinding, which uses it to bound and compare the constants.
            if (inserted)
                info.valueCount = ValueCountOf(binding);
            MergeBinding(info, binding, curve, clip);
            infos[cursor++] = &info;
            curve += info.valueCount;
        }
    }

    ValueCounts counts;
    // Has to wait until all clips are merged, since the last one can still turn a constant value
    // into an animated one.
    if (!FillSetArrays(*set, merged, counts, allocator))
    {
        DestroyControllerBindingSet(set, allocator);
        return nullptr;
    }
    for (uint32_t i = 0; i < clipCount; ++i)
        if (bindings[i] != nullptr)
            FillClipRecord(clipSet.m_Clips[i], *bindings[i], clipInfos[i], counts, allocator);

    clipSet.m_Values = CreateSetValues(*set, allocator);
    if (clipSet.m_Values == nullptr)
    {
        DestroyControllerBindingSet(set, allocator);
        return nullptr;
    }
    // The masks are shaped by the finished value list, so this cannot move above CreateSetValues.
    for (uint32_t layer = 0; layer < clipSet.m_LayerCount; ++layer)
        clipSet.m_LayerMasks[layer] =
            CreateLayerMask(constant->m_LayerArray[layer].Get(), *clipSet.m_Values, allocator);
    MapParameters(*constant, *set, clipSet);
    const int32_t gravity = FindValueIndex(clipSet.m_Values, GetNamedValueID(kGravityWeightName));
    // FindValueIndex answers with a position in the whole list, which mixes kinds; the stored
    // number is the index within the value's own kind, or -1 when no value has that ID.
    clipSet.m_GravityValueIndex =
        gravity != -1 ? static_cast<int32_t>(clipSet.m_Values->m_ValueArray[gravity].m_Index) : -1;
    return set;
}

// Accepts null and partly built sets. The set's own block goes last because the pointers to the
// rest are read from it; the clips it refers to are not touched.
void DestroyControllerBindingSet(ControllerBindingSet* set, zarvik::memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    Free(allocator, set->floatBindings);
    Free(allocator, set->pptrBindings);
    Free(allocator, set->transformBindings);
    Free(allocator, set->constantValues);
    DestroyControllerClipSet(set->clipSet, allocator);
    allocator.Deallocate(set);
}
