/*
 * Binds the curves of an animator controller to a transform hierarchy at bind time and writes
 * evaluated value arrays and poses back to it afterwards. A walk hashes the path of every
 * transform below the root, and these hashes link bindings, skeleton nodes and live objects. Value
 * indices are not stored per transform binding: each loop counts the bindings of a kind in the
 * same order, so skipping one must still advance its counter. Each record registers itself with
 * its targets as a destroy callback, so a dying object is cleared from it and the record must stay
 * at one address until its destroy function runs.
 */
#include "Runtime/Animation/AnimatorBindings.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBindingRegistry.h"
#include "Runtime/Animation/AvatarConstant.h"
#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Animation/ControllerConstant.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"
#include "Runtime/Animation/kinetra/ValueArray.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Serialize/CRC32.h"

namespace
{
// Components of a constant transform value closer than this to the scene's count as equal.
constexpr float kConstantTolerance = 1e-5f;
// A written float above this in magnitude turns a flag or an object on.
constexpr float kOnThreshold = 0.001f;

// Null means either an empty array or a failed allocation, so callers must test count != 0 as well
// before they treat it as a failure. Elements are value-initialised: pointers start null and flags
// false.
template <class T> T* NewArray(zarvik::memory::Allocator& allocator, uint32_t count)
{
    if (count == 0)
        return nullptr;
    T* array = static_cast<T*>(allocator.Allocate(sizeof(T) * count, alignof(T)));
    for (uint32_t i = 0; array != nullptr && i < count; ++i)
        new (array + i) T();
    return array;
}

// The counterpart is an explicit destructor call followed by Deallocate, as the destroy functions
// below do.
template <class T> T* NewRecord(zarvik::memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(T), alignof(T));
    return memory != nullptr ? new (memory) T() : nullptr;
}

// Releases the memory alone; no element destructor runs.
void Free(zarvik::memory::Allocator& allocator, void* pointer)
{
    if (pointer != nullptr)
        allocator.Deallocate(pointer);
}

const Skeleton* AvatarSkeleton(const AvatarConstant* avatar)
{
    return avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
}

// A missing avatar and a missing skeleton both give 0, so loops bounded by this count need no null
// check of their own.
uint32_t AvatarNodeCount(const AvatarConstant* avatar)
{
    const Skeleton* skeleton = AvatarSkeleton(avatar);
    return skeleton != nullptr ? skeleton->m_Count : 0;
}

int32_t FindSkeletonNode(const AvatarConstant* avatar, uint32_t id)
{
    const Skeleton* skeleton = AvatarSkeleton(avatar);
    return skeleton != nullptr ? Skeleton::FindNodeByID(*skeleton, id) : -1;
}

// The position in the name ID array is later used as a skeleton node index into a pose, so the
// name IDs have to stand in node order. The first of duplicate IDs wins.
int32_t FindNameNode(const AvatarConstant* avatar, uint32_t id)
{
    if (avatar == nullptr)
        return -1;
    for (uint32_t i = 0; i < avatar->m_SkeletonNameIDCount; ++i)
        if (avatar->m_SkeletonNameIDArray[i] == id)
            return static_cast<int32_t>(i);
    return -1;
}

// Visits a parent before its children. The unfinished CRC is passed down, so a child's hash
// continues from its parent's instead of hashing the whole path again; FinishCRC32 is applied to a
// copy for the entry alone.
void CollectBelow(Transform& transform, uint32_t running, const AvatarConstant* avatar,
                  SkeletonNodeLookup lookup, dynamic_array<TransformPathEntry>& out)
{
    // The root is passed the untouched start value, and its empty path gets hash 0, the same ID
    // that RootMotionBoneID falls back to.
    const uint32_t hash = running == kCRC32Start ? 0u : FinishCRC32(running);
    const int32_t node =
        lookup == SkeletonNodeLookup::kNodeIDs ? FindSkeletonNode(avatar, hash) : FindNameNode(avatar, hash);
    out.push_back(TransformPathEntry{hash, &transform, node});
    for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectBelow(*child, CRC32ContinuePath(running, child->GetGameObject().GetName()), avatar, lookup,
                         out);
}

// The first walk entry of the path hash, or null.
const TransformPathEntry* FindEntry(const dynamic_array<TransformPathEntry>& walk, uint32_t pathHash)
{
    // Siblings of the same name share a path hash. The first in walk order is found, so the later
    // one cannot be reached through its path.
    const auto found = std::find_if(
        walk.begin(), walk.end(), [pathHash](const TransformPathEntry& e) { return e.pathHash == pathHash; });
    return found != walk.end() ? &*found : nullptr;
}

// The guard matters because entries without a node hold -1: a search for -1 would return some
// unrelated transform instead of null.
const TransformPathEntry* FindEntryByNode(const dynamic_array<TransformPathEntry>& walk, int32_t node)
{
    if (node < 0)
        return nullptr;
    const auto found = std::find_if(walk.begin(), walk.end(),
                                    [node](const TransformPathEntry& e) { return e.nodeIndex == node; });
    return found != walk.end() ? &*found : nullptr;
}

// Registers callback on object once for this record.
void RegisterDestroyCallback(Object* object, ObjectEventCallback callback, void* record)
{
    // One object can be the target of several bindings, for example its position, its rotation and
    // a float, yet it needs a single callback per record. The pair of callback and record
    // identifies the registration.
    if (object != nullptr && !object->HasEventCallback(callback, record))
        object->AddEventCallback(callback, record);
}

// Callers loop over bindings, not over distinct objects, so the same object can come here several
// times for one registration.
void UnregisterDestroyCallback(Object* object, ObjectEventCallback callback, void* record)
{
    if (object != nullptr)
        object->RemoveEventCallback(callback, record);
}

// userData is the record given at registration. Entries are set to null in place while counts and
// node indices stay as they are, since the apply functions step over null transforms.
void OnAvatarTargetDestroyed(void* userData, Object* object, int32_t eventCode)
{
    if (eventCode != kEventWillDestroyObject)
        return;
    auto& bindings = *static_cast<AvatarBindings*>(userData);
    for (uint32_t i = 0; i < bindings.nodeCount; ++i)
        if (bindings.nodeTransforms[i] == object)
            bindings.nodeTransforms[i] = nullptr;
    for (uint32_t i = 0; i < bindings.exposedCount; ++i)
        if (bindings.exposedTransforms[i].transform == object)
            bindings.exposedTransforms[i].transform = nullptr;
}

