/*
 * Builds a complete Human over the fixture's skeleton and keeps it alive with four poses of the
 * same skeleton. The hands must be attached and the bone maps filled before the set-up calls,
 * which take the human and read the fixture's global pose. The destructor releases everything
 * through the same allocator, and the fixture, being a member, outlives that work.
 */
#include "Runtime/Animation/Testing/HumanoidAvatar.h"

#include "Runtime/Animation/kinetra/HumanSetup.h"

HumanoidAvatar::HumanoidAvatar(zarvik::memory::Allocator& allocator, HumanoidFixtureOptions options,
                               const Adjust& adjust)
    : fixture(allocator, options), m_Allocator(allocator)
{
    // Calling an empty std::function throws, so the default argument has to be skipped here.
    if (adjust)
        adjust(fixture);
    Skeleton& skeleton = *fixture.skeleton;
    m_DefaultLocal = SkeletonPose::Create(skeleton, allocator);
    local = SkeletonPose::Create(skeleton, allocator);
    global = SkeletonPose::Create(skeleton, allocator);
    scratch = SkeletonPose::Create(skeleton, allocator);
    human = CreateHuman(&skeleton, m_DefaultLocal, 0, skeleton.m_AxesCount, allocator);
    human->m_LeftHand.Set(CreateHand(allocator));
    human->m_RightHand.Set(CreateHand(allocator));
    human->m_HasLeftHand = human->m_HasRightHand = true;
    for (int32_t bone = 0; bone < human::kBoneCount; ++bone)
        human->m_HumanBoneIndex[bone] = fixture.Node(bone);
    for (int32_t bone = 0; bone < human::kHandBoneCount; ++bone)
    {
        human->m_LeftHand->m_HandBoneIndex[bone] = fixture.HandNode(true, bone);
        human->m_RightHand->m_HandBoneIndex[bone] = fixture.HandNode(false, bone);
    }
    const SkeletonPose& defaultPose = *fixture.globalPose;
    HumanAdjustMass(*human);
    HumanSetupAxes(*human, defaultPose);
    HumanSetupColliders(*human, defaultPose);
    HandSetupAxes(*human->m_LeftHand.Get(), defaultPose, skeleton, 1);
    HandSetupAxes(*human->m_RightHand.Get(), defaultPose, skeleton, 0);
    // Copied last, so local starts from what m_DefaultLocal holds once the set-up is done; scratch
    // is not filled.
    SkeletonPose::Copy(*m_DefaultLocal, *local);
    SkeletonPose::Copy(defaultPose, *global);
}

HumanoidAvatar::~HumanoidAvatar()
{
    // The hands and the collider array are reached through human, so they go before it.
    m_Allocator.Deallocate(human->m_LeftHand.Get());
    m_Allocator.Deallocate(human->m_RightHand.Get());
    if (!human->m_ColliderArray.IsNull())
        m_Allocator.Deallocate(human->m_ColliderArray.Get());
    m_Allocator.Deallocate(human);
    for (SkeletonPose* pose : {scratch, global, local, m_DefaultLocal})
        SkeletonPose::Destroy(pose, m_Allocator);
}
