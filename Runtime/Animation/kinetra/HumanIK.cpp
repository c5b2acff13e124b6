/*
 * Bends a humanoid's skeleton so that its spine, head and eyes turn to a target and its hands and
 * feet move to their goals. HumanIKPass wraps the poses in a Pass and runs its steps in a fixed
 * order, each starting from what the last one left. A step refreshes the global xforms along its
 * chain, works out a rotation in global space and writes it back as a local one. The local pose is
 * therefore the result, and globals outside the refreshed chain may lag behind it.
 */
#include "Runtime/Animation/kinetra/HumanIK.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/kinetra/HumanTwist.h"
#include "Runtime/Animation/kinetra/JointAxes.h"
#include "Runtime/Animation/kinetra/LimbSolvers.h"

using math::float4;
using math::vec4;
using math::xform;
using namespace human;

namespace
{
float Clamp01(float x)
{
    return std::min(std::max(x, 0.0f), 1.0f);
}

vec4 Up()
{
    return _mm_set_ps(0.0f, 0.0f, 1.0f, 0.0f);
}

vec4 PostQ(const Human& human, int32_t node)
{
    const Axes* axes = NodeAxes(*human.m_Skeleton.Get(), node);
    return axes != nullptr ? math::Load(axes->m_PostQ) : math::QuatIdentity();
}

int32_t NodeOf(const Human& human, int32_t bone)
{
    return human.m_HumanBoneIndex[bone];
}

float4 HeadAxesFrame(const Human& human, const SkeletonPose& global)
{
    const int32_t head = NodeOf(human, kHead);
    return ToAxesFrame(human, head, global.m_X[head].q);
}

// The midpoint of the eyes' default local positions carried by the head's current xform;
// the head itself when an eye is missing.
float4 EyeCentreOf(const Human& human, const SkeletonPose& global)
{
    const xform& head = global.m_X[NodeOf(human, kHead)];
    const int32_t left = NodeOf(human, kLeftEye), right = NodeOf(human, kRightEye);
    if (left < 0 || right < 0)
        return head.t;
    const xform* rest = human.m_SkeletonPose->m_X.Get();
    // Rest x values of -0.03 and 0.03 average to 0, midway between the eyes. The result is local
    // to the head, so the head's scale, rotation and translation follow in that order.
    const vec4 mid =
        _mm_mul_ps(_mm_add_ps(math::Load(rest[left].t), math::Load(rest[right].t)), math::Splat(0.5f));
    return math::Store(_mm_add_ps(math::Load(head.t),
                                  math::QuatRotate(math::Load(head.q), _mm_mul_ps(math::Load(head.s), mid))));
}

// Holds references, so its const methods still change the caller's poses. Only target is a copy,
// which lets HumanIKPass replace it with the clamped one.
struct Pass
{
    const Human& human;
    const Skeleton& skeleton;
    SkeletonPose& local;
    SkeletonPose& global;
    float4 target;

    int32_t Node(int32_t bone) const { return human.m_HumanBoneIndex[bone]; }
    xform& G(int32_t bone) const { return global.m_X[Node(bone)]; }

    // Recomputes the globals from `from` down to `to`.
    void Update(int32_t from, int32_t to) const
    {
        SkeletonPose::ChainLocalToGlobal(skeleton, local, global, Node(to), Node(from));
    }
    // G[bone].q turned by q, and the local rotation that gives it.
    void Turn(int32_t bone, const float4& q) const
    {
        // Multiplying q on the left turns the bone in global space. Only this bone's global
        // rotation changes, so the nodes below it are stale until Update runs.
        xform& x = G(bone);
        x.q = math::Store(math::normalise(math::QuatMul(math::Load(q), math::Load(x.q))));
        SkeletonPose::ChainGlobalToLocalRotation(skeleton, global, local, Node(bone), Node(bone));
    }
    float4 HeadFrame() const { return HeadAxesFrame(human, global); }
    float4 EyeCentre() const { return EyeCentreOf(human, global); }

    void Body(float bodyWeight) const
    {
        const bool chest = Node(kChest) >= 0;
        // With a chest, the spine takes half the weight and the chest then takes the full weight
        // of the error that remains: 0.6 gives 0.3 and then 0.6.
        const float spineWeight = chest ? bodyWeight / 2 : bodyWeight;
        Turn(kSpine, LookAtRotation(G(kSpine), G(kHead).t, HeadFrame(), math::Store(Up()), target,
                                    float4{spineWeight, spineWeight, spineWeight, spineWeight}));
        if (!chest)
            return;
        Update(kSpine, kHead);
        Turn(kChest, LookAtRotation(G(kChest), G(kHead).t, HeadFrame(), math::Store(Up()), target,
                                    float4{bodyWeight, bodyWeight, bodyWeight, bodyWeight}));
    }

