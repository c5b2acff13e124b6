/*
 * Moves twist between two bones of a limb while the lower one keeps its rotation relative to the
 * upper one's parent. Each transfer opens a frame that records the rotations to start from,
 * rewrites a's local rotation, aligns it and closes the frame, which leaves the difference in b.
 * The scratch pose carries the chain's accumulated rotations between these steps, so the parent
 * entry reset on opening has to stay untouched until closing.
 */
#include "Runtime/Animation/kinetra/HumanTwist.h"

#include "Runtime/Animation/kinetra/JointAxes.h"
#include "Runtime/Animation/kinetra/LimbSolvers.h"

using math::float4;
using math::vec4;
using namespace human;

namespace
{
// The nodes of one transfer and the state its frame keeps.
struct TwistFrame
{
    const Skeleton& skeleton;
    SkeletonPose& local;
    SkeletonPose& scratch;
    int32_t nodeA;
    int32_t nodeB;
    // a's local rotation before the transfer, passed to AlignTwistAxis once a has been rewritten.
    float4 u;
    float4 gB;
};

// Measures b relative to a's parent: the parent's scratch rotation becomes the identity.
TwistFrame Open(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int32_t a, int32_t b)
{
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    TwistFrame frame{skeleton, local, scratch, human.m_HumanBoneIndex[a], human.m_HumanBoneIndex[b], {}, {}};
    // Has to be read before a caller edits a, since the edits overwrite this entry in place.
    frame.u = local.m_X[frame.nodeA].q;
    const int32_t parent = skeleton.m_Node[frame.nodeA].m_ParentId;
    if (parent >= 0)
        scratch.m_X[parent].q = math::Store(math::QuatIdentity());
    SkeletonPose::ChainLocalToGlobalRotation(skeleton, local, scratch, frame.nodeB, frame.nodeA);
    frame.gB = scratch.m_X[frame.nodeB].q;
    return frame;
}

// Gives b the local rotation that restores its rotation relative to a's parent.
void Close(TwistFrame& frame)
{
    // a has changed since Open, so the chain is accumulated again; with the old entries, b's new
    // local rotation would be worked out against a's former rotation.
    SkeletonPose::ChainLocalToGlobalRotation(frame.skeleton, frame.local, frame.scratch, frame.nodeB,
                                             frame.nodeA);
    frame.scratch.m_X[frame.nodeB].q = frame.gB;
    SkeletonPose::ChainGlobalToLocalRotation(frame.skeleton, frame.scratch, frame.local, frame.nodeB,
                                             frame.nodeA);
}

// Discards the node's local rotation for the one at axis values 0: m_PreQ times the conjugate of
// m_PostQ, or the identity for a node without axes.
vec4 ZeroRotation(const Skeleton& skeleton, SkeletonPose& local, int32_t node)
{
    FromAxes(skeleton, local, float4{0.0f, 0.0f, 0.0f, 0.0f}, node);
    return math::Load(local.m_X[node].q);
}
} // namespace

void HumanTwistToChild(const Human& human, SkeletonPose& localPose, SkeletonPose& scratchPose, int32_t a,
                       int32_t b, const float4& factor)
{
    TwistFrame frame = Open(human, localPose, scratchPose, a, b);
    float4 values;
    ToAxes(values, frame.skeleton, localPose, frame.nodeA);
    // Only the x lane of the factor is read: a twist value of 0.8 with a factor of 0.25 becomes
    // 0.2, and Close lets b make up the rest.
    values.x *= factor.x;
    FromAxes(frame.skeleton, localPose, values, frame.nodeA);
    AlignTwistAxis(frame.skeleton, frame.u, localPose.m_X[frame.nodeA].q, frame.nodeA);
    Close(frame);
}

void HumanTwistToParent(const Human& human, SkeletonPose& localPose, SkeletonPose& scratchPose, int32_t a,
                        int32_t b)
{
    TwistFrame frame = Open(human, localPose, scratchPose, a, b);
    const vec4 zeroA = ZeroRotation(frame.skeleton, localPose, frame.nodeA);
    ZeroRotation(frame.skeleton, localPose, frame.nodeB);
    SkeletonPose::ChainLocalToGlobalRotation(frame.skeleton, localPose, scratchPose, frame.nodeB,
                                             frame.nodeA);
    const vec4 g0 = math::Load(scratchPose.m_X[frame.nodeB].q);
    // The rotation of a that would bring b to gB with b left at zero. If m is the rotation between
    // them, g0 is zeroA · m · zeroB, so turned · m · zeroB gives gB.
    const vec4 turned = math::QuatMul(math::QuatMul(math::Load(frame.gB), math::QuatConj(g0)), zeroA);
    localPose.m_X[frame.nodeA].q = math::Store(math::normalise(turned));
    AlignTwistAxis(frame.skeleton, frame.u, localPose.m_X[frame.nodeA].q, frame.nodeA);
    Close(frame);
}

void HumanTwistSolve(const Human& human, SkeletonPose& localPose, SkeletonPose& scratchPose)
{
    struct Step
    {
        int32_t a;
        int32_t b;
        float Human::*factor;
    };
    // The lower bone of each limb comes first, so its factor applies to its own twist alone. In
    // the other order the forearm would already hold twist from the upper arm and pass part of it
    // on to the hand.
    static constexpr Step kSteps[] = {
        {kLeftLowerArm, kLeftHand, &Human::m_ForeArmTwist},
        {kLeftUpperArm, kLeftLowerArm, &Human::m_ArmTwist},
        {kRightLowerArm, kRightHand, &Human::m_ForeArmTwist},
        {kRightUpperArm, kRightLowerArm, &Human::m_ArmTwist},
        {kLeftLowerLeg, kLeftFoot, &Human::m_LegTwist},
        {kLeftUpperLeg, kLeftLowerLeg, &Human::m_UpperLegTwist},
        {kRightLowerLeg, kRightFoot, &Human::m_LegTwist},
        {kRightUpperLeg, kRightLowerLeg, &Human::m_UpperLegTwist},
    };
    for (const Step& step : kSteps)
    {
        const float f = human.*step.factor;
        HumanTwistToChild(human, localPose, scratchPose, step.a, step.b, float4{f, f, f, f});
    }
}
