// Reads arbitrary bytes as a stored animator controller, animation clip or avatar, checks
// and post-loads it, walks what was read and writes it again. Byte 0: bit 0 as
// FuzzedStoredBytes (the rest laid over a valid seed with exclusive or, or the bytes as they
// are); bit 2 the avatar, else bit 1 the clip, else the controller. Every input must load or be refused
// without reading outside its bytes or walking an array past its elements.

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Testing/AvatarTreeBuilder.h"
#include "Runtime/Animation/Testing/ControllerTreeBuilder.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/FuzzInput.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
// The subsystems the scene runtime is started with. The asset classes created below need the
// animation one.
constexpr const EngineSubsystem* kAnimationFuzzRows[] = {&kAnimationSubsystem};

// Takes the place of the log printer and drops each message, since broken input can log on nearly
// every run.
int Quiet(int, const char*, va_list)
{
    return 0;
}

// The cast is unchecked, so the class ID must be the one that belongs to T. The caller owns the
// object and ends it with DeleteObject.
template <class T> T* New(int32_t classID)
{
    return static_cast<T*>(CreateObjectOfClass(classID, 0, kMemDefault, kCreateObjectDefault));
}

// An asset of the class made by build, as stored.
template <class T> dynamic_array<uint8_t> StoredSeed(int32_t classID, void (*build)(T&))
{
    auto* asset = New<T>(classID);
    build(*asset);
    dynamic_array<uint8_t> bytes(kMemDefault);
    // The bytes are a full copy of the stored form, so the asset can be deleted before they are
    // returned.
    WriteObjectToMemory(*asset, bytes, 0);
    DeleteObject(asset);
    return bytes;
}

// Builds a clip with a float curve on a nested path, a curve on another class and an event, so
// that the stored bytes hold several kinds of content for the fuzzer to disturb.
dynamic_array<uint8_t> StoredSeedClip()
{
    auto* clip = New<AnimationClip>(ClassID::AnimationClip);
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 1.0f));
    curve.AddKey(Keyframe(1.0f, 2.0f));
    clip->SetCurve("A/B", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.x", &curve);
    clip->SetCurve("A", ClassID::GameObject, PPtr<MonoScript>(), "m_IsActive", &curve);
    AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "Step";
    clip->AddRuntimeEvent(event);
    dynamic_array<uint8_t> bytes(kMemDefault);
    WriteObjectToMemory(*clip, bytes, 0);
    DeleteObject(clip);
    return bytes;
}

struct Setup
{
    Setup()
    {
        // The runtime must be up before the first seed is made, because the seeds are real objects
        // created by class ID.
        StartSceneRuntime(kAnimationFuzzRows);
        SetLogPrintHook(&Quiet);
        controller = StoredSeed<AnimatorController>(ClassID::AnimatorController, &BuildSampleController);
        clip = StoredSeedClip();
        avatar = StoredSeed<Avatar>(ClassID::Avatar, &BuildSampleAvatar);
    }
    dynamic_array<uint8_t> controller{kMemDefault};
    dynamic_array<uint8_t> clip{kMemDefault};
    dynamic_array<uint8_t> avatar{kMemDefault};
};

// Sums every element the arrays' counts promise, so a count beyond its elements is a read
// outside the allocation.
struct TreeWalk
{
    uint64_t sum = 0;