// Puts the entry back to the state of a binding that was never resolved. Dropping the type is fine
// here because float and reference values are found by the binding's own position, not by counting
// kinds.
void ClearTargeting(BoundValue* values, uint32_t count, const Object* object)
{
    for (uint32_t i = 0; i < count; ++i)
        if (values[i].targetObject == object)
            values[i] = BoundValue();
}

// A transform binding keeps its kind, so that the bindings after it still read their own
// value indices.
void ClearTransformTargeting(BoundValue* values, uint32_t count, const Object* object)
{
    // Take two position bindings whose first target dies: the second must still read position
    // value 1. Without the kept type the first would no longer be counted and the second would
    // read value 0.
    for (uint32_t i = 0; i < count; ++i)
        if (values[i].targetObject == object)
            values[i] = BoundValue{.targetType = values[i].targetType};
}

// All three arrays are searched, since one object can be a target in more than one of them. The
// change mask and root indices keep their bind-time values.
void OnGenericTargetDestroyed(void* userData, Object* object, int32_t eventCode)
{
    if (eventCode != kEventWillDestroyObject)
        return;
    auto& bindings = *static_cast<AnimatorGenericBindings*>(userData);
    ClearTransformTargeting(bindings.transformBindings, bindings.transformCount, object);
    ClearTargeting(bindings.floatBindings, bindings.floatCount, object);
    ClearTargeting(bindings.pptrBindings, bindings.pptrCount, object);
}

// Visits once per binding with a target, so an object with three bindings is visited three times.
// Visitors have to cope with repeats.
template <class Visit> void ForEachGenericTarget(const AnimatorGenericBindings& bindings, Visit visit)
{
    for (const auto& [values, count] : {std::pair{bindings.transformBindings, bindings.transformCount},
                                        std::pair{bindings.floatBindings, bindings.floatCount},
                                        std::pair{bindings.pptrBindings, bindings.pptrCount}})
        for (uint32_t i = 0; i < count; ++i)
            if (values[i].targetObject != nullptr)
                visit(values[i].targetObject);
}

// The "human bones" of the avatar: the avatar nodes the human skeleton maps to, and the
// ancestors of the first of them, which carry the hips.
void MarkHumanNodes(const AvatarConstant& avatar, const Skeleton& skeleton, bool* marked)
{
    // Remembers the first valid mapped node, the start of the climb to the skeleton root after the
    // loop.
    int32_t first = -1;
    for (uint32_t i = 0; i < avatar.m_HumanSkeletonIndexCount; ++i)
    {
        const int32_t node = avatar.m_HumanSkeletonIndexArray[i];
        // Entries that map to no node of this skeleton are passed over; they neither mark anything
        // nor become the start of the climb.
        if (node < 0 || uint32_t(node) >= skeleton.m_Count)
            continue;
        marked[node] = true;
        if (first == -1)
            first = node;
    }
    // Climbs until a negative parent index, and does nothing when no human bone was valid. Only
    // the first bone's ancestors are added, so a non-human node between two later human bones
    // stays unmarked.
    for (int32_t node = first; node >= 0; node = skeleton.m_Node[node].m_ParentId)
        marked[node] = true;
}

// The fourth component is padding for positions and scales; comparisons and writes of these kinds
// use three components.
math::float4 ToFloat4(const Vector3f& v)
{
    return {v.x, v.y, v.z, 0.0f};
}

// The transform's current local value of a kind, as the value array holds it.
math::float4 CurrentLocalValue(const Transform& transform, uint32_t kind)
{
    if (kind == kTransformPosition)
        return ToFloat4(transform.GetLocalPosition());
    if (kind == kTransformRotation)
    {
        const Quaternionf& q = transform.GetLocalRotation();
        return {q.x, q.y, q.z, q.w};
    }
    // Any kind other than position and rotation ends up here as scale, so callers for which other
    // kinds matter filter them beforehand.
    return ToFloat4(transform.GetLocalScale());
}

math::float4 PoseValue(const math::xform& x, uint32_t kind)
{
    return kind == kTransformPosition ? x.t : (kind == kTransformRotation ? x.q : x.s);
}

// Where a transform binding's current value comes from.
struct CurrentValues
{
    const dynamic_array<TransformPathEntry>* walk = nullptr;
    // Without the hierarchy: the avatar's skeleton pose by node.
    const AvatarConstant* avatar = nullptr;

    // False means there is no current value to compare with, and value is left unset. A walk takes
    // precedence; the avatar's pose is used only when walk is null.
    bool Get(const TransformBinding& binding, math::float4& value) const
    {
        if (walk != nullptr)
        {
            const TransformPathEntry* entry = FindEntry(*walk, binding.pathHash);
            if (entry == nullptr)
                return false;
            value = CurrentLocalValue(*entry->transform, binding.kind);
            return true;
        }
        const SkeletonPose* pose = avatar != nullptr ? avatar->m_AvatarSkeletonPose.Get() : nullptr;
        const int32_t node = FindSkeletonNode(avatar, binding.pathHash);
        // The pose has its own count, so the node found in the skeleton is checked against it
        // before the read.
        if (pose == nullptr || node < 0 || uint32_t(node) >= pose->m_Count)
            return false;
        value = PoseValue(pose->m_X[node], binding.kind);
        return true;
    }
};

