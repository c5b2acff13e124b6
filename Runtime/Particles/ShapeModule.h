#pragma once

// Where and in which direction particles start: inside or on spheres, hemispheres, cones,
// boxes and meshes. Its shapes are still to come: until then an enabled module keeps the
// position and direction the initial module gave. It owns its own generator, seeded right
// after the initial module's.

#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Serialize/SerializeTraits.h"

struct ParticleArrays;

class ShapeModule : public ParticleSystemModule
{
public:
    ShapeModule() : ParticleSystemModule(true) {}
    DECLARE_SERIALIZE(ShapeModule)

    // Places the particles [from, count) that the initial module started, through M.
    void Start(ParticleArrays& store, const Matrix4x4f& M, uint32_t from)
    {
        (void)store;
        (void)M;
        (void)from;
    }
    // Grows box by the start positions the shape allows, at the given scale; the shortest
    // and longest distance from the shape's centre a particle may start at.
    void GetBounds(AABB& box, const Vector3f& worldScale, float& shortest, float& longest) const
    {
        (void)box;
        (void)worldScale;
        shortest = 0.0f;
        longest = 0.0f;
    }
    void CheckConsistency() {}
    void PostLoad(const ParticleSystemSettings& settings) { ResetSeed(settings); }
    void ResetSeed(const ParticleSystemSettings& settings)
    {
        random.SetSeed(settings.randomSeed != 0 ? settings.randomSeed : ParticleSeedCounter());
    }
    // The messages of the mesh the shape emits from.
    void ForgetMesh() {}
    void RebuildMeshCache() {}

    Rand random{0};
};

template <class TransferFunction> void ShapeModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
}
