/*
 * Lays out a humanoid as a flat list of pending nodes, then turns that list into a Skeleton with
 * its poses, paths and identifiers. The list comes first because Skeleton::Create needs the final
 * node count, which depends on the options. A node's index in the list is its index in the
 * skeleton, so the bone maps can be filled while the list grows. Parents are added before their
 * children throughout, and both the parent search and the path building rely on that.
 */
#include "Runtime/Animation/Testing/HumanoidFixture.h"

#include <algorithm>

#include "Runtime/Serialize/CRC32.h"

using math::float4;

namespace
{
struct BodyRow
{
    int32_t bone;
    // The first present of these is the parent; the root when none is.
    int32_t parents[3];
    // Global position; rows of the left side are mirrored for the right.
    float4 position;
};

// Marks an unused parent slot; the parent search tests for it before using a candidate as an
// index.
constexpr int32_t kNo = -1;

// Parents come before their children.
constexpr BodyRow kBody[] = {
    {human::kHips, {kNo, kNo, kNo}, {0.0f, 1.0f, 0.0f, 0.0f}},
    {human::kSpine, {human::kHips, kNo, kNo}, {0.0f, 1.1f, 0.0f, 0.0f}},
    {human::kChest, {human::kSpine, kNo, kNo}, {0.0f, 1.3f, 0.0f, 0.0f}},
    {human::kNeck, {human::kChest, human::kSpine, kNo}, {0.0f, 1.5f, 0.0f, 0.0f}},
    {human::kHead, {human::kNeck, human::kChest, human::kSpine}, {0.0f, 1.6f, 0.0f, 0.0f}},
    {human::kLeftEye, {human::kHead, kNo, kNo}, {0.03f, 1.68f, 0.08f, 0.0f}},
    {human::kRightEye, {human::kHead, kNo, kNo}, {-0.03f, 1.68f, 0.08f, 0.0f}},
    {human::kJaw, {human::kHead, kNo, kNo}, {0.0f, 1.62f, 0.05f, 0.0f}},
    {human::kLeftShoulder, {human::kChest, human::kSpine, kNo}, {0.05f, 1.45f, 0.0f, 0.0f}},
    {human::kLeftUpperArm, {human::kLeftShoulder, human::kChest, human::kSpine}, {0.18f, 1.45f, 0.0f, 0.0f}},
    {human::kLeftLowerArm, {human::kLeftUpperArm, kNo, kNo}, {0.45f, 1.45f, 0.0f, 0.0f}},
    {human::kLeftHand, {human::kLeftLowerArm, kNo, kNo}, {0.7f, 1.45f, 0.0f, 0.0f}},
    {human::kRightShoulder, {human::kChest, human::kSpine, kNo}, {-0.05f, 1.45f, 0.0f, 0.0f}},
    {human::kRightUpperArm,
     {human::kRightShoulder, human::kChest, human::kSpine},
     {-0.18f, 1.45f, 0.0f, 0.0f}},
    {human::kRightLowerArm, {human::kRightUpperArm, kNo, kNo}, {-0.45f, 1.45f, 0.0f, 0.0f}},
    {human::kRightHand, {human::kRightLowerArm, kNo, kNo}, {-0.7f, 1.45f, 0.0f, 0.0f}},
    {human::kLeftUpperLeg, {human::kHips, kNo, kNo}, {0.1f, 0.95f, 0.0f, 0.0f}},
    {human::kLeftLowerLeg, {human::kLeftUpperLeg, kNo, kNo}, {0.1f, 0.5f, 0.0f, 0.0f}},
    {human::kLeftFoot, {human::kLeftLowerLeg, kNo, kNo}, {0.1f, 0.08f, 0.0f, 0.0f}},
    {human::kLeftToes, {human::kLeftFoot, kNo, kNo}, {0.1f, 0.02f, 0.12f, 0.0f}},
    {human::kRightUpperLeg, {human::kHips, kNo, kNo}, {-0.1f, 0.95f, 0.0f, 0.0f}},
    {human::kRightLowerLeg, {human::kRightUpperLeg, kNo, kNo}, {-0.1f, 0.5f, 0.0f, 0.0f}},
    {human::kRightFoot, {human::kRightLowerLeg, kNo, kNo}, {-0.1f, 0.08f, 0.0f, 0.0f}},
    {human::kRightToes, {human::kRightFoot, kNo, kNo}, {-0.1f, 0.02f, 0.12f, 0.0f}},
};

// Left hand, relative to the hand: each finger's proximal phalange and the step to the next.
constexpr float4 kFingerBase[human::kFingerCount] = {{0.02f, -0.01f, 0.03f, 0.0f},
                                                     {0.09f, 0.0f, 0.03f, 0.0f},
                                                     {0.09f, 0.0f, 0.01f, 0.0f},
                                                     {0.085f, 0.0f, -0.01f, 0.0f},
                                                     {0.08f, 0.0f, -0.03f, 0.0f}};
// The thumb runs diagonally in x and z, the other fingers straight out along x. The second
// finger's phalanges lie 0.09, 0.12 and 0.15 from the hand, so on the left hand at x = 0.7 they
// end up at 0.79, 0.82 and 0.85.
constexpr float4 kThumbStep{0.025f, 0.0f, 0.02f, 0.0f};
constexpr float4 kFingerStep{0.03f, 0.0f, 0.0f, 0.0f};

// Only the bones an option covers can be missing; one option removes both shoulders together.
bool Present(int32_t bone, const HumanoidFixtureOptions& options)
{
    switch (bone)
    {
    case human::kChest:
        return options.chest;
    case human::kNeck:
        return options.neck;
    case human::kLeftShoulder:
    case human::kRightShoulder:
        return options.shoulders;
    default:
        return true;
    }
}

// A node before the skeleton exists; parent is an index into the same pending list and position is
// global.
struct PendingNode
{
    int32_t parent;
    float4 position;
    std::string name;
};
} // namespace