// The transform bindings to keep: the animated ones and the constants up to the last whose
// value differs from the scene's.
uint32_t CountTransformBindingsToKeep(const ControllerBindingSet& set, const CurrentValues& current)
{
    // Only a tail can be dropped, because value indices are counted from the front. With
    // constantStart 5 and 9 transforms, a difference in binding 6 alone gives 7: bindings 5 and 6
    // stay, 7 and 8 go. With no difference the result is 5.
    uint32_t keep = set.constantStart;
    const float* constant = set.constantValues;
    for (uint32_t i = set.constantStart; i < set.transformCount; ++i)
    {
        const TransformBinding& binding = set.transformBindings[i];
        // Constant values are packed without padding, four floats for a rotation and three for the
        // other kinds.
        const uint32_t components = binding.kind == kTransformRotation ? 4 : 3;
        math::float4 value;
        // A binding whose path is not found counts as unchanged, so it does not keep itself or the
        // constants before it.
        if (current.Get(binding, value))
        {
            const float scene[4] = {value.x, value.y, value.z, value.w};
            for (uint32_t c = 0; c < components; ++c)
                if (std::fabs(constant[c] - scene[c]) >= kConstantTolerance)
                    keep = i + 1;
        }
        // Must advance for bindings without a current value too, or the following ones would be
        // compared with the wrong floats. After a position and a rotation the next constant starts
        // at float 7.
        constant += components;
    }
    return keep;
}

// The root-motion bone's ID: its skeleton node's, or the root's (0) without one.
uint32_t RootMotionBoneID(const AvatarConstant* avatar)
{
    const Skeleton* skeleton = AvatarSkeleton(avatar);
    if (skeleton == nullptr || avatar->m_RootMotionBoneIndex < 0 ||
        uint32_t(avatar->m_RootMotionBoneIndex) >= skeleton->m_Count)
        return 0;
    return skeleton->m_ID[avatar->m_RootMotionBoneIndex];
}

// A layer without a mask gives false here rather than counting as one that weighs every bone. If
// an ID occurs twice, one positive weight is enough.
bool LayerWeighsBone(const LayerConstant* layer, uint32_t id)
{
    const SkeletonMask* mask = layer != nullptr ? layer->m_SkeletonMask.Get() : nullptr;
    for (uint32_t i = 0; mask != nullptr && i < mask->m_Count; ++i)
        if (mask->m_Data[i].m_PathHash == id && mask->m_Data[i].m_Weight > 0.0f)
            return true;
    return false;
}

// On false the output can be half built; the caller releases it through DestroyGenericBindings.
// The avatar, controller and clip set are kept as plain pointers, so they must outlive the output.
bool CreateBoundOutput(BoundOutput& output, const ControllerBindingSet& set, uint32_t keptTransforms,
                       const AvatarConstant* avatar, const ControllerConstant* controller,
                       zarvik::memory::Allocator& allocator)
{
    output.avatar = avatar;
    output.controller = controller;
    output.clipSet = set.clipSet;
    const ValueArrayConstant* setValues = set.clipSet != nullptr ? set.clipSet->m_Values : nullptr;
    const uint32_t total = setValues != nullptr ? setValues->m_ValueCount : 0;
    const uint32_t dropped = set.transformCount - keptTransforms;
    // One value goes for each dropped transform binding: 20 values with 9 bindings of which 7 are
    // kept leave 18. The comparison keeps the unsigned subtraction from wrapping when there are
    // fewer values than dropped bindings.
    const uint32_t kept = total >= dropped ? total - dropped : 0;
    output.valueConstant = CreateValueArrayConstant(ValueTypeNone, kept, allocator);
    if (output.valueConstant == nullptr)
        return false;
    // Copies the front of the clip set's values, so the values to drop have to stand at its end.
    // Without a clip set kept is 0 and the null source is not read.
    std::copy_n(setValues != nullptr ? setValues->m_ValueArray.Get() : nullptr, kept,
                output.valueConstant->m_ValueArray.Get());
    output.values = CreateValueArray(*output.valueConstant, allocator);
    const uint32_t nodes = AvatarNodeCount(avatar);
    output.nodeMap = NewArray<SkeletonTQSMap>(allocator, nodes);
    output.layerCount = controller != nullptr ? controller->m_LayerCount : 0;
    output.layerHasRootMotionBone = NewArray<bool>(allocator, output.layerCount);
    // An avatar without nodes or a controller without layers gives null arrays legitimately, hence
    // the count tests beside the null tests.
    if (output.values == nullptr || (nodes != 0 && output.nodeMap == nullptr) ||
        (output.layerCount != 0 && output.layerHasRootMotionBone == nullptr))
        return false;
    const uint32_t bone = RootMotionBoneID(avatar);
    for (uint32_t layer = 0; layer < output.layerCount; ++layer)
        output.layerHasRootMotionBone[layer] = LayerWeighsBone(controller->m_LayerArray[layer].Get(), bone);
    return true;
}

// Also receives outputs whose creation stopped halfway, so some of the pointers may be null. The
// borrowed avatar, controller and clip set are only forgotten by the final reset.
void DestroyBoundOutput(BoundOutput& output, zarvik::memory::Allocator& allocator)
{
    DestroyValueArray(output.values, allocator);
    DestroyValueArrayConstant(output.valueConstant, allocator);
    Free(allocator, output.nodeMap);
    Free(allocator, output.layerHasRootMotionBone);
    output = BoundOutput();
}

// Each kept transform binding's value index by kind into its node's triple.
template <class FindNode>
void MapSkeletonNodesToValues(const ControllerBindingSet& set, uint32_t keptTransforms, BoundOutput& output,
                              FindNode findNode)
{
    if (output.nodeMap == nullptr)
        return;
    const uint32_t nodes = AvatarNodeCount(output.avatar);
    // Counters start at -1 and are incremented before use, so the first binding of a kind gets
    // value index 0.
    int32_t counters[4] = {-1, -1, -1, -1};
    for (uint32_t i = 0; i < keptTransforms; ++i)
    {
        const TransformBinding& binding = set.transformBindings[i];
        // Besides skipping foreign kinds, this keeps the kind within the bounds of counters.
        if (binding.kind < kTransformPosition || binding.kind > kTransformScale)
            continue;
        // Counted before the node is looked up: if the first position binding has no node and the
        // second has, the second must map to value 1, not 0.
        const int32_t index = ++counters[binding.kind];
        const int32_t node = findNode(i, binding);
        if (node < 0 || uint32_t(node) >= nodes)
            continue;
        // When two bindings name the same node and kind, the later one's index replaces the
        // earlier one's.
        SkeletonTQSMap& map = output.nodeMap[node];
        (binding.kind == kTransformPosition
             ? map.m_TIndex
             : (binding.kind == kTransformRotation ? map.m_QIndex : map.m_SIndex)) = index;
    }
}

