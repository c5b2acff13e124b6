/*
 * Takes the root motion out of the bone at the end of the avatar's root motion chain, so that the
 * motion is not applied twice when the root itself moves. The chain is loaded from the value
 * arrays, the bone is re-expressed relative to the motion transform, and the bound channels are
 * written back in place. The start, stop and current values go through the same two workspace
 * poses one after another, each pass overwriting the last.
 */
#include "Runtime/Animation/kinetra/RootMotionBone.h"

#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animation/kinetra/ControllerRuntime.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"
#include "Runtime/Animation/kinetra/SkeletonPoseValues.h"

namespace
{
// Goes from chain node to avatar node to value indices. Null means the node has no binding, and
// both loops then skip its values.
const SkeletonTQSMap* ChainNodeMap(const BoundOutput& bindings, const AvatarConstant& avatar, uint32_t node)
{
    if (bindings.nodeMap == nullptr || node >= avatar.m_RootMotionSkeletonIndexCount)
        return nullptr;
    const int32_t avatarNode = avatar.m_RootMotionSkeletonIndexArray.Get()[node];
    return avatarNode < 0 ? nullptr : bindings.nodeMap + avatarNode;
}
} // namespace

void RootMotionBoneToMotionSpace(const BoundOutput& bindings, const math::xform& motionX, ValueArray& values,
                                 AvatarWorkspace& workspace)
{
    const AvatarConstant& avatar = *bindings.avatar;
    // Without bound transforms the chain has nothing to write back.
    if (avatar.m_RootMotionSkeleton.IsNull() || workspace.m_RootMotionPoses[0] == nullptr ||
        bindings.nodeMap == nullptr)
        return;
    const Skeleton& skeleton = *avatar.m_RootMotionSkeleton.Get();
    // Without a default pose of its own the chain rests at identities.
    const math::xform* defaults =
        avatar.m_RootMotionSkeletonPose.IsNull() ? nullptr : avatar.m_RootMotionSkeletonPose->m_X.Get();
    SkeletonPose& localPose = *workspace.m_RootMotionPoses[0];
    SkeletonPose& globalPose = *workspace.m_RootMotionPoses[1];
    math::xform* local = localPose.m_X.Get();
    const uint32_t count = skeleton.m_Count;
    if (count == 0)
        return;
    // Each node starts from its default, and only channels with an index of 0 or more replace it,
    // so a node with just a bound rotation keeps its default translation and scale.
    for (uint32_t i = 0; i < count; ++i)
    {
        const SkeletonTQSMap* map = ChainNodeMap(bindings, avatar, i);
        local[i] = defaults != nullptr ? defaults[i] : math::xform();
        if (map == nullptr)
            continue;
        if (map->m_TIndex >= 0)
            local[i].t = values.m_PositionValues.Get()[map->m_TIndex];
        if (map->m_QIndex >= 0)
            local[i].q = values.m_QuaternionValues.Get()[map->m_QIndex];
        if (map->m_SIndex >= 0)
            local[i].s = values.m_ScaleValues.Get()[map->m_SIndex];
    }
    SkeletonPose::LocalToGlobal(skeleton, localPose, globalPose);
    const int32_t bone = int32_t(count) - 1;
    // Taken before the root changes, because this is the placement the bone must keep while the
    // motion transform moves in above it.
    const math::xform boneGlobal = globalPose.m_X.Get()[bone];
    local[0] = motionX;
    const int32_t parent = bone > 0 ? skeleton.m_Node.Get()[bone].m_ParentId : -1;
    // With the root at the motion transform, the parent's global is rebuilt and the bone's local
    // solved to reach its old global. If the bone sits directly under the root at x = 5 and the
    // motion is at x = 3, without rotation, its local x becomes 2. A chain of one node has no
    // parent, so only the reset below applies.
    if (parent >= 0 && parent < bone)
    {
        SkeletonPose::ChainLocalToGlobal(skeleton, localPose, globalPose, parent, -1);
        local[bone] = math::XformInvMul(globalPose.m_X.Get()[parent], boneGlobal);
    }
    // With the root at the identity, the chain now yields the bone relative to the motion: x = 2
    // in that example.
    local[0] = math::xform();
    // Unbound channels have nowhere to go and are dropped. A bound root receives the identity, and
    // nodes between root and bone get back the values they were read with.
    for (uint32_t i = 0; i < count; ++i)
    {
        const SkeletonTQSMap* map = ChainNodeMap(bindings, avatar, i);
        if (map == nullptr)
            continue;
        if (map->m_TIndex >= 0)
            values.m_PositionValues.Get()[map->m_TIndex] = local[i].t;
        if (map->m_QIndex >= 0)
            values.m_QuaternionValues.Get()[map->m_QIndex] = local[i].q;
        if (map->m_SIndex >= 0)
            values.m_ScaleValues.Get()[map->m_SIndex] = local[i].s;
    }
}

void RootMotionToBoneSpace(const BoundOutput& bindings, const MotionOutput& motion, ValueArray& values,
                           AvatarWorkspace& workspace)
{
    ControllerWorkspace* controller = workspace.m_ControllerWorkspace;
    // The loop start and stop values are converted with the motion at those same moments, so they
    // stay comparable with the current values. Without a controller workspace only the current
    // values are converted.
    if (controller != nullptr)
    {
        RootMotionBoneToMotionSpace(bindings, motion.m_MotionStartX, *controller->m_LoopStartValues,
                                    workspace);
        RootMotionBoneToMotionSpace(bindings, motion.m_MotionStopX, *controller->m_LoopStopValues, workspace);
    }
    RootMotionBoneToMotionSpace(bindings, motion.m_MotionX, values, workspace);
}
