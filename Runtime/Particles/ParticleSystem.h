#pragma once

// The module-based particle component (class 198): its settings, its play state, its live
// and staged particle stores and its sixteen modules. It plays, pauses, stops, clears,
// fast-forwards and emits on request, and is simulated once per frame by one job.
//
// Threads: everything runs on the main thread except UpdateStep and what it calls, which
// run in the system's job between BeginUpdateAll and SyncJobs and touch only this system.
// Every main-thread reader or writer of a system calls SyncJobs first; no lock guards the
// particles.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Particles/CollisionModule.h"
#include "Runtime/Particles/EmissionModule.h"
#include "Runtime/Particles/ForceModules.h"
#include "Runtime/Particles/InitialModule.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleRenderData.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/RenderTimeModules.h"
#include "Runtime/Particles/RotationModules.h"
#include "Runtime/Particles/ShapeModule.h"
#include "Runtime/Particles/SubModule.h"
#include "Runtime/Particles/VelocityModule.h"

class ParticleSystem : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::ParticleSystem;
    // Frames shorter than this simulate nothing.
    static constexpr float kShortestFrame = 1e-4f;

    explicit ParticleSystem(MemoryLabel label);
    ~ParticleSystem() override;
    DECLARE_OBJECT_SERIALIZE(ParticleSystem)
    int32_t GetClassID() const override { return kClassID; }
    // The handlers of the shape module's mesh messages.
    static void InitializeClass();

    void PostLoad(int32_t mode) override;
    // Adds the renderer the system draws with when the game object has none.
    void ResetWithScripts() override;
    // Stops, clears and leaves the update list.
    void Deactivate(int32_t operation) override;

    // The play-state machine. Play never clears stopped: a system started from Stopped
    // restarts on every Play, one resumed from Paused continues.
    void Play(bool fromScript = true);
    void Stop();
    void Pause();
    void Clear(bool finish);
    // Fast-forwards by t seconds (from the start, with restart) and ends paused.
    void Simulate(float t, bool restart);
    bool IsAlive() const;
    uint32_t GetParticleCount() const { return m_Stores.live.GetCount(); }
    // Script emission: count particles at the transform now (nothing for 0 or less), or one
    // particle from a record whose lifetime is first limited to its start lifetime.
    void Emit(int32_t count);
    void EmitParticle(SystemParticleRecord& record);
    // Scripts' copies of the live particles. Writing limits each record's lifetime to its
    // start lifetime (in the caller's records too), makes the store n particles long and
    // kills those with a negative lifetime; reading copies the first n.
    void SetParticles(SystemParticleRecord* records, uint32_t n);
    void GetParticles(SystemParticleRecord* records, uint32_t n);
    void RendererBecameVisible();
    void RendererBecameInvisible();
    // The renderer's side: set by the renderer component, read at the next preparation.
    void SetRendererSettings(const ParticleRendererSettings& settings) { m_RendererSettings = settings; }
    const ParticleRendererSettings& GetRendererSettings() const { return m_RendererSettings; }

    // The procedural path: whether the settings and modules allow it (recomputed after
    // every read), and whether the system may take it now.
    bool ComputeProceduralSupport();
    bool CanRunProcedurally() const;
    // Bounds of the live store in simulation space, into the play state.
    void UpdateBounds();
    void RecordEmissionBatch(float dt, int32_t numContinuous, int32_t count, float time);
    void ReplayEmissionBatches();

    // The frame: prepare every listed system and submit their jobs (before LateUpdate),
    // complete them (before any main-thread access), deliver and retire (before rendering).
    static void BeginUpdateAll();
    static void SyncJobs();
    static void EndUpdateAll();

    // One frame's time for this system: main-thread preparation, the step (in the job or
    // on the main thread), main-thread finish. UpdateOnce runs the three at once.
    void PrepareUpdate(float dt, bool fixedSubSteps);
    void UpdateStep(float dt, bool fixedSubSteps, bool procedural, int32_t raycastBudget);
    void FinishUpdate();
    void UpdateOnce(float dt, bool fixedSubSteps, bool procedural, int32_t raycastBudget);
    // The time manager's fixed step, or equal parts of dt of at most 0.03 s.
    static float GetSubStepLength(float dt, bool fixedSubSteps);
    // Runs down the start delay, then as many whole sub-steps of h as the pending time holds.
    void RunSubSteps(float h, bool procedural);
    // The emission module's count over [t0, t1] (nothing when it is disabled).
    EmissionCount CalculateEmissionCount(float& spacing, float& carry, const Vector3f& velocity, float t0,
                                         float t1, float dt);
    // Appends up to count particles (never past the cap, never removing any) born by time t
    // of a step of dt, the first numContinuous spread over the step.
    void AddEmittedParticles(float t, float dt, int32_t numContinuous, int64_t count, float remaining);
    // Chooses the time a restarted fast-forward simulates and primes the emission pair;
    // false when nothing would be alive at T or the times are too large for float steps.
    bool SetupFastForward(float requestedTime, float& simulateTime);
    // The longest start lifetime among the sub-emitters, followed through their own; a
    // system met before on the way (a cycle) adds nothing.
    float MaxSubEmitterLifetime() const;
    // An upper estimate of the particles that may trigger sub-emitters in a frame of dt.
    int64_t EstimateStepEmissions(float dt, bool fixedSubSteps);

    // One sub-step over the particles from index from: the velocity modules, ageing with the
    // kills and integration, then the event modules.
    void UpdateParticles(ParticleArrays& store, uint32_t from, float dt);
    void ApplyVelocityModules(ParticleArrays& store, uint32_t from, uint32_t to, float dt);
    void AgeAndIntegrate(ParticleArrays& store, uint32_t from, float dt);
    void ApplyEventModules(ParticleArrays& store, uint32_t from, float dt);
    // Death sub-emitters first, then the last of count particles takes its place.
    void KillParticle(ParticleArrays& store, uint32_t index, uint32_t& count);

    // Sub-emitters. The trigger runs the slot's emission over [t0, min(t0 + dt, limit)] for
    // particle index of store and queues the result (deferred) or delivers it into the
    // target's staged store at once; spacing and carry are the emission pair in and out.
    void TriggerSubEmitter(float& spacing, float& carry, SubEmitterSlot& slot, const ParticleArrays& store,
                           int32_t kind, int32_t slotIndex, uint32_t index, float t0, float dt, float limit);
    // Each slot of the kind once for particle index: the target's time-0 bursts (collisions
    // and deaths).
    void TriggerInstantSubEmitters(int32_t kind, const ParticleArrays& store, uint32_t index);
    // Starts event.count particles of target at the event's place and orientation, into its
    // staged or live store, then simulates them by the event's age.
    static void EmitSubEmitterParticles(ParticleSystem& target, const SubEmitterEvent& event, bool staged);
    // World-space position and velocity (with animated velocity) of particle index.
    void GetParticleWorldState(const ParticleArrays& store, uint32_t index, Vector3f& position,
                               Vector3f& velocity) const;

    // Draw time: colours, sizes and frames of store[from, to) into output (sized for its
    // count); the store is not changed. Main thread, after SyncJobs.
    void EvaluateRenderData(const ParticleArrays& store, ParticleRenderData& output, uint32_t from,
                            uint32_t to);
    // 1 x 1, or the UV module's sheet when it is enabled.
    void GetUVTiles(int32_t& across, int32_t& down) const;

    const ParticleSystemSettings& GetSettings() const { return *m_Settings; }
    ParticleSystemSettings& GetSettings() { return *m_Settings; }
    const ParticleSystemPlayState& GetPlayState() const { return *m_PlayState; }
    ParticleSystemPlayState& GetPlayState() { return *m_PlayState; }
    const ParticleArrays& GetParticles() const { return m_Stores.live; }
    ParticleStores& GetStores() { return m_Stores; }

    InitialModule& GetInitialModule() { return m_InitialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    RotationModule& GetRotationModule() { return *m_RotationModule; }
    VelocityModule& GetVelocityModule() { return *m_VelocityModule; }
    ForceModule& GetForceModule() { return *m_ForceModule; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocityModule; }
    ColorModule& GetColorModule() { return *m_ColorModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_ColorBySpeedModule; }
    SizeModule& GetSizeModule() { return *m_SizeModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_SizeBySpeedModule; }
    UVModule& GetUVModule() { return *m_UVModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_RotationBySpeedModule; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForcesModule; }
    CollisionModule& GetCollisionModule() { return *m_CollisionModule; }
    SubModule& GetSubModule() { return *m_SubModule; }

    // The per-frame update list.
    bool IsInUpdateList() const { return m_UpdateListIndex != -1; }
    int32_t GetRaycastBudget() const { return m_RaycastBudget; }

private:
    friend class ParticleSystemUpdateList;

    void Prewarm();
    void WakeForEmission();
    void AddToUpdateList();
    void RemoveFromUpdateList();
    // The job of the system that userData (a ParticleSystem*) points to.
    static int32_t UpdateJob(void* userData);

    void InitializeNewParticles(ParticleArrays& store, const Matrix4x4f& M, uint32_t from, float dt, float t,
                                int32_t numContinuous, float remaining);
    // The same with a given emission pair and emitter velocity (sub-emitter delivery).
    void InitializeNewParticles(ParticleArrays& store, const Matrix4x4f& M, uint32_t from, float dt, float t,
                                int32_t numContinuous, float remaining, float spacing, float carry,
                                const Vector3f& emitterVelocity);
    float MaxSubEmitterLifetime(std::vector<const ParticleSystem*>& visited) const;
    void MergeStagedParticles();
    // Takes localToWorld, worldToLocal and worldScale from the transform.
    void TakeTransform();

    // Parks a system nobody sees: cleared and out of the update list until it is visible.
    void EnterCulledMode();
    void ProceduralBounds(Vector3f& low, Vector3f& high);
    // Sub-emitter slots of this frame and the delivery of queued events.
    void BuildSubEmitterSlots();
    int32_t CountSubEmitterSlots() const;
    void ProcessSubEmitterEvents();
    void ReleaseSubEmitterData();
    // Swaps the collision events of the system with this instance ID and sends one message
    // pair per body; nothing when the system has gone.
    static void SendCollisionMessages(int32_t instanceID);

    ParticleStores m_Stores;
    std::unique_ptr<ParticleSystemSettings> m_Settings;
    std::unique_ptr<ParticleSystemPlayState> m_PlayState;
    InitialModule m_InitialModule;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    std::unique_ptr<SizeModule> m_SizeModule;
    std::unique_ptr<RotationModule> m_RotationModule;
    std::unique_ptr<ColorModule> m_ColorModule;
    std::unique_ptr<UVModule> m_UVModule;
    std::unique_ptr<VelocityModule> m_VelocityModule;
    std::unique_ptr<ForceModule> m_ForceModule;
    std::unique_ptr<ExternalForcesModule> m_ExternalForcesModule;
    std::unique_ptr<ClampVelocityModule> m_ClampVelocityModule;
    std::unique_ptr<SizeBySpeedModule> m_SizeBySpeedModule;
    std::unique_ptr<RotationBySpeedModule> m_RotationBySpeedModule;
    std::unique_ptr<ColorBySpeedModule> m_ColorBySpeedModule;
    std::unique_ptr<CollisionModule> m_CollisionModule;
    std::unique_ptr<SubModule> m_SubModule;
    // Main thread: the frame's delta time handed to the job, and the raycast budget pass.
    float m_JobDeltaTime = 1.0f;
    int32_t m_LastCollisionQuality = 0;
    int32_t m_RaycastInterval = 0;
    int32_t m_RaycastCountdown = 0;
    int32_t m_RaycastBudget = 0;
    int32_t m_UpdateListIndex = -1;
    ParticleRendererSettings m_RendererSettings;
    // The generators' states when the first recorded batch began: every replay starts from
    // them, so a replay is a function of the batches alone.
    Rand m_ReplayStartRandom;
    Rand m_ReplayShapeRandom;
};