    void Head(float headWeight) const
    {
        Update(kSpine, kHead);
        if (Node(kNeck) >= 0)
        {
            const float w = headWeight / 2;
            Turn(kNeck, LookAtRotation(G(kNeck), EyeCentre(), HeadFrame(), math::Store(Up()), target,
                                       float4{w, w, w, w}));
        }
        // Squaring holds the head back at low weights: 0.5 gives 0.25 a pass, and three passes
        // close about 1 - 0.75³ = 0.58 of a small angle. Repeating also matters because turning
        // the head moves the eye centre it aims from.
        const float w = headWeight * headWeight;
        for (int32_t pass = 0; pass < 3; ++pass)
        {
            Turn(kHead, LookAtRotation(G(kHead), EyeCentre(), HeadFrame(), math::Store(Up()), target,
                                       float4{w, w, w, w}));
            SkeletonPose::ChainLocalToGlobal(skeleton, local, global, Node(kHead), Node(kHead));
        }
    }

    void Eyes(float eyesWeight) const
    {
        for (int32_t eye : {kLeftEye, kRightEye})
        {
            if (Node(eye) < 0)
                continue;
            // Brings in the turns of body and head. An eye turns about its own position, so it
            // needs no second pass; its gaze runs along +x of its axes frame, hence the negative
            // axis.
            Update(kSpine, eye);
            Turn(eye, LookAtRotation(G(eye), G(eye).t, ToAxesFrame(human, Node(eye), G(eye).q),
                                     float4{-1.0f, 0.0f, 0.0f, 0.0f}, target,
                                     float4{eyesWeight, eyesWeight, eyesWeight, eyesWeight}));
        }
    }

    void GoalPosition(const HumanGoal& goal, int32_t k) const
    {
        const HumanGoalChain& chain = HumanGoalBones(k);
        Update(kHips, chain.end);
        const float wt = Clamp01(goal.m_WeightT);
        const vec4 end = math::Load(G(chain.end).t);
        const vec4 goalT = math::Load(goal.m_X.t);
        // SoftStretch gets a point already moved by the weight, while TwoBoneIK gets the full goal
        // and the weight separately. At weight 0.5, an end at x = 0 with its goal at x = 0.4
        // stretches towards 0.2.
        const float4 partway =
            math::Store(_mm_add_ps(end, _mm_mul_ps(math::Splat(wt), _mm_sub_ps(goalT, end))));
        const float stretch = wt * (k < kLeftHandGoal ? human.m_LegStretch : human.m_ArmStretch);
        SoftStretch(skeleton, Node(chain.top), Node(chain.middle), Node(chain.end), partway,
                    float4{stretch, stretch, stretch, stretch}, local, global);
        Update(chain.top, chain.end);
        TwoBoneIK(skeleton, Node(chain.top), Node(chain.middle), Node(chain.end), goal.m_X.t, wt, local,
                  global);
    }

    void GoalRotation(const HumanGoal& goal, int32_t k, SkeletonPose& scratch) const
    {
        const HumanGoalChain& chain = HumanGoalBones(k);
        Update(kHips, chain.end);
        const vec4 current = math::Load(ToAxesFrame(human, Node(chain.end), G(chain.end).q));
        const float wr = Clamp01(goal.m_WeightR);
        vec4 wanted = math::Load(goal.m_X.q);
        // q and -q are the same rotation; taking the sign nearer to current makes the blend go the
        // short way round.
        wanted = _mm_xor_ps(wanted, math::SignBits(math::Dot4(current, wanted)));
        const vec4 q =
            math::normalise(_mm_add_ps(current, _mm_mul_ps(math::Splat(wr), _mm_sub_ps(wanted, current))));
        HumanSetGoalRotation(human, FromAxesFrame(human, Node(chain.end), math::Store(q)), k, local, global,
                             scratch);
    }
};
} // namespace

float4 LookAtRotation(const xform& bone, const float4& eye, const float4& axes, const float4& axis,
                      const float4& target, const float4& weight)
{
    const vec4 e = math::Load(eye);
    const vec4 toTarget = _mm_sub_ps(e, math::Load(target));
    const vec4 d = math::Sqrt0(math::Dot4(toTarget, toTarget));
    const vec4 boneT = math::Load(bone.t);
    // p is the point on the present gaze as far from the eye as the target is, and t is the
    // target, both relative to the bone. Turning p's direction onto t's swings the gaze over even
    // when the eye sits away from the bone.
    const vec4 p =
        _mm_sub_ps(_mm_sub_ps(e, boneT), _mm_mul_ps(d, math::QuatRotate(math::Load(axes), math::Load(axis))));
    const vec4 t = _mm_sub_ps(math::Load(target), boneT);
    const vec4 lengths = math::Sqrt0(_mm_mul_ps(math::Dot3(p, p), math::Dot3(t, t)));
    const vec4 q = math::normalise(math::SelectW(math::Cross(p, t), _mm_add_ps(lengths, math::Dot3(p, t))));
    const vec4 w = math::Splat(weight.z);
    // Shrinking only the vector part keeps the axis but is not linear in the angle: a 90 degree
    // turn at weight 0.5 has tan 45° halved and becomes about 53 degrees.
    return math::Store(math::normalise(math::SelectW(_mm_mul_ps(w, q), q)));
}