// Goes together with KindCount: an index has to be checked against the count of the same kind.
// Both treat kinds other than position and rotation as scale.
math::float4* KindValues(const ValueArray& values, uint32_t kind)
{
    if (kind == kTransformPosition)
        return values.m_PositionValues.Get();
    return kind == kTransformRotation ? values.m_QuaternionValues.Get() : values.m_ScaleValues.Get();
}

uint32_t KindCount(const ValueArray& values, uint32_t kind)
{
    if (kind == kTransformPosition)
        return values.m_PositionCount;
    return kind == kTransformRotation ? values.m_QuaternionCount : values.m_ScaleCount;
}

// These kinds are written straight into the object's memory through targetPtr, so the object has
// to be told afterwards with PostLoad; the other kinds go through a call.
bool IsFieldKind(int32_t kind)
{
    return kind == kBoundValueFloat || kind == kBoundValueBool;
}

// The reverse of the write in ApplyBoundFloatValues. Flags read as exactly 1 or 0, which lie on
// either side of kOnThreshold, so writing a captured value back restores the same state. The
// caller has already excluded unbound entries.
float ReadBoundFloat(const BoundValue& bound)
{
    switch (bound.targetType)
    {
    case kBoundValueFloat:
        return *reinterpret_cast<const float*>(bound.targetPtr);
    case kBoundValueBool:
        return *reinterpret_cast<const uint8_t*>(bound.targetPtr) != 0 ? 1.0f : 0.0f;
    case kBoundValueGameObjectActive:
        return static_cast<GameObject*>(bound.targetObject)->IsSelfActive() ? 1.0f : 0.0f;
    default:
        return bound.customBinding != nullptr ? bound.customBinding->GetFloatValue(bound) : 0.0f;
    }
}

// The scene's values at bind time into the output's value array.
void CaptureDefaultValues(AnimatorGenericBindings& bindings, const ControllerBindingSet& set,
                          bool withHierarchy, uint32_t keptTransforms)
{
    // Needs resolved bindings and a complete output. The variant without hierarchy also needs the
    // node map to be filled, because it is the only route from a node to its value index.
    BoundOutput& output = bindings.output;
    ValueArray& values = *output.values;
    if (withHierarchy)
    {
        uint32_t counters[4] = {};
        for (uint32_t i = 0; i < bindings.transformCount; ++i)
        {
            const BoundValue& bound = bindings.transformBindings[i];
            const uint32_t kind = set.transformBindings[i].kind;
            if (kind < kTransformPosition || kind > kTransformScale)
                continue;
            // The index is used up even when the transform was not found; its slot then keeps the
            // value the array was created with.
            const uint32_t index = counters[kind]++;
            if (bound.targetObject != nullptr && index < KindCount(values, kind))
                KindValues(values, kind)[index] =
                    CurrentLocalValue(*static_cast<Transform*>(bound.targetObject), kind);
        }
    }
    else if (output.avatar != nullptr && output.nodeMap != nullptr && keptTransforms != 0)
    {
        // There are no live transforms to read in this mode, so the avatar's skeleton pose
        // supplies the defaults through the node map.
        if (const SkeletonPose* pose = output.avatar->m_AvatarSkeletonPose.Get())
            SkeletonPoseToValueArray(AvatarNodeCount(output.avatar), *pose, output.nodeMap, values);
    }
    // Float binding i belongs to float value i directly, without counters. Unbound entries leave
    // their slot alone.
    for (uint32_t i = 0; i < bindings.floatCount && i < values.m_FloatCount; ++i)
        if (bindings.floatBindings[i].targetType != kBoundValueUnbound)
            values.m_FloatValues[i] = ReadBoundFloat(bindings.floatBindings[i]);
    for (uint32_t i = 0; i < bindings.pptrCount && i < values.m_IntCount; ++i)
    {
        const BoundValue& bound = bindings.pptrBindings[i];
        if (bound.targetType != kBoundValueUnbound && bound.customBinding != nullptr)
            values.m_IntValues[i] = bound.customBinding->GetPPtrValue(bound);
    }
    // From here the controller's parameter defaults replace captured floats, for the clip values
    // that are mapped to a parameter. This has to follow the float loop above, which would
    // otherwise overwrite them.
    const ControllerClipSet* clipSet = output.clipSet;
    const ControllerConstant* controller = output.controller;
    const ValueArrayConstant* parameters = controller != nullptr ? controller->m_Values.Get() : nullptr;
    const ValueArray* defaults = controller != nullptr ? controller->m_DefaultValues.Get() : nullptr;
    if (clipSet == nullptr || parameters == nullptr || defaults == nullptr)
        return;
    for (uint32_t p = 0; p < clipSet->m_ValueCount && p < parameters->m_ValueCount; ++p)
    {
        const int32_t value = clipSet->m_ValueIndexMap[p];
        // A negative entry means the parameter has no clip value. An index beyond the kept values
        // belongs to one that was cut off in CreateBoundOutput.
        if (value < 0 || uint32_t(value) >= output.valueConstant->m_ValueCount)
            continue;
        const ValueConstant& parameter = parameters->m_ValueArray[p];
        const ValueConstant& bound = output.valueConstant->m_ValueArray[value];
        if (parameter.m_Type != bound.m_Type || parameter.m_Type != ValueTypeFloat)
            continue;
        // Each side has its own index within the float array. If parameter 2 maps to clip value 5,
        // with m_Index 1 for the parameter and 3 for the value, default float 1 is copied into
        // float 3.
        if (parameter.m_Index < defaults->m_FloatCount && bound.m_Index < values.m_FloatCount)
            values.m_FloatValues[bound.m_Index] = defaults->m_FloatValues[parameter.m_Index];
    }
}

