// The sub-emitter events of a particle system's frame: the slots of the systems its births,
// collisions and deaths feed, the trigger that turns one parent particle into an emission of
// a target, the kill with its death trigger, the delivery of what the job queued, and the
// collision messages.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Particles/ParticleGuards.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr float kShortestDirection = 1e-5f;

// Any kind other than birth and collision yields the death slots, so callers must pass a valid
// kind.
std::vector<SubEmitterSlot>& SlotsOfKind(ParticleSystemPlayState& state, int32_t kind)
{
    return kind == kSubEmitterBirth
               ? state.birthSlots
               : (kind == kSubEmitterCollision ? state.collisionSlots : state.deathSlots);
}

// Looks along the parent's motion; a parent at rest (or moving along the up choice) keeps
// the target's own orientation.
Matrix4x4f EmissionMatrix(const Vector3f& position, const Vector3f& velocity)
{
    Matrix4x4f M;
    M.SetIdentity();
    const float speed = Magnitude(velocity);
    if (speed > kShortestDirection)
    {
        const Vector3f d = velocity / speed;
        const float s = std::fabs(d.z);
        // The up direction slides from z to y as the motion turns towards z, which keeps it away
        // from the motion in the common cases. Motion along x uses up z and gives right (0, 1, 0);
        // motion along z uses up y and gives right (1, 0, 0).
        const Vector3f up = Vector3f(0.0f, 0.0f, 1.0f) * (1.0f - s) + Vector3f(0.0f, 1.0f, 0.0f) * s;
        const Vector3f cross = Cross(up, d);
        const float length = Magnitude(cross);
        if (length >= kShortestDirection)
        {
            const Vector3f right = cross / length;
            M.SetPositionAndOrthoNormalBasis(position, right, Cross(d, right), d);
        }
    }
    // Needed for the cases that skipped the basis, where the matrix is still the identity.
    M.SetPosition(position);
    return M;
}
} // namespace

// Runs before the step so that triggers find their targets ready. The lists are emptied first, so
// a disabled module leaves no slots and no births, collisions or deaths are passed on.
void ParticleSystem::BuildSubEmitterSlots()
{
    ParticleSystemPlayState& state = *m_PlayState;
    state.birthSlots.clear();
    state.collisionSlots.clear();
    state.deathSlots.clear();
    if (!m_SubModule->GetEnabled())
        return;
    for (int32_t kind = kSubEmitterBirth; kind <= kSubEmitterDeath; ++kind)
    {
        ParticleSystem* targets[SubModule::kPerKind];
        const int32_t count = m_SubModule->GetSubEmitters(kind, targets);
        std::vector<SubEmitterSlot>& slots = SlotsOfKind(state, kind);
        for (int32_t i = 0; i < count; ++i)
        {
            ParticleSystem& target = *targets[i];
            SubEmitterSlot& slot = slots.emplace_back();
            // The slot gets its own copy of the emission module, so a trigger can count emissions
            // without reading the target's module.
            slot.emission = target.m_EmissionModule;
            slot.system = &target;
            if (kind == kSubEmitterBirth)
            {
                slot.startDelay = target.m_Settings->startDelay;
                // A looping target keeps emitting for as long as the parent lives, so its duration
                // has no practical end; otherwise one cycle is the limit.
                slot.duration = target.m_Settings->looping ? FLT_MAX : target.m_Settings->lengthInSec;
            }
            // A sub-emitter never emits on its own and never runs procedurally.
            ParticleSystemPlayState& targetState = *target.m_PlayState;
            targetState.emissionStopped = true;
            // Set again each time slots are built, because the target's own PostLoad clears this
            // flag.
            targetState.proceduralBlocked = true;
            targetState.isSubEmitter = true;
        }
    }
}

int32_t ParticleSystem::CountSubEmitterSlots() const
{
    const ParticleSystemPlayState& state = *m_PlayState;
    return static_cast<int32_t>(state.birthSlots.size() + state.collisionSlots.size() +
                                state.deathSlots.size());
}

void ParticleSystem::GetParticleWorldState(const ParticleArrays& store, uint32_t index, Vector3f& position,
                                           Vector3f& velocity) const
{
    // With moveWithTransform the store is in local space and is converted below; otherwise the
    // values are in world space already.
    position = store.positions[index];
    velocity = store.velocities[index] + store.animatedVelocities[index];
    if (m_Settings->moveWithTransform)
    {
        position = m_PlayState->localToWorld.MultiplyPoint3(position);
        velocity = m_PlayState->localToWorld.MultiplyVector3(velocity);
    }
}

