#pragma once

// The per-frame records of sub-emitters: a slot per target system that this system's
// births, collisions or deaths feed, and the events queued for the main thread while a job
// runs. The preparation builds the slots, the job fills the queue, and the finish step
// delivers the events and releases both.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Particles/EmissionModule.h"

class ParticleSystem;

enum SubEmitterKind : int32_t
{
    kSubEmitterBirth = 0,
    kSubEmitterCollision = 1,
    kSubEmitterDeath = 2,
};

// Collision and death triggers run the target's bursts at time 0 and its rate over this
// interval, within a cycle of the limit.
constexpr float kInstantTriggerLength = 1e-4f;
constexpr float kInstantTriggerLimit = 1.0f;

struct alignas(16) SubEmitterSlot
{
    // A copy of the target's emission settings: the job evaluates it without touching the
    // target.
    EmissionModule emission;
    // Birth slots only: the target's start delay and its cycle (the largest float when it
    // loops).
    float startDelay = 0.0f;
    float duration = 0.0f;
    ParticleSystem* system = nullptr;
};

struct alignas(16) SubEmitterEvent
{
    // The emission pair after the count.
    float spacing = 0.0f;
    float carry = 0.0f;
    // The parent particle, world space (velocity with its animated velocity).
    Vector3f position;
    Vector3f velocity;
    int32_t kind = kSubEmitterBirth;
    int32_t slot = 0;
    int32_t count = 0;
    int32_t numContinuous = 0;
    // The parent's sub-step and the time its slot's emission was evaluated at.
    float dt = 0.0f;
    float time = 0.0f;
    // Seconds since the event; every later sub-step of the parent adds its length.
    float age = 0.0f;
};
