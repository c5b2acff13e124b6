#pragma once

// A humanoid skeleton for the animator runtime's tests: a root node above the hips, the 24
// body bones and 15 finger bones per hand in a T-pose (facing +z, y up, the left side at
// +x, every global rotation the identity, the feet 8 cm above the ground), with the human
// and hand bone maps filled. Variants leave out Chest, Neck or the shoulders; their children
// then hang from the nearest present ancestor.
//
// Every bone node has an Axes slot of its own (default axes until a set-up fills them); the
// root has none. Node identifiers are the CRC-32 of the node's path below the root
// ("Hips/Spine/Chest"), the root's is that of the empty path.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/kinetra/HumanTraits.h"
#include "Runtime/Animation/kinetra/Skeleton.h"

struct HumanoidFixtureOptions
{
    bool chest = true;
    bool neck = true;
    bool shoulders = true;
};

class HumanoidFixture
{
public:
    explicit HumanoidFixture(zarvik::memory::Allocator& allocator, HumanoidFixtureOptions options = {});
    ~HumanoidFixture();
    HumanoidFixture(const HumanoidFixture&) = delete;
    HumanoidFixture& operator=(const HumanoidFixture&) = delete;

    // The node of a body bone, -1 when this variant lacks it.
    int32_t Node(int32_t bone) const { return humanBoneIndex[bone]; }
    // The node of a hand bone (finger × 3 + phalange) of the left or right hand.
    int32_t HandNode(bool left, int32_t handBone) const
    {
        return left ? leftHandBoneIndex[handBone] : rightHandBoneIndex[handBone];
    }
    // The global default pose's position of a node.
    const math::float4& Position(int32_t node) const { return globalPose->m_X[node].t; }

    Skeleton* skeleton = nullptr;
    // The T-pose in local space and in global space.
    SkeletonPose* localPose = nullptr;
    SkeletonPose* globalPose = nullptr;
    int32_t humanBoneIndex[human::kBoneCount];
    int32_t leftHandBoneIndex[human::kHandBoneCount];
    int32_t rightHandBoneIndex[human::kHandBoneCount];
    // One per node.
    std::vector<std::string> paths;

private:
    zarvik::memory::Allocator& m_Allocator;
};