    // For arrays that hold their elements in place. The count is trusted as it stands, which is
    // what turns a wrong count into a detectable read.
    template <class T> void Elements(uint32_t count, const OffsetPtr<T>& array)
    {
        for (uint32_t i = 0; i < count; ++i)
            Visit(array[i]);
    }
    // For arrays of pointers to records. A null entry is passed over, so three entries with an
    // empty second one visit two records.
    template <class T> void Records(uint32_t count, const OffsetPtr<OffsetPtr<T>>& array)
    {
        for (uint32_t i = 0; i < count; ++i)
            if (!array[i].IsNull())
                Visit(*array[i].Get());
    }
    void Visit(uint32_t value) { sum += value; }
    // Going through unsigned keeps the addition defined for negative values: -1 adds 4294967295.
    void Visit(int32_t value) { sum += uint32_t(value); }
    // A comparison is added and not the number itself, because converting a NaN or a huge float to
    // an integer is undefined. A NaN simply adds 1.
    void Visit(float value) { sum += value != 0.0f; }
    void Visit(const BlendPosition& position) { sum += position.x != position.y; }
    void Visit(const MotionNeighborList& list) { Elements(list.m_Count, list.m_NeighborArray); }
    void Visit(const LeafInfoConstant& leaf) { Elements(leaf.m_Count, leaf.m_IDArray); }
    void Visit(const ConditionConstant& condition) { sum += condition.m_EventID; }
    void Visit(const TransitionConstant& transition)
    {
        Records(transition.m_ConditionConstantCount, transition.m_ConditionConstantArray);
    }
    void Visit(const BlendTreeNodeConstant& node)
    {
        // Child indices are summed and not followed, so a tree whose nodes name each other in a
        // circle cannot make the walk run forever.
        Elements(node.m_ChildCount, node.m_ChildIndices);
        if (const Blend1dDataConstant* data = node.m_Blend1dData.Get())
            Elements(data->m_ChildCount, data->m_ChildThresholdArray);
        if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
        {
            // Each of these arrays has its own count, so each is walked by that count and none is
            // assumed to match another.
            Elements(data->m_ChildPositionCount, data->m_ChildPositionArray);
            Elements(data->m_ChildMagnitudeCount, data->m_ChildMagnitudeArray);
            Elements(data->m_ChildPairVectorCount, data->m_ChildPairVectorArray);
            Elements(data->m_ChildPairAvgMagInvCount, data->m_ChildPairAvgMagInvArray);
            Elements(data->m_ChildNeighborListCount, data->m_ChildNeighborListArray);
        }
    }
    void Visit(const BlendTreeConstant& tree) { Records(tree.m_NodeCount, tree.m_NodeArray); }
    void Visit(const StateConstant& state)
    {
        Records(state.m_TransitionConstantCount, state.m_TransitionConstantArray);
        // The index array and the leaf array share one count, so both must have that many
        // elements. The trees themselves are counted separately.
        Elements(state.m_BlendTreeCount, state.m_BlendTreeConstantIndexArray);
        Elements(state.m_BlendTreeCount, state.m_LeafInfoArray);
        Records(state.m_BlendTreeConstantCount, state.m_BlendTreeConstantArray);
    }
    void Visit(const StateMachineConstant& machine)
    {
        Records(machine.m_StateConstantCount, machine.m_StateConstantArray);
        Records(machine.m_AnyStateTransitionConstantCount, machine.m_AnyStateTransitionConstantArray);
    }
    void Visit(const LayerConstant& layer)
    {
        if (const SkeletonMask* mask = layer.m_SkeletonMask.Get())
            for (uint32_t i = 0; i < mask->m_Count; ++i)
                sum += mask->m_Data[i].m_PathHash;
    }
    void Visit(const Node& node) { sum += uint32_t(node.m_ParentId) + uint32_t(node.m_AxesId); }
    void Visit(const Axes& axes) { sum += axes.m_Type; }
    void Visit(const math::xform& x) { sum += x.q.w != 0.0f; }
    void Visit(const Handle& handle) { sum += handle.m_ID; }
    void Visit(const human::Collider& collider) { sum += collider.m_Type; }
    // Takes a pointer so that callers can pass an optional skeleton without testing it first.
    void Visit(const Skeleton* skeleton)
    {
        if (skeleton == nullptr)
            return;
        Elements(skeleton->m_Count, skeleton->m_Node);
        Elements(skeleton->m_Count, skeleton->m_ID);
        Elements(skeleton->m_AxesCount, skeleton->m_AxesArray);
        // Every node's parent and axes must be usable as indices.
        for (uint32_t i = 0; i < skeleton->m_Count; ++i)
        {
            const Node& node = skeleton->m_Node[i];
            // A value of -1 means no parent, and likewise no axes below. Any other value is used
            // as an index without a check, so loading must already have dealt with bad ones: in a
            // skeleton of 3 nodes, a parent of 3 would read past the end.
            if (node.m_ParentId != -1)
                sum += skeleton->m_ID[node.m_ParentId];
            if (node.m_AxesId != -1)
                Visit(skeleton->m_AxesArray[node.m_AxesId]);
        }
    }
    void Visit(const SkeletonPose* pose)
    {
        if (pose != nullptr)
            Elements(pose->m_Count, pose->m_X);
    }
    void Visit(const AvatarConstant& root)
    {
        Visit(root.m_AvatarSkeleton.Get());
        Visit(root.m_AvatarSkeletonPose.Get());
        Visit(root.m_DefaultPose.Get());
        Elements(root.m_SkeletonNameIDCount, root.m_SkeletonNameIDArray);
        Elements(root.m_HumanSkeletonIndexCount, root.m_HumanSkeletonIndexArray);
        Elements(root.m_HumanSkeletonReverseIndexCount, root.m_HumanSkeletonReverseIndexArray);
        Visit(root.m_RootMotionSkeleton.Get());
        Visit(root.m_RootMotionSkeletonPose.Get());
        Elements(root.m_RootMotionSkeletonIndexCount, root.m_RootMotionSkeletonIndexArray);
        // The human part is optional, and its skeleton and pose may be null on their own, which
        // the pointer overloads accept.
        if (const Human* human = root.m_Human.Get())
        {
            Visit(human->m_Skeleton.Get());
            Visit(human->m_SkeletonPose.Get());
            Elements(human->m_HandlesCount, human->m_Handles);
            Elements(human->m_ColliderCount, human->m_ColliderArray);
        }
    }
    void Visit(const ControllerConstant& root)
    {
        Records(root.m_LayerCount, root.m_LayerArray);
        Records(root.m_StateMachineCount, root.m_StateMachineArray);
        // Parameter types and their default values are separate optional blocks, so one may be
        // present without the other.
        if (const ValueArrayConstant* values = root.m_Values.Get())
            for (uint32_t i = 0; i < values->m_ValueCount; ++i)
                sum += values->m_ValueArray[i].m_Type;
        if (const ValueArray* defaults = root.m_DefaultValues.Get())
        {
            for (uint32_t i = 0; i < defaults->m_BoolCount; ++i)
                sum += defaults->m_BoolValues[i];
            Elements(defaults->m_IntCount, defaults->m_IntValues);
            Elements(defaults->m_FloatCount, defaults->m_FloatValues);
        }
    }
};