void ParticleSystem::TriggerSubEmitter(float& spacing, float& carry, SubEmitterSlot& slot,
                                       const ParticleArrays& store, int32_t kind, int32_t slotIndex,
                                       uint32_t index, float t0, float dt, float limit)
{
    SubEmitterEvent event;
    GetParticleWorldState(store, index, event.position, event.velocity);
    // The window is cut at the limit: from 0.98 with a step of 0.05 and a limit of 1, emission
    // covers 0.98 to 1.
    const float t1 = std::min(t0 + dt, limit);
    // The caller's spacing and carry go through this call before the early return, so changes to
    // them reach the caller even when nothing is emitted. The event then records the values as
    // they stand afterwards.
    const EmissionCount count =
        slot.emission.ComputeEmitCount(spacing, carry, event.velocity, t0, t1, dt, limit);
    if (count.count <= 0)
        return;
    event.spacing = spacing;
    event.carry = carry;
    event.kind = kind;
    event.slot = slotIndex;
    event.count = static_cast<int32_t>(std::min<int64_t>(count.count, INT32_MAX));
    event.numContinuous = count.numContinuous;
    event.dt = dt;
    event.time = t0;
    ParticleSystemPlayState& state = *m_PlayState;
    // In deferred mode no other system is touched: the event waits for ProcessSubEmitterEvents on
    // the main thread. The queue never grows past its capacity, and events beyond that are
    // dropped.
    if (state.deferSubEmitterEvents)
    {
        if (static_cast<int32_t>(state.subEmitterEvents.size()) < state.subEmitterEventCapacity)
            state.subEmitterEvents.push_back(event);
        return;
    }
    // Immediate delivery goes to the target's staged store, leaving its live particles alone.
    EmitSubEmitterParticles(*slot.system, event, true);
}

void ParticleSystem::TriggerInstantSubEmitters(int32_t kind, const ParticleArrays& store, uint32_t index)
{
    std::vector<SubEmitterSlot>& slots = SlotsOfKind(*m_PlayState, kind);
    for (size_t j = 0; j < slots.size(); ++j)
    {
        // Each slot starts from a fresh pair and from time 0, so one collision or death leaves
        // nothing over for the next.
        float spacing = 0.0f;
        float carry = 0.0f;
        TriggerSubEmitter(spacing, carry, slots[j], store, kind, static_cast<int32_t>(j), index, 0.0f,
                          kInstantTriggerLength, kInstantTriggerLimit);
    }
}

void ParticleSystem::KillParticle(ParticleArrays& store, uint32_t index, uint32_t& count)
{
    // The trigger reads position and velocity at this index, so it must run before the last
    // particle overwrites them. Afterwards another particle may sit at the index, and a caller
    // walking forwards has to visit it again.
    TriggerInstantSubEmitters(kSubEmitterDeath, store, index);
    store.OverwriteWithLast(index, count);
}

void ParticleSystem::EmitSubEmitterParticles(ParticleSystem& target, const SubEmitterEvent& event,
                                             bool staged)
{
    if (event.count < 1)
        return;
    const ParticleSystemSettings& settings = *target.m_Settings;
    const ParticleSystemPlayState& targetState = *target.m_PlayState;
    Matrix4x4f M = EmissionMatrix(event.position, event.velocity);
    Vector3f velocity = event.velocity;
    // The event is in world space. A target that simulates in local space needs both the matrix
    // and the inherited velocity brought into its own space.
    if (settings.moveWithTransform)
    {
        M = targetState.worldToLocal * M;
        velocity = targetState.worldToLocal.MultiplyVector3(velocity);
    }
    // A looping target wraps the event time into its cycle, so 7.5 s with a length of 5 s becomes
    // 2.5 s; a target that does not loop takes the time as it is.
    const float time = settings.looping ? std::fmod(event.time, settings.lengthInSec) : event.time;
    ParticleArrays& store = staged ? target.m_Stores.staged : target.m_Stores.live;
    const int64_t from = store.GetCount();
    const int64_t cap = EffectiveCap(target.m_InitialModule.maxNumParticles);
    // As for the system's own emission: past the cap nothing starts, nothing alive is removed.
    const int64_t end = from + std::min<int64_t>(event.count, std::max<int64_t>(0, cap - from));
    if (end == from)
        return;
    store.Resize(static_cast<uint32_t>(end));
    target.InitializeNewParticles(store, M, static_cast<uint32_t>(from), event.dt, time, event.numContinuous,
                                  0.0f, event.spacing, event.carry, velocity);
    // Only an emission into an empty store wakes the target.
    if (from == 0)
        target.WakeForEmission();
    const float h = GetTimeManager().GetFixedDeltaTime();
    // A step of zero would never bring the age down, and the loop below would not end.
    if (!(h > 1e-4f))
        return;
    // Brings the new particles up to the event's age in whole fixed steps, leaving those before
    // them untouched. A step of 0.02 and an age of 0.05 give two steps; the remaining 0.01 is not
    // simulated.
    for (float age = event.age; age >= h; age -= h)
        target.UpdateParticles(store, static_cast<uint32_t>(from), h);
}

