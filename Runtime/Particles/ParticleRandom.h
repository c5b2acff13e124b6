#pragma once

// The per-particle random draw. A particle keeps no random state: every use draws again
// from the particle's seed and a constant of its own, so one particle gets the same number
// for the same use on every evaluation and its curve look-ups stay coherent over its life.

#include <bit>
#include <cstdint>

#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Math/Vector3.h"

// The first Rand::GetFloat of a Rand seeded with seed + use, written out: in [0, 1], both
// ends reachable. Integer arithmetic only, so every platform draws the same bits.
inline float ParticleRandom01(uint32_t seed, uint32_t use)
{
    const uint32_t x = seed + use;
    const uint32_t w = x * 0x6ab51b9du + 0x714acb3fu;
    const uint32_t t = x ^ (x << 11);
    const uint32_t r = (w ^ (w >> 19) ^ t ^ (t >> 8)) & 0x7fffffu;
    return static_cast<float>(r) * std::bit_cast<float>(0x34000001u);
}

// The first three Rand::GetFloat of a Rand seeded with seed + use: a module's draws for its
// x, y and z curves, the first equal to ParticleRandom01(seed, use).
inline Vector3f ParticleRandom3(uint32_t seed, uint32_t use)
{
    Rand random(seed + use);
    const float x = random.GetFloat();
    const float y = random.GetFloat();
    return Vector3f(x, y, random.GetFloat());
}

// The constant of the start-speed draw.
constexpr uint32_t kParticleRandomStartSpeed = 0x96aa4de3u;

// The seeds of systems that ask for none: a process-wide counter, 4920 first, then each
// next value. Safe from any thread.
uint32_t ParticleSeedCounter();