HumanoidFixture::HumanoidFixture(zarvik::memory::Allocator& allocator, HumanoidFixtureOptions options)
    : m_Allocator(allocator)
{
    // The maps start at -1 because a bone that is left out never gets written, and the parent
    // search below reads exactly that to pass over it.
    std::fill(std::begin(humanBoneIndex), std::end(humanBoneIndex), -1);
    std::fill(std::begin(leftHandBoneIndex), std::end(leftHandBoneIndex), -1);
    std::fill(std::begin(rightHandBoneIndex), std::end(rightHandBoneIndex), -1);

    // The root takes index 0, with no parent and an empty name.
    std::vector<PendingNode> nodes{{-1, {}, ""}};
    // Appends one hand's finger chains behind the nodes added so far. The first phalange hangs
    // from the hand, each later one from the phalange before it.
    const auto addFingers = [&](bool left, int32_t hand)
    {
        // The finger tables describe the left hand, so the right one flips x and keeps y and z.
        const float side = left ? 1.0f : -1.0f;
        int32_t* map = left ? leftHandBoneIndex : rightHandBoneIndex;
        for (int32_t finger = 0; finger < human::kFingerCount; ++finger)
        {
            const float4& step = finger == 0 ? kThumbStep : kFingerStep;
            float4 offset = kFingerBase[finger];
            int32_t parent = hand;
            for (int32_t phalange = 0; phalange < human::kPhalangeCount; ++phalange)
            {
                // The offset is measured from the hand, not from the parent phalange, which is why
                // step is added up from one phalange to the next.
                const float4 base = nodes[hand].position;
                const float4 position{base.x + side * offset.x, base.y + offset.y, base.z + offset.z, 0.0f};
                const std::string name = std::string(left ? "Left " : "Right ") + FingerName(finger) + " " +
                                         PhalangeName(phalange);
                // The size before the push is the index the new node will get.
                map[finger * human::kPhalangeCount + phalange] = int32_t(nodes.size());
                nodes.push_back({parent, position, name});
                parent = int32_t(nodes.size()) - 1;
                offset = {offset.x + step.x, offset.y + step.y, offset.z + step.z, 0.0f};
            }
        }
    };
    for (const BodyRow& row : kBody)
    {
        if (!Present(row.bone, options))
            continue;
        // Without the neck, for example, the head's first candidate maps to -1 and the chest is
        // taken; without the chest too, the spine. Index 0, the root, remains when no candidate is
        // present, as for the hips.
        int32_t parent = 0;
        for (int32_t candidate : row.parents)
            if (candidate >= 0 && humanBoneIndex[candidate] >= 0)
            {
                parent = humanBoneIndex[candidate];
                break;
            }
        humanBoneIndex[row.bone] = int32_t(nodes.size());
        nodes.push_back({parent, row.position, HumanBoneName(row.bone)});
        // Fingers follow their hand at once, so the left hand's 15 nodes come before the right
        // shoulder or upper arm.
        if (row.bone == human::kLeftHand || row.bone == human::kRightHand)
            addFingers(row.bone == human::kLeftHand, humanBoneIndex[row.bone]);
    }

    const uint32_t count = uint32_t(nodes.size());
    // With all options on this is 1 + 24 + 30 = 55 nodes and 54 axes.
    skeleton = Skeleton::Create(count, count - 1, allocator);
    localPose = SkeletonPose::Create(*skeleton, allocator);
    globalPose = SkeletonPose::Create(*skeleton, allocator);
    paths.resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const PendingNode& node = nodes[i];
        skeleton->m_Node[i].m_ParentId = node.parent;
        // Node 1 uses slot 0 and so on; the root gets -1, meaning no slot.
        skeleton->m_Node[i].m_AxesId = int32_t(i) - 1;
        // A child of the root has parent 0 and takes its bare name, so no path begins with a
        // slash. For the others the parent's path is already there, as parents have lower indices.
        if (node.parent > 0)
            paths[i] = paths[node.parent] + "/" + node.name;
        else
            paths[i] = node.name;
        skeleton->m_ID[i] = FinishCRC32(ComputeCRC32(kCRC32Start, paths[i].data(), paths[i].size()));
        // Only the translation is written; the rest of the transform stays as SkeletonPose::Create
        // left it.
        globalPose->m_X[i].t = node.position;
    }
    // Needs every parent index and global position in place, so it runs after the loop.
    SkeletonPose::GlobalToLocal(*skeleton, *globalPose, *localPose);
}

HumanoidFixture::~HumanoidFixture()
{
    SkeletonPose::Destroy(globalPose, m_Allocator);
    SkeletonPose::Destroy(localPose, m_Allocator);
    Skeleton::Destroy(skeleton, m_Allocator);
}
