#pragma once

// The humanoid test skeleton (HumanoidFixture.h) set up as a run-time built avatar is:
// CreateHuman, CreateHand for both hands, the bone maps, HumanAdjustMass, HumanSetupAxes,
// HumanSetupColliders, HandSetupAxes left then right. A test may move the fixture's global
// default pose first. Work poses of the human skeleton come with it.

#include <functional>

#include "Runtime/Animation/Testing/HumanoidFixture.h"
#include "Runtime/Animation/kinetra/Human.h"

class HumanoidAvatar
{
public:
    using Adjust = std::function<void(HumanoidFixture&)>;
    HumanoidAvatar(zarvik::memory::Allocator& allocator, HumanoidFixtureOptions options = {},
                   const Adjust& adjust = {});
    ~HumanoidAvatar();
    HumanoidAvatar(const HumanoidAvatar&) = delete;
    HumanoidAvatar& operator=(const HumanoidAvatar&) = delete;

    int32_t Node(int32_t bone) const { return human->m_HumanBoneIndex[bone]; }

    HumanoidFixture fixture;
    Human* human = nullptr;
    // Scratch poses of the human skeleton for the kernels under test.
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;
    SkeletonPose* scratch = nullptr;

private:
    zarvik::memory::Allocator& m_Allocator;
    SkeletonPose* m_DefaultLocal = nullptr;
};
