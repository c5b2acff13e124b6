// The sub-emitters module: resolving its six references into per-kind lists, and the birth
// trigger run inside the system's job.

#include "Runtime/Particles/SubModule.h"

#include <algorithm>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Particles/ParticleSystem.h"

// The class check is what makes the downcast valid; callers treat a null result as an empty
// reference and skip it.
ParticleSystem* SubModule::ResolveSystem(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = InstanceIDToObject(instanceID);
    // A reference may name any object; only particle systems (or derived classes) emit.
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassIDFromFlags(), ClassID::ParticleSystem))
        return nullptr;
    return static_cast<ParticleSystem*>(object);
}

int32_t SubModule::GetSubEmitters(int32_t kind, ParticleSystem** output) const
{
    // Points at the first of a kind's two references; pair[1] is the member declared right after
    // it, so the header must keep each pair adjacent and in order.
    const PPtr<ParticleSystem>* pair;
    switch (kind)
    {
    case kSubEmitterBirth:
        pair = &subEmitterBirth;
        break;
    case kSubEmitterCollision:
        pair = &subEmitterCollision;
        break;
    case kSubEmitterDeath:
        pair = &subEmitterDeath;
        break;
    default:
        return 0;
    }
    // Only a resolved reference advances count: with the first null and the second valid, the
    // second lands in output[0] and 1 is returned. Entries past count keep their old contents.
    int32_t count = 0;
    for (int i = 0; i < kPerKind; ++i)
        if (ParticleSystem* system = ResolveSystem(pair[i].GetInstanceID()))
            output[count++] = system;
    return count;
}

int32_t SubModule::GetBirthSubEmitters(ParticleSystem** output) const
{
    return GetSubEmitters(kSubEmitterBirth, output);
}

int32_t SubModule::GetCollisionSubEmitters(ParticleSystem** output) const
{
    return GetSubEmitters(kSubEmitterCollision, output);
}

int32_t SubModule::GetDeathSubEmitters(ParticleSystem** output) const
{
    return GetSubEmitters(kSubEmitterDeath, output);
}

int32_t SubModule::GetAllSubEmitters(ParticleSystem** output) const
{
    // GetSubEmitters leaves unused entries alone, so the nulls have to be written first; output
    // needs room for all six.
    std::fill_n(output, kMaxSubEmitters, nullptr);
    int32_t count = 0;
    for (int32_t kind = kSubEmitterBirth; kind <= kSubEmitterDeath; ++kind)
        count += GetSubEmitters(kind, output + count);
    return count;
}

int32_t SubModule::CountSubEmitters(int32_t kind) const
{
    ParticleSystem* systems[kPerKind];
    return GetSubEmitters(kind, systems);
}

void SubModule::Update(ParticleSystem& system, ParticleArrays& store, uint32_t from, uint32_t to, float dt)
{
    ParticleSystemPlayState& state = system.GetPlayState();
    // Slot j and accumulator array j belong together, so the shorter list bounds the loop.
    const int32_t slots =
        std::min<int32_t>(static_cast<int32_t>(state.birthSlots.size()), store.numEmitAccumulators);
    for (int32_t j = 0; j < slots; ++j)
    {
        SubEmitterSlot& slot = state.birthSlots[j];
        float* accumulator = store.emitAccumulators[j].data();
        for (uint32_t i = from; i < to; ++i)
        {
            const float age = store.startLifetimes[i] - store.lifetimes[i];
            // The particle's age at the start of the step, less the target's delay: age 0.5, dt
            // 0.1 and delay 0.3 give 0.1. A particle younger than dt counts from age 0.
            const float t0 = std::max(0.0f, age - dt) - slot.startDelay;
            // The negated test also skips a NaN start delay; t0 equal to the duration is already
            // past the cycle.
            if (!(t0 >= 0.0f) || t0 >= slot.duration)
                continue;
            float spacing = 0.0f;
            system.TriggerSubEmitter(spacing, accumulator[i], slot, store, kSubEmitterBirth, j, i, t0, dt,
                                     slot.duration);
        }
    }
}
