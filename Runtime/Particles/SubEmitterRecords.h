#pragma once

// The per-frame records of sub-emitters: a slot per target system that this system's
// births, collisions or deaths feed, and the events queued for the main thread while a job
// runs. The job fills them; the main thread delivers and releases them in the finish step.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"

class ParticleSystem;

struct SubEmitterSlot
{
    // Instance ID of the system the slot emits into.
    int32_t targetInstanceID = 0;
    // The slot's own emission pair.
    float emitSpacing = 0.0f;
    float emitCarry = 0.0f;
};

struct alignas(16) SubEmitterEvent
{
    Vector3f position;
    // Seconds since the event; every sub-step of the step that queued it adds its length.
    float age = 0.0f;
    Vector3f velocity;
    int32_t slotIndex = 0;
};