// Float and reference bindings resolved on the walk entry each names; PPtr bindings only
// through custom bindings.
void BindProperties(AnimatorGenericBindings& bindings, const ControllerBindingSet& set,
                    const dynamic_array<TransformPathEntry>& walk, bool withHierarchy,
                    const AvatarConstant* avatar)
{
    AnimationBindingRegistry& registry = GetAnimationBindingRegistry();
    const auto entryFor = [&](uint32_t pathHash)
    {
        // With the hierarchy the path hash is matched against the walk directly. Otherwise it is
        // first turned into a skeleton node, and the transform standing for that node is taken.
        return withHierarchy ? FindEntry(walk, pathHash)
                             : FindEntryByNode(walk, FindSkeletonNode(avatar, pathHash));
    };
    // A binding whose path leads to no transform keeps its initial state and is skipped by the
    // later read and write loops.
    for (uint32_t i = 0; i < bindings.floatCount; ++i)
        if (const TransformPathEntry* entry = entryFor(set.floatBindings[i].path))
            registry.BindGeneric(set.floatBindings[i], *entry->transform, bindings.floatBindings[i]);
    for (uint32_t i = 0; i < bindings.pptrCount; ++i)
        if (set.pptrBindings[i].customType != 0)
            if (const TransformPathEntry* entry = entryFor(set.pptrBindings[i].path))
                registry.BindGeneric(set.pptrBindings[i], *entry->transform, bindings.pptrBindings[i]);
}

// Has to run once the targets are final, because objects assigned later would have no callback and
// leave a dangling pointer when destroyed.
void RegisterGenericCallbacks(AnimatorGenericBindings& bindings)
{
    ForEachGenericTarget(bindings, [&](Object* object)
                         { RegisterDestroyCallback(object, &OnGenericTargetDestroyed, &bindings); });
}

// The transform count is passed separately because it can be smaller than the set's: constants may
// have been dropped, and the variant without hierarchy asks for none at all.
AnimatorGenericBindings* AllocateGenericBindings(const ControllerBindingSet& set, uint32_t transforms,
                                                 zarvik::memory::Allocator& allocator)
{
    auto* bindings = NewRecord<AnimatorGenericBindings>(allocator);
    if (bindings == nullptr)
        return nullptr;
    bindings->transformCount = transforms;
    bindings->transformBindings = NewArray<BoundValue>(allocator, transforms);
    bindings->floatCount = set.floatCount;
    bindings->floatBindings = NewArray<BoundValue>(allocator, set.floatCount);
    bindings->pptrCount = set.pptrCount;
    bindings->pptrBindings = NewArray<BoundValue>(allocator, set.pptrCount);
    if ((transforms != 0 && bindings->transformBindings == nullptr) ||
        (set.floatCount != 0 && bindings->floatBindings == nullptr) ||
        (set.pptrCount != 0 && bindings->pptrBindings == nullptr))
    {
        DestroyGenericBindings(bindings, allocator);
        return nullptr;
    }
    return bindings;
}

// The index is the value's position among those of its kind, not the position of the binding in
// its array.
void SetRootIndex(AnimatorGenericBindings& bindings, uint32_t kind, int32_t index)
{
    (kind == kTransformPosition
         ? bindings.rootPositionIndex
         : (kind == kTransformRotation ? bindings.rootRotationIndex : bindings.rootScaleIndex)) = index;
}

// Sends no change message; that is left to ApplyBoundTransformChanges or ApplyRootTransformValues,
// so that many writes can share one message.
void WriteLocalValue(Transform& transform, uint32_t kind, const math::float4& value)
{
    if (kind == kTransformPosition)
        transform.EditLocalPosition() = Vector3f(value.x, value.y, value.z);
    else if (kind == kTransformRotation)
    {
        // Blended rotations need not have unit length, and a transform's local rotation should.
        const math::float4 q = math::normalise(value);
        transform.EditLocalRotation() = Quaternionf(q.x, q.y, q.z, q.w);
    }
    else
    {
        transform.EditLocalScale() = Vector3f(value.x, value.y, value.z);
        transform.RecalculateScaleKind();
    }
}

// With perChild the root itself gets no message, only its direct children do. An empty mask sends
// nothing.
void NotifyTransformChange(Transform& root, uint32_t mask, bool perChild)
{
    if (mask == 0)
        return;
    if (!perChild)
    {
        root.SendTransformChanged(static_cast<int32_t>(mask));
        return;
    }
    for (int32_t i = 0; i < root.GetChildrenCount(); ++i)
        if (Transform* child = root.GetChild(i))
            child->SendTransformChanged(static_cast<int32_t>(mask));
}
} // namespace

// Clears out first, so an array can be reused. The root is always the first entry, and transforms
// without a matching node are listed too, with a negative index.
void CollectTransformPathHashes(Transform& root, const AvatarConstant* avatar, SkeletonNodeLookup lookup,
                                dynamic_array<TransformPathEntry>& out)
{
    out.clear();
    CollectBelow(root, kCRC32Start, avatar, lookup, out);
}

// An avatar without a skeleton gives a valid empty record; null is returned only when an
// allocation fails. Nodes outside the human bones and their hip ancestors keep a null transform.
AvatarBindings* CreateAvatarBindings(Transform& root, const AvatarConstant* avatar,
                                     zarvik::memory::Allocator& allocator)
{
    auto* bindings = NewRecord<AvatarBindings>(allocator);
    if (bindings == nullptr)
        return nullptr;
    const Skeleton* skeleton = AvatarSkeleton(avatar);
    const uint32_t nodes = AvatarNodeCount(avatar);
    bindings->nodeTransforms = NewArray<Transform*>(allocator, nodes);
    bool* marked = NewArray<bool>(allocator, nodes);
    if (nodes != 0 && (bindings->nodeTransforms == nullptr || marked == nullptr))
    {
        Free(allocator, marked);
        DestroyAvatarBindings(bindings, allocator);
        return nullptr;
    }
    // Set only after both allocations succeeded, so that the failure path above destroys a record
    // with no nodes to loop over.
    bindings->nodeCount = nodes;
    if (nodes == 0)
        return bindings;
    dynamic_array<TransformPathEntry> walk(kMemTempAlloc);
    CollectTransformPathHashes(root, avatar, SkeletonNodeLookup::kNodeIDs, walk);
    MarkHumanNodes(*avatar, *skeleton, marked);
    for (const TransformPathEntry& entry : walk)
        if (entry.nodeIndex >= 0 && marked[entry.nodeIndex])
        {
            // If two transforms share a path, the later one in the walk wins here, whereas
            // FindEntry takes the first.
            bindings->nodeTransforms[entry.nodeIndex] = entry.transform;
            // Scale is left out because ApplySkeletonPoseToTransforms writes only position and
            // rotation. The mask stays at its initial value when nothing was bound.
            bindings->changeMask = kPositionChanged | kRotationChanged;
        }
    Free(allocator, marked);
    // Done after the walk, so a transform that was replaced by a later one with the same path gets
    // no callback.
    for (uint32_t i = 0; i < nodes; ++i)
        RegisterDestroyCallback(bindings->nodeTransforms[i], &OnAvatarTargetDestroyed, bindings);
    return bindings;
}

