/*
 * Carries a blended human pose over to the avatar's skeleton in three steps. RetargetHumanPose
 * turns muscles into a local pose of the human skeleton, ApplyIKGoals sets its root and bends it
 * towards weighted goals, and WriteSkeletonPoseOutput solves the twist and copies the result to
 * the avatar's nodes. The steps hand the pose on in m_HumanPoses[0], so they must run in that
 * order, while m_HumanPoses[1] and [2] are working space that each step overwrites.
 */
#include "Runtime/Animation/kinetra/HumanRetarget.h"

#include "Runtime/Animation/ControllerConstant.h"
#include "Runtime/Animation/kinetra/FootStabilization.h"
#include "Runtime/Animation/kinetra/HumanIK.h"
#include "Runtime/Animation/kinetra/HumanPoseOps.h"
#include "Runtime/Animation/kinetra/HumanTwist.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"
#include "Runtime/Animation/kinetra/MuscleSpace.h"

namespace
{
bool Ready(const AvatarConstant& avatar, const AvatarOutput& output, const AvatarWorkspace& workspace,
           const ControllerConstant* controller)
{
    // Only the first skeleton pose is tested, though the steps use the next two as well, so all
    // three must be set together.
    return controller != nullptr && AvatarIsHuman(avatar) && output.m_HumanPoseA != nullptr &&
           output.m_HumanPoseB != nullptr && workspace.m_HumanPoses[0] != nullptr;
}

// The global xform of node from a local pose, walking its parents.
math::xform ChainGlobal(const Skeleton& skeleton, const math::xform* local, int32_t node)
{
    // Parents are multiplied on the left until a negative parent index ends the chain; node itself
    // must be a valid index.
    math::xform x = local[node];
    for (int32_t p = skeleton.m_Node.Get()[node].m_ParentId; p >= 0; p = skeleton.m_Node.Get()[p].m_ParentId)
        x = math::XformMul(local[p], x);
    return x;
}

bool HasGoalWeight(const HumanPose& pose)
{
    const math::float4& look = pose.m_LookAtWeight;
    bool any = look.x > 0.0f || look.y > 0.0f || look.z > 0.0f || look.w > 0.0f;
    for (int32_t g = 0; g < HumanPose::kGoalCount; ++g)
        any = any || pose.m_GoalArray.data[g].m_WeightT > 0.0f || pose.m_GoalArray.data[g].m_WeightR > 0.0f;
    return any;
}
} // namespace

void RetargetHumanPose(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                       AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    if (!Ready(avatar, output, workspace, controller))
        return;
    const Human& human = *avatar.m_Human.Get();
    HumanPose* extra = nullptr;
    // Overwriting the first pose makes the layered one the basis of the whole call. Otherwise the
    // first pose stays, and with two or more layers the layered one goes in as a copy, since the
    // call also receives the original.
    if (input.m_LayersAffectMassCenter)
        HumanPoseCopy(*output.m_HumanPoseA, *output.m_HumanPoseB);
    else if (controller->m_LayerCount >= 2 && workspace.m_HumanPose != nullptr)
    {
        HumanPoseCopy(*workspace.m_HumanPose, *output.m_HumanPoseB);
        extra = workspace.m_HumanPose;
    }
    HumanPoseToSkeletonPose(human, *output.m_HumanPoseA, extra, memory.m_AvatarX, *output.m_HumanPoseB,
                            *workspace.m_HumanPoses[0], *workspace.m_HumanPoses[1]);
    if (workspace.m_IKOnFeet)
    {
        StabilizeFoot(true, avatar, input, memory, workspace, output);
        StabilizeFoot(false, avatar, input, memory, workspace, output);
    }
}

void ApplyIKGoals(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output,
                  AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    if (!Ready(avatar, output, workspace, controller))
        return;
    const Human& human = *avatar.m_Human.Get();
    HumanPose& pose = *output.m_HumanPoseB;
    SkeletonPose& local = *workspace.m_HumanPoses[0];
    // The root is replaced even when no goal has weight, and before the globals are built, so that
    // they include it.
    local.m_X.Get()[0] = pose.m_RootX;
    if (HasGoalWeight(pose))
    {
        SkeletonPose::LocalToGlobal(*human.m_Skeleton.Get(), local, *workspace.m_HumanPoses[1]);
        HumanIKPass(human, pose, local, *workspace.m_HumanPoses[1], *workspace.m_HumanPoses[2]);
    }
    // Stored whether or not the IK ran. The weights are cleared below, so a goal takes effect once
    // unless it is given a weight again.
    memory.m_LeftFootX = pose.m_GoalArray.data[0].m_X;
    memory.m_RightFootX = pose.m_GoalArray.data[1].m_X;
    pose.m_LookAtWeight = math::float4{0.0f, 0.0f, 0.0f, 0.0f};
    for (int32_t g = 0; g < HumanPose::kGoalCount; ++g)
        pose.m_GoalArray.data[g].m_WeightT = pose.m_GoalArray.data[g].m_WeightR = 0.0f;
}

void WriteSkeletonPoseOutput(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output,
                             AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant*)
{
    if (!AvatarIsHuman(avatar) || output.m_SkeletonPose == nullptr || workspace.m_HumanPoses[0] == nullptr ||
        avatar.m_HumanSkeletonIndexCount == 0)
        return;
    const Human& human = *avatar.m_Human.Get();
    const Skeleton& humanSkeleton = *human.m_Skeleton.Get();
    SkeletonPose& pose = *workspace.m_HumanPoses[1];
    // The twist is solved on a copy, so m_HumanPoses[0] keeps the pose as the IK left it.
    SkeletonPose::Copy(*workspace.m_HumanPoses[0], pose);
    HumanTwistSolve(human, pose, *workspace.m_HumanPoses[2]);

    SkeletonPose& out = *output.m_SkeletonPose;
    // Starts from the avatar's stored pose, so nodes that no human node maps to keep their xform
    // from there.
    SkeletonPose::Copy(*avatar.m_AvatarSkeletonPose.Get(), out);
    out.m_X.Get()[0] = memory.m_AvatarX;
    const int32_t avatarNode = avatar.m_HumanSkeletonIndexArray.Get()[0];
    math::xform* x = pose.m_X.Get();
    if (avatarNode >= 0 && humanSkeleton.m_Count > 1)
    {
        // The body root is placed in the avatar's space: node 1 keeps its global xform under
        // node 0 moved onto the avatar node the human root maps to.
        const math::xform anchor = ChainGlobal(*avatar.m_AvatarSkeleton.Get(), out.m_X.Get(), avatarNode);
        // Must be read before x[0] changes. With identity rotations and unit scales, a body at
        // height 1.5 under an anchor at 1 leaves 0.5 in x[1], which adds up to 1.5 again.
        const math::xform body = ChainGlobal(humanSkeleton, x, 1);
        x[0] = anchor;
        const int32_t parent = humanSkeleton.m_Node.Get()[1].m_ParentId;
        x[1] = math::XformInvMul(parent >= 0 ? ChainGlobal(humanSkeleton, x, parent) : math::xform(), body);
        // The copy below takes node 0 to avatarNode, so giving it that node's present local xform
        // leaves the avatar node unchanged.
        x[0] = out.m_X.Get()[avatarNode];
    }
    SkeletonPose::CopyToIndices(pose, out, avatar.m_HumanSkeletonIndexCount,
                                avatar.m_HumanSkeletonIndexArray.Get());
}
