#pragma once

// The systems this one's particles feed at birth, collision and death: two references per
// kind. The lists are resolved anew at every call (nothing is cached), so a target that is
// destroyed or loaded later takes effect at the next call. Update is the birth trigger:
// every living particle emits into its birth targets along its path.

#include <cstdint>

#include "Runtime/Particles/ParticleModuleStub.h"
#include "Runtime/Serialize/PPtr.h"

class ParticleSystem;

class SubModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxSubEmitters = 6;
    static constexpr int kPerKind = 2;

    static const char* GetTypeString() { return "SubModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Birth sub-emitters of system over store[from, to) after a step of dt. Job thread: it
    // uses only the frame's slots and the store.
    static void Update(ParticleSystem& system, ParticleArrays& store, uint32_t from, uint32_t to, float dt);
    // Each writes up to two systems into output, packed from 0, and returns how many.
    int32_t GetBirthSubEmitters(ParticleSystem** output) const;
    int32_t GetCollisionSubEmitters(ParticleSystem** output) const;
    int32_t GetDeathSubEmitters(ParticleSystem** output) const;
    // The kind's list (0 birth, 1 collision, 2 death); any other kind is empty.
    int32_t GetSubEmitters(int32_t kind, ParticleSystem** output) const;
    // The birth, collision and death lists packed one after the other; the rest null.
    int32_t GetAllSubEmitters(ParticleSystem** output) const;
    int32_t CountSubEmitters(int32_t kind) const;

    // Main thread. Instance ID 0 or anything but a particle system gives null.
    static ParticleSystem* ResolveSystem(int32_t instanceID);

    PPtr<ParticleSystem> subEmitterBirth;
    PPtr<ParticleSystem> subEmitterBirth1;
    PPtr<ParticleSystem> subEmitterCollision;
    PPtr<ParticleSystem> subEmitterCollision1;
    PPtr<ParticleSystem> subEmitterDeath;
    PPtr<ParticleSystem> subEmitterDeath1;
};

template <class TransferFunction> void SubModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(subEmitterBirth, "subEmitterBirth");
    transfer.Transfer(subEmitterBirth1, "subEmitterBirth1");
    transfer.Transfer(subEmitterCollision, "subEmitterCollision");
    transfer.Transfer(subEmitterCollision1, "subEmitterCollision1");
    transfer.Transfer(subEmitterDeath, "subEmitterDeath");
    transfer.Transfer(subEmitterDeath1, "subEmitterDeath1");
}
