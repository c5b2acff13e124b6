#pragma once

// Particle collisions with up to six planes given by transforms, or with the colliders of
// the physics world through the engine raycast. A hit moves the particle back to the
// contact, reflects its velocity with dampen and bounce, takes lifetime, may kill it,
// triggers the collision sub-emitters and, with collision messages on, records an event.
// Quality 0 casts one ray per particle per step; qualities 1 and 2 cast only the step's
// budget of rays, in a window that moves round-robin through the particles, and serve the
// others from the voxel cache of planes earlier rays hit (kept for the module's lifetime).

#include <cstdint>

#include "Runtime/Core/Geometry/CollisionPlaneCache.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/BitField.h"
#include "Runtime/Particles/ParticleModuleStub.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Serialize/BitFieldTransfer.h"
#include "Runtime/Serialize/PPtr.h"

class ParticleSystem;
class IRaycast;

enum ParticleCollisionType : int32_t
{
    kCollisionPlanes = 0,
    kCollisionWorld = 1,
};

class CollisionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxPlanes = 6;
    // The distance of a particle result that found nothing.
    static constexpr float kNoCollision = 3.4028235e38f;

    static const char* GetTypeString() { return "CollisionModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // dampen, bounce and energy loss into their ranges, the radius at least 0.01.
    void CheckConsistency();
    // Main thread: the planes of this step, in simulation space, into the play state.
    void BuildPlanes(const ParticleSystemSettings& settings, ParticleSystemPlayState& playState) const;
    // Main thread: empties the play state's planes.
    static void ReleasePlanes(ParticleSystemPlayState& playState)
    {
        playState.collisionPlanes.resize_uninitialized(0);
    }
    // Job: collides store[from, count) after a sub-step of dt.
    void Update(ParticleSystem& system, ParticleArrays& store, uint32_t from, float dt);

    int32_t GetType() const { return type; }
    // 0 casts every particle's ray each world-collision frame; 1 and above share the
    // quality level's ray budget, and 2 collides in one frame out of five.
    int32_t GetQuality() const { return quality; }
    bool GetSendsCollisionMessages() const { return collisionMessages; }
    const CollisionPlaneCache& GetVoxelCache() const { return m_VoxelCache; }

    int32_t type = kCollisionPlanes;
    float dampen = 0.0f;
    float bounce = 1.0f;
    float energyLossOnCollision = 0.0f;
    float minKillSpeed = 0.0f;
    float particleRadius = 0.01f;
    BitField collidesWith{0xFFFFFFFFu};
    int32_t quality = 0;
    float voxelSize = 0.5f;
    bool collisionMessages = false;
    PPtr<Transform> planes[kMaxPlanes];

    // One particle's finding for one step.
    struct Result
    {
        Vector3f normal;
        float distance = kNoCollision;
        // The plane comes from a ray along exactly this step's path.
        bool exact = false;
        int32_t colliderInstanceID = 0;
        int32_t bodyInstanceID = 0;
    };

private:
    struct StepContext;

    void FindPlaneCollisions(StepContext& context) const;
    void FindWorldCollisions(StepContext& context);
    void LookUpCachedCollisions(StepContext& context, uint32_t a, uint32_t b) const;
    void RespondToCollisions(StepContext& context);
    void ApplyCollision(StepContext& context, uint32_t i, const Vector3f& contact, const Vector3f& normal,
                        const Vector3f& velocity, int32_t colliderInstanceID, int32_t bodyInstanceID);

    CollisionPlaneCache m_VoxelCache;
};

template <class TransferFunction> void CollisionModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(type, "type");
    static const char* const kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2",
                                                        "plane3", "plane4", "plane5"};
    for (int i = 0; i < kMaxPlanes; ++i)
        transfer.Transfer(planes[i], kPlaneNames[i]);
    transfer.Transfer(dampen, "dampen");
    transfer.Transfer(bounce, "bounce");
    transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
    transfer.Transfer(minKillSpeed, "minKillSpeed");
    transfer.Transfer(particleRadius, "particleRadius");
    transfer.Align();
    transfer.Transfer(collidesWith, "collidesWith");
    transfer.Transfer(quality, "quality");
    transfer.Align();
    transfer.Transfer(voxelSize, "voxelSize");
    transfer.Transfer(collisionMessages, "collisionMessages");
}