float4 HumanLookAtClamp(const Human& human, const SkeletonPose& globalPose, const float4& target,
                        float clampWeight)
{
    const vec4 eye = math::Load(EyeCentreOf(human, globalPose));
    const vec4 gaze =
        math::QuatRotate(math::Load(HeadAxesFrame(human, globalPose)), _mm_set_ps(0.0f, 0.0f, -1.0f, 0.0f));
    const vec4 v = _mm_sub_ps(math::Load(target), eye);
    const float d = _mm_cvtss_f32(math::Sqrt0(math::Dot3(v, v)));
    const vec4 direction = d == 0.0f ? _mm_setzero_ps() : _mm_mul_ps(v, math::rcp(math::Splat(d)));
    float4 q = math::Store(math::normalise(math::ShortestArc(gaze, direction)));
    if (q.w < 0.0f)
        q = {-q.x, -q.y, -q.z, -q.w};
    // c is the cosine of half the allowed angle: clampWeight 0.5 allows 90 degrees, giving cos 45°
    // = 0.707. A target whose q.w is at least c lies inside the cone and is returned unchanged.
    const float c = std::cos((1.0f - clampWeight) * 180.0f * 0.0174533f * 0.5f);
    if (!(c > q.w))
        return target;
    const float inverseC = _mm_cvtss_f32(math::rcpClamped(math::Splat(c)));
    const float shorten = q.w * inverseC;
    // At the edge q.w equals c and q is unchanged; straight behind, q.w is 0 and q becomes the
    // identity. A target going behind the head therefore slides from the edge back to the gaze
    // without a jump. With c = 0.707, a 120 degree turn (w = 0.5, vector length 0.866) becomes w =
    // 0.793, length 0.612, about 75 degrees.
    q = {q.x * shorten, q.y * shorten, q.z * shorten, c + (1.0f - c) * (c - q.w) * inverseC};
    const vec4 turned = math::QuatRotate(math::Load(q), gaze);
    return math::Store(_mm_add_ps(eye, _mm_mul_ps(math::Splat(d), turned)));
}

float4 ToAxesFrame(const Human& human, int32_t node, const float4& rotation)
{
    return math::Store(math::normalise(math::QuatMul(math::Load(rotation), PostQ(human, node))));
}

float4 FromAxesFrame(const Human& human, int32_t node, const float4& rotation)
{
    return math::Store(
        math::normalise(math::QuatMul(math::Load(rotation), math::QuatConj(PostQ(human, node)))));
}

void HumanSetGoalRotation(const Human& human, const float4& rotation, int32_t goal, SkeletonPose& localPose,
                          SkeletonPose& globalPose, SkeletonPose& scratchPose)
{
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    const HumanGoalChain& chain = HumanGoalBones(goal);
    const int32_t end = human.m_HumanBoneIndex[chain.end];
    // The parent's entry in globalPose must be current, and the end bone must have a parent.
    // globalPose is only read, so the end's own entry there is stale afterwards.
    const vec4 parent = math::Load(globalPose.m_X[skeleton.m_Node[end].m_ParentId].q);
    localPose.m_X[end].q =
        math::Store(math::normalise(math::QuatMul(math::QuatConj(parent), math::Load(rotation))));
    HumanTwistToParent(human, localPose, scratchPose, chain.middle, chain.end);
}

void HumanIKPass(const Human& human, const HumanPose& workPose, SkeletonPose& localPose,
                 SkeletonPose& globalPose, SkeletonPose& scratchPose)
{
    Pass pass{human, *human.m_Skeleton.Get(), localPose, globalPose, workPose.m_LookAtPosition};
    const float4& weights = workPose.m_LookAtWeight;
    const float clampWeight = Clamp01(weights.x), bodyWeight = Clamp01(weights.y);
    const float headWeight = Clamp01(weights.z), eyesWeight = Clamp01(weights.w);
    // Measured before any bone turns, so the cone lies about the gaze of the incoming pose.
    if (clampWeight > 0.0f)
        pass.target = HumanLookAtClamp(human, globalPose, pass.target, clampWeight);
    if (bodyWeight > 0.0f)
        pass.Body(bodyWeight);
    if (headWeight > 0.0f)
        pass.Head(headWeight);
    if (eyesWeight > 0.0f)
        pass.Eyes(eyesWeight);
    // Limbs come after the look-at, whose turn of the spine carries the arms along. All positions
    // are solved before any rotation, because moving a limb would turn its end bone again.
    for (int32_t k = 0; k < kGoalCount; ++k)
        if (workPose.m_GoalArray[k].m_WeightT > 0.0f)
            pass.GoalPosition(workPose.m_GoalArray[k], k);
    for (int32_t k = 0; k < kGoalCount; ++k)
        if (workPose.m_GoalArray[k].m_WeightR > 0.0f)
            pass.GoalRotation(workPose.m_GoalArray[k], k, scratchPose);
}
