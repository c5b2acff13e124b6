// Reads the shape, texture-sheet, clamp-velocity and by-speed module records from the input
// as stored data, brings them into range as a load does, then places particles with the
// shape and evaluates the draw-time modules over them: any stored type, angle, size, tile
// count, cycle count or range must read, place and evaluate without reading past what is
// there or leaving the sheet.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Particles/ForceModules.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/RenderTimeModules.h"
#include "Runtime/Particles/RotationModules.h"
#include "Runtime/Particles/ShapeModule.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"

namespace
{
struct StoredModules
{
    static const char* GetTypeString() { return "ParticleSystem"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(shape, "ShapeModule");
        shape.CheckConsistency();
        transfer.Transfer(uv, "UVModule");
        uv.CheckConsistency();
        transfer.Transfer(clamp, "ClampVelocityModule");
        clamp.CheckConsistency();
        transfer.Transfer(size, "SizeBySpeedModule");
        size.CheckConsistency();
        transfer.Transfer(rotation, "RotationBySpeedModule");
        rotation.CheckConsistency();
    }

    ShapeModule shape;
    UVModule uv;
    ClampVelocityModule clamp;
    SizeBySpeedModule size;
    RotationBySpeedModule rotation;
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
    if (modules.shape.type < kShapeSphere || modules.shape.type > kShapeConeRimVolume ||
        modules.uv.tilesX < 1 || modules.uv.tilesY < 1 || !(modules.clamp.dampen >= 0.0f) ||
        !(modules.clamp.dampen <= 1.0f))
        __builtin_trap();

    constexpr uint32_t kCount = 16;
    ParticleArrays store;
    store.Resize(kCount);
    for (uint32_t i = 0; i < kCount; ++i)
    {
        store.positions[i] = Vector3f(0.0f, 0.0f, 0.0f);
        store.velocities[i] = Vector3f(0.0f, 0.0f, 1.0f);
        store.animatedVelocities[i] = Vector3f(0.0f, 0.0f, 0.0f);
        store.randomSeeds[i] = i * 2654435761u;
        store.startLifetimes[i] = 1.0f;
        store.lifetimes[i] = static_cast<float>(i) / kCount;
        store.sizes[i] = 1.0f;
    }
    ParticleSystemPlayState state;
    Matrix4x4f identity;
    identity.SetIdentity();
    modules.shape.Start(state, store, identity, 0);
    float frames[kCount];
    float sizes[kCount];
    for (uint32_t i = 0; i < kCount; ++i)
        sizes[i] = 1.0f;
    modules.uv.Update(store, frames, 0, kCount);
    modules.size.Update(store, sizes, 0, kCount);
    for (uint32_t i = 0; i < kCount; ++i)
        // A curve key stored as NaN may give NaN; a number must lie on the sheet.
        if (frames[i] < 0.0f || frames[i] >= 1.0f + 1e-5f || sizes[i] < 0.0f)
            __builtin_trap();
    return 0;
}
