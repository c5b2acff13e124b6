#pragma once

// The playback settings a particle system stores: cycle length, start delay, speed, seed and
// the four switches. Stored inline in the system's record, without a sub-record of their
// own. Main thread writes them; a system's job reads them while it runs.

#include <algorithm>
#include <cstdint>

struct ParticleSystemSettings
{
    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    float speed = 1.0f;
    uint32_t randomSeed = 0;
    bool looping = true;
    // A looping system starts as if it had already run one particle lifetime.
    bool prewarm = false;
    bool playOnAwake = true;
    // Particles live in the component's local space (true) or in world space (false).
    bool moveWithTransform = true;

    // The four bools end on a 4-byte boundary: no alignment step follows them.
    template <class TransferFunction> void TransferFields(TransferFunction& transfer)
    {
        transfer.Transfer(lengthInSec, "lengthInSec");
        transfer.Transfer(startDelay, "startDelay");
        transfer.Transfer(speed, "speed");
        transfer.Transfer(randomSeed, "randomSeed");
        transfer.Transfer(looping, "looping");
        transfer.Transfer(prewarm, "prewarm");
        transfer.Transfer(playOnAwake, "playOnAwake");
        transfer.Transfer(moveWithTransform, "moveWithTransform");
        Sanitize();
    }

    // Stored values are never refused, only brought into range (NaN lands on the lower end).
    void Sanitize()
    {
        lengthInSec = lengthInSec >= 0.1f ? std::min(lengthInSec, 100000.0f) : 0.1f;
        startDelay = startDelay > 0.0f ? startDelay : 0.0f;
        speed = speed > 0.0f ? speed : 0.0f;
    }
};
