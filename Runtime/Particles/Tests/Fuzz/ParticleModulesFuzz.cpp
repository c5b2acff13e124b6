// Reads a particle system's playback settings and its initial and emission module records
// from the input as stored data, brings them into range as a load does, then counts
// emissions over a few steps and starts particles with them: any burst count byte, curve,
// cap, rate or cycle length must read, count and start without overflow or reading past
// what is there.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Particles/EmissionModule.h"
#include "Runtime/Particles/InitialModule.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleGuards.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"

namespace
{
struct StoredModules
{
    static const char* GetTypeString() { return "ParticleSystem"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        settings.TransferFields(transfer);
        transfer.Transfer(initial, "InitialModule");
        initial.CheckConsistency();
        transfer.Transfer(emission, "EmissionModule");
        emission.CheckConsistency();
    }

    ParticleSystemSettings settings;
    InitialModule initial;
    EmissionModule emission;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    StoredModules modules;
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    transfer.Transfer(modules, "Base");
    transfer.GetCachedReader().End();

    const float length = modules.settings.lengthInSec;
    float spacing = 0.0f;
    float carry = 0.0f;
    int64_t due = 0;
    for (float t : {0.0f, 0.3f * length, 0.9f * length, 0.1f * length})
    {
        const EmissionCount count = modules.emission.ComputeEmitCount(
            spacing, carry, Vector3f(1.0f, 0.0f, 0.0f), 0.5f * t, t, 0.1f, length);
        if (count.count < 0 || count.numContinuous < 0 || count.numContinuous > count.count)
            __builtin_trap();
        due += count.count;
    }
    ParticleArrays store;
    store.Resize(
        static_cast<uint32_t>(std::min<int64_t>({due, EffectiveCap(modules.initial.maxNumParticles), 64})));
    Matrix4x4f identity;
    identity.SetIdentity();
    modules.initial.Start(modules.settings, store, identity, 0, 0.5f * length);
    for (uint32_t i = 0; i < store.GetCount(); ++i)
        if (!(store.lifetimes[i] >= 0.0f) || !(store.sizes[i] >= 0.0f))
            __builtin_trap();
    return 0;
}
