/*
 * Keeps the parallel particle arrays in step. Sizing, element moves and buffer views run through
 * ForEachArray, so they cover exactly the arrays that are switched on. AppendFrom and the script
 * conversions name the arrays one by one, because an absent optional array there needs a skip or a
 * starting value. Switching an optional array on sizes and fills it for the current particle count
 * at once, and ParticleStores makes every such switch on the live and the staged store together.
 */
#include "Runtime/Particles/ParticleArrays.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace
{
// Also the axis ParticleMeshMatrices assumes for a store without axes, so switching the array on
// does not turn existing meshes.
const Vector3f kStartAxis(0.0f, 1.0f, 0.0f);

template <typename T> void FillFrom(dynamic_array<T>& array, uint32_t first, const T& value)
{
    std::fill(array.begin() + first, array.end(), value);
}
} // namespace

void ParticleArrays::Resize(uint32_t n)
{
    // GetCount reads the length of positions, so it returns n from here on; code that needs the
    // old count must read it first.
    ForEachArray([n](auto& array) { array.resize_uninitialized(n); });
}

void ParticleArrays::CopyElement(uint32_t destination, uint32_t source)
{
    ForEachArray([=](auto& array) { array[destination] = array[source]; });
}

void ParticleArrays::Swap(uint32_t a, uint32_t b)
{
    ForEachArray([=](auto& array) { std::swap(array[a], array[b]); });
}

void ParticleArrays::OverwriteWithLast(uint32_t index, uint32_t& count)
{
    // Once lowered, count is the index of the last particle. With count 5 and index 2, particle 4
    // is copied to 2 and count ends as 4; with index 4 nothing is copied. A count of 0 would wrap
    // around.
    --count;
    if (index != count)
        CopyElement(index, count);
}

void ParticleArrays::AppendFrom(const ParticleArrays& source, uint32_t position, bool copyAxes,
                                bool copyAccumulators)
{
    const uint32_t n = source.GetCount();
    // Runs over the source array's own length and cannot grow the destination, so this store must
    // have been resized first.
    auto copy = [&](const auto& from, auto& to)
    { std::copy(from.begin(), from.end(), to.begin() + position); };
    copy(source.positions, positions);
    copy(source.velocities, velocities);
    copy(source.animatedVelocities, animatedVelocities);
    copy(source.rotations, rotations);
    copy(source.sizes, sizes);
    copy(source.colors, colors);
    copy(source.randomSeeds, randomSeeds);
    copy(source.lifetimes, lifetimes);
    copy(source.startLifetimes, startLifetimes);
    // A source without an optional array gives its particles the array's starting value.
    if (usesRotationalSpeed)
    {
        if (source.usesRotationalSpeed)
            copy(source.rotationalSpeeds, rotationalSpeeds);
        else
            std::fill_n(rotationalSpeeds.begin() + position, n, 0.0f);
    }
    // Without copyAxes the new range keeps whatever it held, which after a Resize is uninitialized
    // memory; the caller then has to write the axes.
    if (copyAxes && usesAxisOfRotation)
    {
        if (source.usesAxisOfRotation)
            copy(source.axesOfRotation, axesOfRotation);
        else
            std::fill_n(axesOfRotation.begin() + position, n, kStartAxis);
    }
    if (copyAccumulators)
    {
        // This store's count decides: with 2 here and 1 in the source, accumulator 0 is copied and
        // accumulator 1 zeroed, while surplus source accumulators are ignored.
        for (int i = 0; i < numEmitAccumulators; ++i)
        {
            if (i < source.numEmitAccumulators)
                copy(source.emitAccumulators[i], emitAccumulators[i]);
            else
                std::fill_n(emitAccumulators[i].begin() + position, n, 0.0f);
        }
    }
}

void ParticleArrays::EnableAxisOfRotation()
{
    usesAxisOfRotation = true;
    axesOfRotation.resize_uninitialized(GetCount());
    FillFrom(axesOfRotation, 0, kStartAxis);
}

void ParticleArrays::EnableRotationalSpeeds()
{
    usesRotationalSpeed = true;
    rotationalSpeeds.resize_uninitialized(GetCount());
    FillFrom(rotationalSpeeds, 0, 0.0f);
}

void ParticleArrays::SetAccumulatorCount(int32_t n)
{
    n = std::clamp(n, 0, kMaxEmitAccumulators);
    // Starting at the old count keeps the values of accumulators already in use. Resize passes
    // over unused ones, so a returning array may have an outdated length and is sized and zeroed
    // again.
    for (int i = numEmitAccumulators; i < n; ++i)
    {
        emitAccumulators[i].resize_uninitialized(GetCount());
        FillFrom(emitAccumulators[i], 0, 0.0f);
    }
    numEmitAccumulators = n;
}