// Fills the same record type as CreateAvatarBindings but only its exposed part; the node array
// stays empty. Nodes are matched by name ID instead of path ID.
AvatarBindings* CreateExposedTransformBindings(Transform& root, const AvatarConstant* avatar,
                                               zarvik::memory::Allocator& allocator)
{
    auto* bindings = NewRecord<AvatarBindings>(allocator);
    if (bindings == nullptr)
        return nullptr;
    dynamic_array<TransformPathEntry> walk(kMemTempAlloc);
    CollectTransformPathHashes(root, avatar, SkeletonNodeLookup::kNameIDs, walk);
    // The hook may not be installed; each transform then counts as having no root bone.
    const auto rootBoneHash = HookSlot<AnimationRendererHooks>::Get().getSkinnedMeshRootBoneNameHash;
    dynamic_array<ExposedTransform> exposed(kMemTempAlloc);
    for (const TransformPathEntry& entry : walk)
    {
        // Only direct children of the root are exposed, although the walk covers the whole
        // hierarchy.
        if (entry.transform->GetParent() != &root)
            continue;
        ExposedTransform transform{entry.transform, entry.nodeIndex, entry.nodeIndex};
        const uint32_t rootBone =
            rootBoneHash != nullptr ? rootBoneHash(entry.transform->GetGameObject()) : 0;
        if (rootBone != 0)
        {
            const int32_t node = FindSkeletonNode(avatar, rootBone);
            // A skinned mesh follows its root bone instead of its own node: with own node 12 and
            // root bone node 3, updateIndex becomes 3. A root bone the skeleton lacks leaves 12 in
            // place.
            if (node != -1)
                transform.updateIndex = node;
        }
        // Tested after the redirection, so a transform without a node of its own is still kept if
        // its root bone was found.
        if (transform.updateIndex != -1)
            exposed.push_back(transform);
    }
    const uint32_t count = static_cast<uint32_t>(exposed.size());
    bindings->exposedTransforms = NewArray<ExposedTransform>(allocator, count);
    if (count != 0 && bindings->exposedTransforms == nullptr)
    {
        DestroyAvatarBindings(bindings, allocator);
        return nullptr;
    }
    // As with nodeCount, the count follows the successful allocation, so the destroy call above
    // has no entries to visit.
    bindings->exposedCount = count;
    std::copy(exposed.begin(), exposed.end(), bindings->exposedTransforms);
    for (uint32_t i = 0; i < count; ++i)
        RegisterDestroyCallback(bindings->exposedTransforms[i].transform, &OnAvatarTargetDestroyed, bindings);
    return bindings;
}

// Passes the same function and record address as the registration, which is how the right callback
// is found.
void UnregisterAvatarBindingCallbacks(AvatarBindings& bindings)
{
    for (uint32_t i = 0; i < bindings.nodeCount; ++i)
        UnregisterDestroyCallback(bindings.nodeTransforms[i], &OnAvatarTargetDestroyed, &bindings);
    for (uint32_t i = 0; i < bindings.exposedCount; ++i)
        UnregisterDestroyCallback(bindings.exposedTransforms[i].transform, &OnAvatarTargetDestroyed,
                                  &bindings);
}

// Callbacks go first: removing them needs the target arrays, and one left behind would later be
// called with the address of a freed record.
void DestroyAvatarBindings(AvatarBindings* bindings, zarvik::memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    UnregisterAvatarBindingCallbacks(*bindings);
    Free(allocator, bindings->nodeTransforms);
    Free(allocator, bindings->exposedTransforms);
    bindings->~AvatarBindings();
    allocator.Deallocate(bindings);
}

