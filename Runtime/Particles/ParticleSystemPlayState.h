#pragma once

// A particle system's run-time state: where it is in its cycle, what is pending, its flags,
// the transform taken at the last preparation and the per-frame data of its modules. Never
// stored. Between ParticleSystem::BeginUpdateAll and ParticleSystem::SyncJobs the system's
// job owns it; otherwise the main thread.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Particles/EmissionBatch.h"
#include "Runtime/Particles/ParticleModuleRecords.h"
#include "Runtime/Particles/ParticleRendererSettings.h"
#include "Runtime/Particles/SubEmitterRecords.h"

struct ParticleSystemPlayState
{
    ParticleSystemPlayState()
    {
        localToWorld.SetIdentity();
        worldToLocal.SetIdentity();
    }

    // Time received but not yet simulated in whole sub-steps.
    float pendingTime = 0.0f;
    float delayLeft = 0.0f;
    bool playing = false;
    // Stopped rather than paused: the next Play restarts. Only Pause and the end of Simulate
    // clear it.
    bool stopped = true;
    bool emissionStopped = false;
    int32_t stepRaycastBudget = 0;
    // The collision module's own cursor.
    int32_t nextRaycastParticle = 0;
    bool isSubEmitter = false;
    // Sub-emitter events of this step go to the main thread (the per-frame pass).
    bool deferSubEmitterEvents = false;
    bool proceduralCapable = true;
    bool proceduralBlocked = false;
    bool culled = false;
    double cullTime = 0.0;
    int32_t loopCount = 0;
    // The transform without scale at the last preparation, and its affine inverse.
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    // World-space systems only: how far the transform moved per second over the last frame.
    Vector3f emitterVelocity{0.0f, 0.0f, 0.0f};
    Vector3f worldScale{1.0f, 1.0f, 1.0f};
    Vector3f boundsMin{0.0f, 0.0f, 0.0f};
    Vector3f boundsMax{0.0f, 0.0f, 0.0f};
    float maxScriptedSize = 0.0f;
    // The renderer's settings as they were at the last preparation.
    ParticleRendererSettings renderer;
    // Position inside the current cycle, seconds.
    float time = 0.0f;
    // This frame's sub-emitter slots (they own copies of curves, hence vectors).
    std::vector<SubEmitterSlot> birthSlots;
    std::vector<SubEmitterSlot> collisionSlots;
    std::vector<SubEmitterSlot> deathSlots;
    // From the preparation of a step to its end; the job reads only this copy.
    dynamic_array<WindZoneSnapshot> windZones;
    dynamic_array<ParticleCollisionPlane> collisionPlanes;
    dynamic_array<SubEmitterEvent> subEmitterEvents;
    // How many events the queue takes this frame; a full queue drops the rest.
    int32_t subEmitterEventCapacity = 0;
    dynamic_array<EmissionBatch> batches;
    // The emission accumulator: the share of a step per continuous particle, and the
    // fractional particle carried into the next step.
    float emitSpacing = 0.0f;
    float emitCarry = 0.0f;
};