size_t ParticleArrays::GetBufferSize(uint32_t n) const
{
    // Without optional arrays a particle takes 60 bytes: three vectors of 12 and six values of 4.
    size_t size = 0;
    // ForEachArray only hands the arrays over; nothing is written.
    const_cast<ParticleArrays*>(this)->ForEachArray(
        [&](auto& array) { size += sizeof(typename std::decay_t<decltype(array)>::value_type) * n; });
    return size;
}

void ParticleArrays::WrapBuffer(void* buffer, uint32_t n)
{
    auto* at = static_cast<uint8_t*>(buffer);
    ForEachArray(
        [&](auto& array)
        {
            using T = typename std::decay_t<decltype(array)>::value_type;
            // Element sizes are multiples of 4, so arrays stay aligned without padding. For 10
            // particles, velocities start at byte 120. The optional-array flags must be set
            // beforehand, since they decide the layout.
            T* begin = reinterpret_cast<T*>(at);
            array.assign_external(begin, begin + n);
            at += sizeof(T) * n;
        });
}

void ParticleArrays::AddScriptParticle(const SystemParticleRecord& record)
{
    const uint32_t i = GetCount();
    Resize(i + 1);
    CopyFromScript(i, record);
    // Replaces what CopyFromScript has just taken from the record, as do the zeroed accumulators
    // below.
    animatedVelocities[i] = Vector3f();
    for (int a = 0; a < numEmitAccumulators; ++a)
        emitAccumulators[a][i] = 0.0f;
}

void ParticleArrays::CopyFromScript(uint32_t i, const SystemParticleRecord& r)
{
    positions[i] = r.position;
    velocities[i] = r.velocity;
    animatedVelocities[i] = r.animatedVelocity;
    rotations[i] = r.rotation;
    if (usesRotationalSpeed)
        rotationalSpeeds[i] = r.angularVelocity;
    sizes[i] = r.size;
    colors[i] = r.color;
    randomSeeds[i] = r.randomSeed;
    lifetimes[i] = r.lifetime;
    startLifetimes[i] = r.startLifetime;
    if (usesAxisOfRotation)
        axesOfRotation[i] = r.axisOfRotation;
    for (int a = 0; a < numEmitAccumulators; ++a)
        emitAccumulators[a][i] = r.emitAccumulators[a];
}

void ParticleArrays::CopyFromScript(const SystemParticleRecord* records, uint32_t count)
{
    // Nothing here grows the arrays, so count must not exceed GetCount.
    for (uint32_t i = 0; i < count; ++i)
        CopyFromScript(i, records[i]);
}

void ParticleArrays::CopyToScript(SystemParticleRecord* records, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i)
    {
        SystemParticleRecord& r = records[i];
        r.position = positions[i];
        r.velocity = velocities[i];
        r.animatedVelocity = animatedVelocities[i];
        r.axisOfRotation = usesAxisOfRotation ? axesOfRotation[i] : kStartAxis;
        r.rotation = rotations[i];
        r.angularVelocity = usesRotationalSpeed ? rotationalSpeeds[i] : 0.0f;
        r.size = sizes[i];
        r.color = colors[i];
        r.randomSeed = randomSeeds[i];
        r.lifetime = lifetimes[i];
        r.startLifetime = startLifetimes[i];
        // Runs to the maximum rather than the used count, so that no record slot keeps an old
        // value.
        for (int a = 0; a < kMaxEmitAccumulators; ++a)
            r.emitAccumulators[a] = a < numEmitAccumulators ? emitAccumulators[a][i] : 0.0f;
    }
}

bool HaveSameOptionalArrays(const ParticleArrays& a, const ParticleArrays& b)
{
    return a.usesAxisOfRotation == b.usesAxisOfRotation && a.usesRotationalSpeed == b.usesRotationalSpeed &&
           a.numEmitAccumulators == b.numEmitAccumulators;
}

void ParticleStores::EnsureAxesOfRotation()
{
    // The stores are tested separately because enabling refills the whole array and would wipe
    // axes already set.
    for (ParticleArrays* store : {&live, &staged})
        if (!store->usesAxisOfRotation)
            store->EnableAxisOfRotation();
}

void ParticleStores::EnsureRotationalSpeeds()
{
    for (ParticleArrays* store : {&live, &staged})
        if (!store->usesRotationalSpeed)
            store->EnableRotationalSpeeds();
}

void ParticleStores::SetAccumulatorCount(int32_t n)
{
    live.SetAccumulatorCount(n);
    staged.SetAccumulatorCount(n);
}