template <class TransferFunction> void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    m_Settings->TransferFields(transfer);
    transfer.Transfer(m_InitialModule, "InitialModule");
    m_InitialModule.CheckConsistency();
    transfer.Transfer(m_ShapeModule, "ShapeModule");
    m_ShapeModule.CheckConsistency();
    transfer.Transfer(m_EmissionModule, "EmissionModule");
    m_EmissionModule.CheckConsistency();
    transfer.Transfer(*m_SizeModule, "SizeModule");
    transfer.Transfer(*m_RotationModule, "RotationModule");
    transfer.Transfer(*m_ColorModule, "ColorModule");
    transfer.Transfer(*m_UVModule, "UVModule");
    m_UVModule->CheckConsistency();
    transfer.Transfer(*m_VelocityModule, "VelocityModule");
    transfer.Transfer(*m_ForceModule, "ForceModule");
    transfer.Transfer(*m_ExternalForcesModule, "ExternalForcesModule");
    transfer.Transfer(*m_ClampVelocityModule, "ClampVelocityModule");
    m_ClampVelocityModule->CheckConsistency();
    transfer.Transfer(*m_SizeBySpeedModule, "SizeBySpeedModule");
    m_SizeBySpeedModule->CheckConsistency();
    transfer.Transfer(*m_RotationBySpeedModule, "RotationBySpeedModule");
    m_RotationBySpeedModule->CheckConsistency();
    transfer.Transfer(*m_ColorBySpeedModule, "ColorBySpeedModule");
    m_ColorBySpeedModule->CheckConsistency();
    transfer.Transfer(*m_CollisionModule, "CollisionModule");
    m_CollisionModule->CheckConsistency();
    transfer.Transfer(*m_SubModule, "SubModule");
    if constexpr (TransferFunction::IsReading())
    {
        ComputeProceduralSupport();
        m_PlayState->proceduralBlocked = true;
    }
}