// Delivers what the job queued into the targets' live stores, on the main thread once the step is
// over. Targets are looked up again by kind and slot number, which works because the slots were
// built from the same lists in the same order.
void ParticleSystem::ProcessSubEmitterEvents()
{
    ParticleSystemPlayState& state = *m_PlayState;
    ParticleSystem* lists[3][SubModule::kPerKind];
    int32_t counts[3];
    // Both arrays are indexed by the kind itself, so the kind constants have to stay within 0 to
    // 2.
    for (int32_t kind = kSubEmitterBirth; kind <= kSubEmitterDeath; ++kind)
        counts[kind] = m_SubModule->GetSubEmitters(kind, lists[kind]);
    // Delivery may run other systems' steps, which never touch this queue: it is this
    // system's, and this system's own step is over.
    for (const SubEmitterEvent& event : state.subEmitterEvents)
    {
        if (event.kind < kSubEmitterBirth || event.kind > kSubEmitterDeath)
            continue;
        // The references may have changed since the slots were built.
        if (event.slot < 0 || event.slot >= counts[event.kind])
            continue;
        EmitSubEmitterParticles(*lists[event.kind][event.slot], event, false);
    }
    state.subEmitterEvents.resize_uninitialized(0);
}

void ParticleSystem::ReleaseSubEmitterData()
{
    ParticleSystemPlayState& state = *m_PlayState;
    state.birthSlots.clear();
    state.collisionSlots.clear();
    state.deathSlots.clear();
    state.subEmitterEvents.resize_uninitialized(0);
    // With no capacity left, deferred events are dropped until a new capacity is set.
    state.subEmitterEventCapacity = 0;
}

namespace
{
GameObject* FindGameObject(int32_t instanceID)
{
    Object* object = instanceID != 0 ? FindObjectInInstanceIDMap(instanceID) : nullptr;
    // The ID may belong to an object of another class, so the class is checked before the cast.
    return object != nullptr && object->GetClassIDFromFlags() == ClassID::GameObject
               ? static_cast<GameObject*>(object)
               : nullptr;
}

void SendParticleCollision(int32_t receiverID, int32_t otherID)
{
    // Both objects are looked up for each message, because the handler of an earlier one may have
    // destroyed either.
    GameObject* receiver = FindGameObject(receiverID);
    GameObject* other = FindGameObject(otherID);
    if (receiver == nullptr || other == nullptr)
        return;
    MessageData data;
    data.type = ClassID::GameObject;
    data.value.pointer = other;
    receiver->SendMessageAny(kOnParticleCollision, data);
}
} // namespace

void ParticleSystem::SendCollisionMessages(int32_t instanceID)
{
    Object* object = FindObjectInInstanceIDMap(instanceID);
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassIDFromFlags(), ClassID::ParticleSystem))
        return;
    ParticleSystem& system = *static_cast<ParticleSystem*>(object);
    CollisionEventBuffers& buffers = system.m_Stores.live.collisionEvents;
    // The swap comes before the activity check, so an inactive system also turns its buffers over
    // and does not report old collisions later.
    buffers.Swap();
    const GameObject* own = system.GetGameObjectOrNull();
    if (own == nullptr || !system.IsGameObjectActive())
        return;
    // The ID is kept instead of the pointer, since a handler may destroy this game object while
    // messages are still being sent.
    const int32_t ownID = own->GetInstanceID();
    // The bodies' game objects first, from the readable events, which the handlers may change.
    std::vector<int32_t> others;
    bool sent = false;
    int32_t lastBody = 0;
    for (const CollisionEvent& event : buffers.Readable())
    {
        // Neighbouring events of one body become one entry: bodies 7, 7, 9 give two. The sent flag
        // keeps the first event from being compared with the initial 0.
        if (sent && event.bodyInstanceID == lastBody)
            continue;
        const int32_t gameObjectID = GetColliderGameObjectID(event.bodyInstanceID);
        // A body that has no game object gets no message and does not count as the last body.
        if (gameObjectID == 0)
            continue;
        others.push_back(gameObjectID);
        lastBody = event.bodyInstanceID;
        sent = true;
    }
    for (int32_t otherID : others)
    {
        // Each side is told about the other: first the system's object, then the body's.
        SendParticleCollision(ownID, otherID);
        SendParticleCollision(otherID, ownID);
    }
}