// Binds against the live hierarchy. The order is fixed: the kept count sizes the arrays, targets
// are resolved next, then output and node map are built, and defaults are captured last. If an
// allocation fails the result is null.
AnimatorGenericBindings* CreateGenericBindings(const ControllerBindingSet& set, Transform& root,
                                               const AvatarConstant* avatar,
                                               const ControllerConstant* controller,
                                               bool allowConstantOptimization,
                                               zarvik::memory::Allocator& allocator)
{
    dynamic_array<TransformPathEntry> walk(kMemTempAlloc);
    CollectTransformPathHashes(root, avatar, SkeletonNodeLookup::kNodeIDs, walk);
    // Compares constants with the live transforms, so the result depends on the state of the scene
    // at the moment of binding.
    const uint32_t kept = allowConstantOptimization
                              ? CountTransformBindingsToKeep(set, CurrentValues{&walk, avatar})
                              : set.transformCount;
    AnimatorGenericBindings* bindings = AllocateGenericBindings(set, kept, allocator);
    if (bindings == nullptr)
        return nullptr;
    // True only if the whole constant tail was dropped; one changed constant makes it false. With
    // the optimisation allowed it is also true for a set without constants, as kept then equals
    // constantStart.
    bindings->constantsSkipped = allowConstantOptimization && kept == set.constantStart;
    dynamic_array<const TransformPathEntry*> entries(kMemTempAlloc);
    entries.resize_initialized(kept, nullptr);
    int32_t counters[4] = {};
    for (uint32_t i = 0; i < kept; ++i)
    {
        const TransformBinding& binding = set.transformBindings[i];
        BoundValue& bound = bindings->transformBindings[i];
        // Stored before the transform is looked up, because ApplyBoundTransformTRS counts value
        // indices by this type, for unresolved bindings as well.
        bound.targetType = static_cast<int32_t>(binding.kind);
        if (binding.kind < kTransformPosition || binding.kind > kTransformScale)
            continue;
        const int32_t index = counters[binding.kind]++;
        // Remembered so that the node map can be filled later without searching the walk again.
        entries[i] = FindEntry(walk, binding.pathHash);
        if (entries[i] == nullptr)
            continue;
        bound.targetObject = entries[i]->transform;
        bound.targetInstanceID = entries[i]->transform->GetInstanceID();
        // Gathered once at bind time and sent whole on each apply, whatever actually changed. A
        // single scale binding is enough to report the full set of changes.
        bindings->changeMask |=
            binding.kind == kTransformScale ? uint32_t(kTRSChanged) : uint32_t(kPositionAndRotationChanged);
        // Remembers where the root's own values are, so that it can be skipped with the other
        // transforms and written separately by ApplyRootTransformValues.
        if (entries[i]->transform == &root)
            SetRootIndex(*bindings, binding.kind, index);
    }
    BindProperties(*bindings, set, walk, true, avatar);
    if (!CreateBoundOutput(bindings->output, set, kept, avatar, controller, allocator))
    {
        DestroyGenericBindings(bindings, allocator);
        return nullptr;
    }
    // A binding whose transform was not found, or has no skeleton node, returns -1 and stays out
    // of the map.
    MapSkeletonNodesToValues(set, kept, bindings->output,
                             [&](uint32_t i, const TransformBinding&)
                             { return entries[i] != nullptr ? entries[i]->nodeIndex : -1; });
    RegisterGenericCallbacks(*bindings);
    CaptureDefaultValues(*bindings, set, true, kept);
    return bindings;
}

// For a hierarchy whose inner transforms may not exist. Transform values reach skeleton nodes
// through the node map instead of bound transforms; floats and references still bind to the
// transforms that are present.
AnimatorGenericBindings* CreateGenericBindingsOptimized(const ControllerBindingSet& set, Transform& root,
                                                        const AvatarConstant* avatar,
                                                        const ControllerConstant* controller,
                                                        bool allowConstantOptimization,
                                                        zarvik::memory::Allocator& allocator)
{
    dynamic_array<TransformPathEntry> walk(kMemTempAlloc);
    CollectTransformPathHashes(root, avatar, SkeletonNodeLookup::kNameIDs, walk);
    // Without a walk the constants are compared with the avatar's skeleton pose instead of the
    // scene.
    const uint32_t kept = allowConstantOptimization
                              ? CountTransformBindingsToKeep(set, CurrentValues{nullptr, avatar})
                              : set.transformCount;
    // No transform bindings are allocated; kept still decides how many values the output holds and
    // how many are mapped to nodes.
    AnimatorGenericBindings* bindings = AllocateGenericBindings(set, 0, allocator);
    if (bindings == nullptr)
        return nullptr;
    bindings->constantsSkipped = allowConstantOptimization && kept == set.constantStart;
    BindProperties(*bindings, set, walk, false, avatar);
    if (!CreateBoundOutput(bindings->output, set, kept, avatar, controller, allocator))
    {
        DestroyGenericBindings(bindings, allocator);
        return nullptr;
    }
    // The node comes straight from the path hash, so it does not matter whether a transform exists
    // for it.
    MapSkeletonNodesToValues(set, kept, bindings->output,
                             [&](uint32_t, const TransformBinding& binding)
                             { return FindSkeletonNode(avatar, binding.pathHash); });
    RegisterGenericCallbacks(*bindings);
    CaptureDefaultValues(*bindings, set, false, kept);
    return bindings;
}

void UnregisterGenericBindingCallbacks(AnimatorGenericBindings& bindings)
{
    ForEachGenericTarget(bindings, [&](Object* object)
                         { UnregisterDestroyCallback(object, &OnGenericTargetDestroyed, &bindings); });
}

// Accepts null. The order is that of DestroyAvatarBindings, for the same reason.
void DestroyGenericBindings(AnimatorGenericBindings* bindings, zarvik::memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    UnregisterGenericBindingCallbacks(*bindings);
    DestroyBoundOutput(bindings->output, allocator);
    Free(allocator, bindings->transformBindings);
    Free(allocator, bindings->floatBindings);
    Free(allocator, bindings->pptrBindings);
    bindings->~AnimatorGenericBindings();
    allocator.Deallocate(bindings);
}

// skip is left unwritten, for instance a root that is handled on its own; null skips nothing. The
// caller sends the change messages afterwards.
void ApplyBoundTransformTRS(const AnimatorGenericBindings& bindings, const ValueArray& values,
                            const Transform* skip)
{
    uint32_t counters[4] = {};
    // Indexed by kind, so the position, rotation and scale kinds must be 1, 2 and 3. Slot 0 is a
    // filler that the range check below never reaches.
    const math::float4* kindValues[4] = {nullptr, values.m_PositionValues.Get(),
                                         values.m_QuaternionValues.Get(), values.m_ScaleValues.Get()};
    const uint32_t kindCounts[4] = {0, values.m_PositionCount, values.m_QuaternionCount, values.m_ScaleCount};
    for (uint32_t i = 0; i < bindings.transformCount; ++i)
    {
        const BoundValue& bound = bindings.transformBindings[i];
        const uint32_t kind = static_cast<uint32_t>(bound.targetType);
        if (kind < kTransformPosition || kind > kTransformScale)
            continue;
        // Advanced before the checks for missing, skipped or out-of-range entries, which keeps the
        // count in step with the one made at bind time.
        const uint32_t index = counters[kind]++;
        auto* transform = static_cast<Transform*>(bound.targetObject);
        if (transform == nullptr || transform == skip || index >= kindCounts[kind])
            continue;
        WriteLocalValue(*transform, kind, kindValues[kind][index]);
    }
}