void UseController(const dynamic_array<uint8_t>& bytes)
{
    auto* controller = New<AnimatorController>(ClassID::AnimatorController);
    ReadObjectFromMemory(*controller, bytes, 0);
    controller->PostLoad(0);
    TreeWalk walk;
    // The constant can be null after loading. The steps after the walk run either way, so an
    // object without one is looked up in and written too.
    if (const ControllerConstant* root = controller->GetControllerConstant())
        walk.Visit(*root);
    // The low 32 bits of the sum serve as an arbitrary ID, so the name lookup is tried with
    // numbers that need not belong to any string.
    controller->StringFromID(static_cast<uint32_t>(walk.sum));
    dynamic_array<uint8_t> written(kMemDefault);
    // Writing goes over the loaded data once more through the serializer. The result is thrown
    // away, as the run itself is the test.
    WriteObjectToMemory(*controller, written, 0);
    DeleteObject(controller);
}

// A clip is not handed to the tree walk. Asking for its range and its statistics makes the clip go
// over its own loaded data instead.
void UseClip(const dynamic_array<uint8_t>& bytes)
{
    auto* clip = New<AnimationClip>(ClassID::AnimationClip);
    ReadObjectFromMemory(*clip, bytes, 0);
    clip->PostLoad(0);
    clip->GetRange();
    AnimationClipStats stats;
    clip->GetStats(stats);
    dynamic_array<uint8_t> written(kMemDefault);
    WriteObjectToMemory(*clip, written, 0);
    DeleteObject(clip);
}
void UseAvatar(const dynamic_array<uint8_t>& bytes)
{
    auto* avatar = New<Avatar>(ClassID::Avatar);
    ReadObjectFromMemory(*avatar, bytes, 0);
    // The consistency check comes between reading and post-loading, so PostLoad works on data that
    // has already been through it.
    avatar->CheckConsistency();
    avatar->PostLoad(0);
    TreeWalk walk;
    if (const AvatarConstant* root = avatar->GetAvatarConstant())
        walk.Visit(*root);
    // The loop starts one below the first bone and ends one past the last, so the lookup is also
    // tried with an index out of range on each side.
    for (int32_t bone = -1; bone <= Avatar::kHumanSkeletonBoneCount; ++bone)
        walk.Visit(avatar->GetHumanSkeletonIndex(bone));
    // The three getters are called for the reads they make. Their sum goes through the float
    // overload, so a NaN does no harm here.
    walk.Visit(avatar->GetLeftFeetBottomHeight() + avatar->GetRightFeetBottomHeight() +
               avatar->GetHumanScale());
    dynamic_array<uint8_t> written(kMemDefault);
    WriteObjectToMemory(*avatar, written, 0);
    DeleteObject(avatar);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first call and kept for the life of the process, so the runtime is started and
    // the seeds are stored once and not for each input.
    static Setup setup;
    // Byte 0 selects the asset, so an empty input has nothing to choose with.
    if (size == 0)
        return 0;
    // The avatar bit wins over the clip bit: a first byte of 6 reads an avatar, 2 or 3 a clip, and
    // 0 or 1 a controller.
    const bool avatar = (data[0] & 4) != 0;
    const bool clip = !avatar && (data[0] & 2) != 0;
    const dynamic_array<uint8_t>& seed = avatar ? setup.avatar : clip ? setup.clip : setup.controller;
    // The input is passed whole, first byte included, because bit 0 of that byte chooses how the
    // bytes are made. The seed is const, so one run cannot alter it for the next.
    const dynamic_array<uint8_t> bytes = FuzzedStoredBytes(seed, data, size);
    if (avatar)
        UseAvatar(bytes);
    else if (clip)
        UseClip(bytes);
    else
        UseController(bytes);
    // Zero tells libFuzzer that the input was handled normally, whether the asset loaded or was
    // refused.
    return 0;
}
