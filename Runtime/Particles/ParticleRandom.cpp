/*
 * Counts out process-wide seeds; the atomic add returns the old value, hence +1.
 */
#include "Runtime/Particles/ParticleRandom.h"

#include <atomic>

namespace
{
std::atomic<uint32_t> s_LastSeed{4919};
} // namespace

uint32_t ParticleSeedCounter()
{
    return s_LastSeed.fetch_add(1, std::memory_order_relaxed) + 1;
}