void ApplySkeletonPoseToTransforms(const AvatarBindings& bindings, const SkeletonPose& pose)
{
    const uint32_t count = std::min(bindings.nodeCount, pose.m_Count);
    // Starts at 1, so node 0, the skeleton's root node, is never written here.
    for (uint32_t node = 1; node < count; ++node)
    {
        Transform* transform = bindings.nodeTransforms[node];
        if (transform == nullptr)
            continue;
        WriteLocalValue(*transform, kTransformPosition, pose.m_X[node].t);
        WriteLocalValue(*transform, kTransformRotation, pose.m_X[node].q);
    }
}

// Bits that the generic bindings have already announced are not sent twice. If both masks hold
// position and rotation, the second is 0 and no message goes out; if the generic mask is 0, the
// avatar's is sent in full.
void ApplyBoundTransformChanges(Transform& root, const AnimatorGenericBindings& generic,
                                const AvatarBindings& avatar, bool perChild)
{
    NotifyTransformChange(root, generic.changeMask, perChild);
    NotifyTransformChange(root, avatar.changeMask & ~generic.changeMask, perChild);
}

// Takes a global pose, in contrast to ApplySkeletonPoseToTransforms, which writes local values.
// Each transform is placed on the node in updateIndex, which may be a mesh's root bone.
void ApplyExposedTransforms(const AvatarBindings& bindings, const SkeletonPose& globalPose)
{
    for (uint32_t i = 0; i < bindings.exposedCount; ++i)
    {
        const ExposedTransform& exposed = bindings.exposedTransforms[i];
        if (exposed.transform == nullptr || exposed.updateIndex < 0 ||
            uint32_t(exposed.updateIndex) >= globalPose.m_Count)
            continue;
        const math::xform& x = globalPose.m_X[exposed.updateIndex];
        const math::float4 q = math::normalise(x.q);
        exposed.transform->SetPositionAndRotation(Vector3f(x.t.x, x.t.y, x.t.z),
                                                  Quaternionf(q.x, q.y, q.z, q.w));
    }
}

void ApplyBoundFloatValues(const AnimatorGenericBindings& bindings, const ValueArray& values)
{
    // The object whose fields were written but which has not been told yet. Runs of bindings on
    // one object share a PostLoad: the targets A, A, B, A give three calls, for A, B and A.
    Object* remembered = nullptr;
    const uint32_t count = std::min(bindings.floatCount, values.m_FloatCount);
    for (uint32_t i = 0; i < count; ++i)
    {
        const BoundValue& bound = bindings.floatBindings[i];
        if (bound.targetType == kBoundValueUnbound)
            continue;
        const float value = values.m_FloatValues[i];
        // The previous object is finished before the first write to the next one. Bindings of
        // other kinds in between neither end a run nor start one.
        if (IsFieldKind(bound.targetType) && bound.targetObject != remembered)
        {
            if (remembered != nullptr)
                remembered->PostLoad(kPostLoadAnimatedFields);
            remembered = bound.targetObject;
        }
        switch (bound.targetType)
        {
        case kBoundValueGameObjectActive:
        {
            auto* gameObject = static_cast<GameObject*>(bound.targetObject);
            // The sign is ignored: -1 activates the object, while 0.0005 deactivates it.
            if (std::fabs(value) > kOnThreshold)
                gameObject->Activate();
            else
                gameObject->Deactivate();
            break;
        }
        case kBoundValueBool:
            *reinterpret_cast<uint8_t*>(bound.targetPtr) = std::fabs(value) > kOnThreshold ? 1 : 0;
            break;
        case kBoundValueFloat:
            *reinterpret_cast<float*>(bound.targetPtr) = value;
            break;
        default:
            // Kinds that are neither a field nor the active state are handed to their custom
            // binding; without one the value is dropped.
            if (bound.customBinding != nullptr)
                bound.customBinding->SetFloatValue(bound, value);
            break;
        }
    }
    // The loop tells an object only when the next one begins, so the last one is still waiting
    // here.
    if (remembered != nullptr)
        remembered->PostLoad(kPostLoadAnimatedFields);
}

// Uses the same test as the capture in CaptureDefaultValues, so the references that are written
// are those whose defaults were read.
void ApplyBoundIntValues(const AnimatorGenericBindings& bindings, const ValueArray& values)
{
    const uint32_t count = std::min(bindings.pptrCount, values.m_IntCount);
    for (uint32_t i = 0; i < count; ++i)
    {
        const BoundValue& bound = bindings.pptrBindings[i];
        if (bound.targetType != kBoundValueUnbound && bound.customBinding != nullptr)
            bound.customBinding->SetPPtrValue(bound, values.m_IntValues[i]);
    }
}

// The indices are set only by CreateGenericBindings, and only for bindings that resolved to the
// root transform itself.
bool HasRootTransformValues(const AnimatorGenericBindings& bindings)
{
    return bindings.rootPositionIndex != -1 || bindings.rootRotationIndex != -1 ||
           bindings.rootScaleIndex != -1;
}

// Writes the values that ApplyBoundTransformTRS leaves out when it is given the root as skip.
void ApplyRootTransformValues(const AnimatorGenericBindings& bindings, const ValueArray& values,
                              Transform& root)
{
    int32_t changed = 0;
    const struct
    {
        int32_t index;
        uint32_t kind;
        uint32_t count;
        int32_t bit;
    } roots[] = {{bindings.rootPositionIndex, kTransformPosition, values.m_PositionCount, kPositionChanged},
                 {bindings.rootRotationIndex, kTransformRotation, values.m_QuaternionCount, kRotationChanged},
                 {bindings.rootScaleIndex, kTransformScale, values.m_ScaleCount, kScaleChanged}};
    for (const auto& entry : roots)
    {
        // An index past the count of its kind is ignored, as in ApplyBoundTransformTRS.
        if (entry.index < 0 || uint32_t(entry.index) >= entry.count)
            continue;
        WriteLocalValue(root, entry.kind, KindValues(values, entry.kind)[entry.index]);
        // Collects bits only for values really written, unlike the bind-time mask that covers the
        // whole record.
        changed |= entry.bit;
    }
    root.SendTransformChanged(changed);
}
