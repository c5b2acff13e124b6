/*
 * Checks the global slots through which the core reaches its optional modules: a setter stores a
 * pointer and the matching getter returns it. One template check runs the same null, stored, null
 * sequence on each slot, using a do-nothing implementation picked by specialising on the interface
 * type. The slots are process-wide and the tests expect to find them null, so whatever a test
 * stores it has to clear again before its module goes out of scope.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Interfaces/IAnimation.h"
#include "Runtime/Core/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Tests/RecordingPhysics.h"

namespace
{
// The generic form adds nothing to its base. An interface with pure virtual methods therefore
// needs a specialisation that overrides them, or CheckSlot cannot create the object; a method
// added to such an interface has to be added to its fake too.
template <class Interface> class FakeModule : public Interface
{
};
// The recorder already implements the physics interface, so there is nothing left to override.
template <> class FakeModule<IPhysics> : public RecordingPhysics
{
};
template <> class FakeModule<IPhysics2D> : public IPhysics2D
{
    ScriptingObject* ConvertCollision2DToScripting(void*) override { return nullptr; }
    // Reports zero hits and leaves the caller's record buffer as it was.
    int32_t GetRayIntersection(const Ray&, float, int32_t, RaycastHit2DRecord*, int32_t) override
    {
        return 0;
    }
};
template <> class FakeModule<IRaycast> : public IRaycast
{
    int32_t IntersectSegments(const dynamic_array<RaycastSegment>&, RaycastSegmentHit*, int32_t, bool) override
    {
        return 0;
    }
    bool Raycast(const Ray&, float, int32_t, RaycastHitRecord&) override { return false; }
};
template <> class FakeModule<ITerrainManager> : public ITerrainManager
{
    void CullAllTerrains(uint32_t) override {}
    // Leaves all three reference parameters untouched, so a caller would keep whatever values it
    // started with.
    void CollectCameraTreeData(const SceneNode*&, const AABB*&, int32_t&) override {}
};
template <> class FakeModule<IAnimation> : public IAnimation
{
    const void* GetAnimatorPoseData(Object&) override { return nullptr; }
    bool GetBoneMatrices(Object&, const uint16_t*, int32_t, Matrix4x4f*) override { return false; }
    BoneJobFunction GetAnimatorJobFunction() override { return nullptr; }
    bool GetSkeletonIndices(Object&, const uint32_t*, int32_t, uint16_t*) override { return false; }
};
template <> class FakeModule<IAnimationStateNetworkProvider> : public IAnimationStateNetworkProvider
{
    int32_t GetNetworkStateCount(Animation&) override { return 0; }
    void GetNetworkStates(Animation&, NetworkAnimationState*, int32_t) override {}
    void SetNetworkStates(Animation&, const NetworkAnimationState*, int32_t) override {}
};
template <> class FakeModule<IAudio> : public IAudio
{
    void SetPause(bool) override {}
    void FixedUpdate() override {}
    void Update() override {}
    void ShutdownVideoTextures() override {}
    void UpdateVideoTextures() override {}
    AudioClip* CreateAudioClipFromWWW(WWW&, bool, bool, int) override { return nullptr; }
    AudioClip* CreateOggAudioClipFromWWW(WWW&) override { return nullptr; }
    bool IsSupportedStreamFormat(const char*) override { return false; }
    void AudioManagerAwake(int) override {}
    void VideoTexturesLevelLoaded() override {}
    AudioCustomFilter* CreateCustomFilter(MonoBehaviour&) override { return nullptr; }
    void DestroyCustomFilter(AudioCustomFilter*) override {}
    AudioDSP* GetOrCreateCustomFilterDSP(AudioCustomFilter&) override { return nullptr; }
    AudioDSP* GetCustomFilterDSP(AudioCustomFilter&) override { return nullptr; }
    void SetDSPBypass(AudioDSP&, bool) override {}
};

// Each slot is null before its module stores an implementation, holds exactly what was
// stored, and is null again once the module stores null.
template <class Interface> void CheckSlot(Interface* (*get)(), void (*set)(Interface*))
{
    // Fails as well when an earlier test in the same process left its module in the slot.
    EXPECT_EQ(nullptr, get());
    // Lives on this function's stack, which is why the slot is set back to null before returning.
    FakeModule<Interface> module;
    set(&module);
    // Compares addresses: the getter must return the very object stored, here converted to its
    // interface base.
    EXPECT_EQ(&module, get());
    set(nullptr);
    EXPECT_EQ(nullptr, get());
}

TEST(ModuleInterfaces, EverySlotIsNullUntilItsModuleStoresAndAfterItClears)
{
    // The interface type is deduced from the getter and setter together, so pairing functions of
    // two different interfaces does not compile.
    CheckSlot(&GetIAudio, &SetIAudio);
    CheckSlot(&GetIPhysics, &SetIPhysics);
    CheckSlot(&GetIPhysics2D, &SetIPhysics2D);
    CheckSlot(&GetIRaycast, &SetIRaycast);
    CheckSlot(&GetITerrainManager, &SetITerrainManager);
    CheckSlot(&GetIAnimation, &SetIAnimation);
    CheckSlot(&GetIAnimationStateNetworkProvider, &SetIAnimationStateNetworkProvider);
}

TEST(ModuleInterfaces, SlotsAreIndependent)
{
    FakeModule<IAudio> audio;
    FakeModule<IPhysics2D> physics2D;
    // With two slots filled, three others are asked and must still be null; a storage variable
    // shared by two slots would show up there.
    SetIAudio(&audio);
    SetIPhysics2D(&physics2D);
    EXPECT_EQ(nullptr, GetIPhysics());
    EXPECT_EQ(nullptr, GetIRaycast());
    EXPECT_EQ(nullptr, GetIAnimation());
    SetIPhysics2D(nullptr);
    // Clearing the 2D physics slot must leave the audio pointer in place.
    EXPECT_EQ(&audio, GetIAudio());
    // Ends with both slots empty, as the null check at the start of CheckSlot needs if it runs
    // afterwards.
    SetIAudio(nullptr);
}
} // namespace
