#pragma once

// A particle system's particles as parallel arrays, one per property, so that each module
// walks only the arrays it needs. All present arrays have the particle count as length.
// Optional arrays (axes, rotational speeds, emit accumulators) cost nothing while absent
// and, once switched on, stay on for the system's life. Capacity grows to exactly what is
// asked and is never given back, so emptying and refilling a store allocates nothing.
//
// A store belongs to its system: only the thread that owns the system at the moment
// touches it. No operation checks indexes; callers keep from <= to <= count.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Particles/CollisionEventBuffers.h"
#include "Runtime/Particles/SystemParticleRecord.h"

struct ParticleArrays
{
    static constexpr int kMaxEmitAccumulators = 2;

    dynamic_array<Vector3f> positions;
    dynamic_array<Vector3f> velocities;
    // Velocity the modules contribute for the current step, integrated with velocities.
    dynamic_array<Vector3f> animatedVelocities;
    dynamic_array<Vector3f> axesOfRotation;
    dynamic_array<float> rotations;
    dynamic_array<float> rotationalSpeeds;
    dynamic_array<float> sizes;
    dynamic_array<ColorRGBA32> colors;
    dynamic_array<uint32_t> randomSeeds;
    // Remaining lifetime in seconds; a particle below 0 is dead.
    dynamic_array<float> lifetimes;
    dynamic_array<float> startLifetimes;
    // Per particle and birth sub-emitter, the fractional emission carried to the next step.
    dynamic_array<float> emitAccumulators[kMaxEmitAccumulators];
    bool usesAxisOfRotation = false;
    bool usesRotationalSpeed = false;
    bool usesCollisionEvents = false;
    CollisionEventBuffers collisionEvents;
    int32_t numEmitAccumulators = 0;

    uint32_t GetCount() const { return positions.size(); }
    // Every present array (and the used accumulators) gets length n; new elements are the
    // caller's to fill.
    void Resize(uint32_t n);
    void CopyElement(uint32_t destination, uint32_t source);
    void Swap(uint32_t a, uint32_t b);
    // The last of count particles overwrites index and count drops by one: a kill moves
    // one particle instead of shifting the arrays, and the moved particle is examined next.
    // The arrays keep their length until the caller resizes them after the pass.
    void OverwriteWithLast(uint32_t index, uint32_t& count);
    // Copies all of source's particles to [position, position + source count), which this
    // store already holds. Rotational speeds follow when this store uses them; axes and
    // accumulators only when asked.
    void AppendFrom(const ParticleArrays& source, uint32_t position, bool copyAxes, bool copyAccumulators);

    // Existing particles get the axis (0, 1, 0).
    void EnableAxisOfRotation();
    // Existing particles get the speed 0.
    void EnableRotationalSpeeds();
    // The accumulators between the old and the new count are sized to the particle count
    // and zeroed; lowering the count keeps the arrays. Clamped to 0..2.
    void SetAccumulatorCount(int32_t n);
    // A store that stops using collision events forgets the ones it has.
    void SetUsesCollisionEvents(bool uses)
    {
        if (usesCollisionEvents && !uses)
            collisionEvents.Clear();
        usesCollisionEvents = uses;
    }

    // Bytes a view of n particles takes with the present arrays.
    size_t GetBufferSize(uint32_t n) const;
    // Makes every present array a view of n elements inside buffer (GetBufferSize(n) bytes,
    // 4-byte aligned), array after array: positions, velocities, animated velocities,
    // rotations, rotational speeds if used, sizes, colours, seeds, lifetimes, start
    // lifetimes, axes if used, then each used accumulator. The store never frees it.
    void WrapBuffer(void* buffer, uint32_t n);

    // Appends one particle from a script record: animated velocity 0, accumulators 0; the
    // angular velocity and the axis only when their arrays are used.
    void AddScriptParticle(const SystemParticleRecord& record);
    // Overwrites the first count particles from the records, and the reverse. Absent arrays
    // are skipped on the way in and read as their starting values on the way out.
    void CopyFromScript(const SystemParticleRecord* records, uint32_t count);
    void CopyToScript(SystemParticleRecord* records, uint32_t count) const;

    // Age over start lifetime. A start lifetime of 0 or less (a script may store one) is 1,
    // fully aged, rather than the 0/0 that would spread NaN into velocities and bounds.
    float NormalizedAge(uint32_t i) const
    {
        const float start = startLifetimes[i];
        return start > 0.0f ? (start - lifetimes[i]) / start : 1.0f;
    }

    // f(array) for every present array, in the view's order.
    template <typename F> void ForEachArray(F&& f);

private:
    void CopyFromScript(uint32_t i, const SystemParticleRecord& record);
};

// True when both stores carry the same optional arrays and accumulator count.
bool HaveSameOptionalArrays(const ParticleArrays& a, const ParticleArrays& b);

// A system's live store and the staged store that receives particles from outside (other
// systems' sub-emitters) between steps. Both always carry the same optional arrays, so the
// merge never reads an array the staged store lacks: switch them on only through here.
struct ParticleStores
{
    ParticleArrays live;
    ParticleArrays staged;

    void EnsureAxesOfRotation();
    void EnsureRotationalSpeeds();
    void SetAccumulatorCount(int32_t n);
};

template <typename F> void ParticleArrays::ForEachArray(F&& f)
{
    f(positions);
    f(velocities);
    f(animatedVelocities);
    f(rotations);
    if (usesRotationalSpeed)
        f(rotationalSpeeds);
    f(sizes);
    f(colors);
    f(randomSeeds);
    f(lifetimes);
    f(startLifetimes);
    if (usesAxisOfRotation)
        f(axesOfRotation);
    for (int i = 0; i < numEmitAccumulators; ++i)
        f(emitAccumulators[i]);
}
