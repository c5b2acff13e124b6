/*
 * Checks the store that keeps particle properties in parallel arrays, where one index means the
 * same particle in all of them. The tests cover removal by moving the last particle in, exact
 * capacity, optional arrays that are switched on later, copies to and from script records, and a
 * view over a caller's buffer. ParticleStores pairs a live store with a staged one and has to keep
 * their optional arrays alike, because merging copies array by array.
 */
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Particles/ParticleArrays.h"

namespace
{
// A store of lifetimes; every other property numbered after the particle.
ParticleArrays StoreWithLifetimes(const std::vector<float>& lifetimes)
{
    ParticleArrays store;
    store.Resize(static_cast<uint32_t>(lifetimes.size()));
    for (uint32_t i = 0; i < store.GetCount(); ++i)
    {
        // Position x, size, colour and seed carry the index, so a test can tell which particle
        // ended up in a slot.
        store.positions[i] = Vector3f(float(i), 0.0f, 0.0f);
        store.velocities[i] = Vector3f();
        store.animatedVelocities[i] = Vector3f();
        store.rotations[i] = 0.0f;
        store.sizes[i] = float(i);
        store.colors[i] = ColorRGBA32{i};
        store.randomSeeds[i] = i;
        store.lifetimes[i] = lifetimes[i];
        store.startLifetimes[i] = 5.0f;
    }
    return store;
}

// The ageing pass's kill loop: a kill re-examines its index.
void KillDead(ParticleArrays& store)
{
    // OverwriteWithLast lowers count, and i stays put because the particle moved in may be dead as
    // well. A lifetime of exactly 0 survives. The arrays themselves are shortened once, after the
    // loop.
    uint32_t count = store.GetCount();
    for (uint32_t i = 0; i < count;)
    {
        if (store.lifetimes[i] < 0.0f)
            store.OverwriteWithLast(i, count);
        else
            ++i;
    }
    store.Resize(count);
}

TEST(ParticleArrays, KillingEveryParticleKeepsTheCapacity)
{
    ParticleArrays store = StoreWithLifetimes(std::vector<float>(7, -1.0f));
    KillDead(store);
    EXPECT_EQ(0u, store.GetCount());
    EXPECT_EQ(7u, store.positions.capacity());
    EXPECT_EQ(7u, store.lifetimes.capacity());
}

TEST(ParticleArrays, AKillMovesTheLastParticleInAndLooksAgain)
{
    ParticleArrays store = StoreWithLifetimes({-1.0f, 2.0f, -1.0f, -1.0f, 3.0f});
    // Particle 4 moves into slot 0 and is found alive, then slot 1 is kept. Slot 2 receives
    // particle 3, which is dead too, so slot 2 is dropped on the second look. That leaves
    // particles 4 and 1, in that order.
    KillDead(store);
    ASSERT_EQ(2u, store.GetCount());
    EXPECT_EQ(3.0f, store.lifetimes[0]);
    EXPECT_EQ(2.0f, store.lifetimes[1]);
    EXPECT_EQ(4u, store.randomSeeds[0]);
    EXPECT_EQ(4.0f, store.positions[0].x);
    EXPECT_EQ(1u, store.randomSeeds[1]);
}

TEST(ParticleArrays, CapacityGrowsToExactlyTheCount)
{
    ParticleArrays store;
    store.Resize(5);
    EXPECT_EQ(5u, store.positions.capacity());
    store.Resize(2);
    // Growing from a capacity of 5 gives exactly 9, not a doubled 10.
    store.Resize(9);
    EXPECT_EQ(9u, store.sizes.capacity());
}

TEST(ParticleArrays, OptionalArraysStartWithTheirStartingValues)
{
    ParticleArrays store = StoreWithLifetimes({1.0f, 2.0f, 3.0f});
    store.EnableAxisOfRotation();
    store.EnableRotationalSpeeds();
    store.SetAccumulatorCount(2);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(0.0f, store.axesOfRotation[i].x);
        EXPECT_EQ(1.0f, store.axesOfRotation[i].y);
        EXPECT_EQ(0.0f, store.axesOfRotation[i].z);
        EXPECT_EQ(0.0f, store.rotationalSpeeds[i]);
        EXPECT_EQ(0.0f, store.emitAccumulators[0][i]);
        EXPECT_EQ(0.0f, store.emitAccumulators[1][i]);
    }
    // Lowering the count keeps the arrays; raising it again zeroes the one switched back.
    store.emitAccumulators[1][0] = 7.0f;
    store.SetAccumulatorCount(1);
    EXPECT_EQ(3u, store.emitAccumulators[1].size());
    // A request for 5 is cut to the two accumulators a store can have.
    store.SetAccumulatorCount(5);
    EXPECT_EQ(2, store.numEmitAccumulators);
    EXPECT_EQ(0.0f, store.emitAccumulators[1][0]);
}

// Steps for the test below, which replays them in several orders, with repeats and with the
// accumulator count going down.
enum Enable
{
    kAxes,
    kSpeeds,
    kOneAccumulator,
    kTwoAccumulators,
    kNoAccumulators,
};

TEST(ParticleArrays, LiveAndStagedStoresAlwaysMatch)
{
    const std::vector<std::vector<Enable>> orders = {
        {kAxes, kSpeeds, kOneAccumulator},
        {kSpeeds, kAxes, kTwoAccumulators, kNoAccumulators},
        {kTwoAccumulators, kOneAccumulator, kAxes, kAxes},
        {kOneAccumulator, kSpeeds, kSpeeds, kTwoAccumulators, kAxes},
    };
    for (size_t o = 0; o < orders.size(); ++o)
    {
        ParticleStores stores;
        stores.live = StoreWithLifetimes({1.0f, 2.0f, 3.0f, 4.0f});
        // The two stores differ in count, so an optional array sized after the wrong store would
        // be noticed.
        stores.staged = StoreWithLifetimes({1.0f});
        for (Enable step : orders[o])
        {
            switch (step)
            {
            case kAxes:
                stores.EnsureAxesOfRotation();
                break;
            case kSpeeds:
                stores.EnsureRotationalSpeeds();
                break;
            case kOneAccumulator:
                stores.SetAccumulatorCount(1);
                break;
            case kTwoAccumulators:
                stores.SetAccumulatorCount(2);
                break;
            case kNoAccumulators:
                stores.SetAccumulatorCount(0);
                break;
            }
            ASSERT_TRUE(HaveSameOptionalArrays(stores.live, stores.staged)) << "order " << o;
            // An ASSERT inside a lambda leaves only that lambda, so the remaining arrays are still
            // checked after a failure.
            for (ParticleArrays* store : {&stores.live, &stores.staged})
                store->ForEachArray([&](auto& array)
                                    { ASSERT_EQ(store->GetCount(), array.size()) << "order " << o; });
        }
        // Merging the staged particles reads only arrays both have.
        const uint32_t at = stores.live.GetCount();
        // The old count is taken before the resize and marks where the staged particles go. The
        // staged particle has seed 0, which must turn up in slot 4.
        stores.live.Resize(at + stores.staged.GetCount());
        stores.live.AppendFrom(stores.staged, at, true, true);
        EXPECT_EQ(5u, stores.live.GetCount());
        EXPECT_EQ(0u, stores.live.randomSeeds[4]);
    }
}

SystemParticleRecord Record(float n)
{
    // Many fields are different multiples of n, so a value copied into the wrong field shows up.
    SystemParticleRecord r{};
    r.position = Vector3f(n, n + 1, n + 2);
    r.velocity = Vector3f(-n, 0, 0);
    r.animatedVelocity = Vector3f(0, n, 0);
    r.axisOfRotation = Vector3f(0, 0, 1);
    r.rotation = n * 2;
    r.angularVelocity = n * 3;
    r.size = n * 4;
    r.color = ColorRGBA32{0x11223344u};
    r.randomSeed = static_cast<uint32_t>(n) * 7u;
    r.lifetime = n * 5;
    r.startLifetime = n * 6;
    r.emitAccumulators[0] = 0.25f;
    r.emitAccumulators[1] = 0.5f;
    return r;
}

TEST(ParticleArrays, ScriptRecordsRoundTrip)
{
    ParticleArrays store;
    store.EnableAxisOfRotation();
    store.EnableRotationalSpeeds();
    store.SetAccumulatorCount(2);
    store.AddScriptParticle(Record(1));
    store.AddScriptParticle(Record(2));
    ASSERT_EQ(2u, store.GetCount());
    // Added particles start without animated velocity and accumulators.
    EXPECT_EQ(0.0f, store.animatedVelocities[1].y);
    EXPECT_EQ(0.0f, store.emitAccumulators[0][1]);
    // Angular velocity, 2 * 3 = 6, and the axis are taken from the record when a particle is
    // added.
    EXPECT_EQ(6.0f, store.rotationalSpeeds[1]);
    EXPECT_EQ(1.0f, store.axesOfRotation[1].z);

    const SystemParticleRecord in[2] = {Record(3), Record(4)};
    // Unlike adding, this copy replaces the particles in bulk and keeps animated velocities and
    // accumulators.
    store.CopyFromScript(in, 2);
    SystemParticleRecord out[2];
    store.CopyToScript(out, 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(in[i].position.z, out[i].position.z);
        EXPECT_EQ(in[i].animatedVelocity.y, out[i].animatedVelocity.y);
        EXPECT_EQ(in[i].angularVelocity, out[i].angularVelocity);
        EXPECT_EQ(in[i].color.rgba, out[i].color.rgba);
        EXPECT_EQ(in[i].randomSeed, out[i].randomSeed);
        EXPECT_EQ(in[i].startLifetime, out[i].startLifetime);
        EXPECT_EQ(in[i].emitAccumulators[1], out[i].emitAccumulators[1]);
    }

    // Without the optional arrays the way out gives their starting values.
    ParticleArrays bare;
    // The store has nowhere to keep the record's angular velocity of 15 or its z axis, so they
    // come back as 0 and the y axis. The size, 5 * 4 = 20, has its own array and survives.
    bare.AddScriptParticle(Record(5));
    SystemParticleRecord plain;
    bare.CopyToScript(&plain, 1);
    EXPECT_EQ(0.0f, plain.angularVelocity);
    EXPECT_EQ(1.0f, plain.axisOfRotation.y);
    EXPECT_EQ(0.0f, plain.emitAccumulators[0]);
    EXPECT_EQ(20.0f, plain.size);
}

TEST(ParticleArrays, AViewUsesTheBufferAndNeverOwnsIt)
{
    ParticleArrays store;
    store.EnableRotationalSpeeds();
    store.SetAccumulatorCount(1);
    // 3 vectors, rotation, speed, size, colour, seed, lifetimes, one accumulator.
    EXPECT_EQ(3u * (3 * 12 + 8 * 4), store.GetBufferSize(3));
    // The size is 204 bytes, or 51 words. Optional arrays are enabled beforehand because they
    // count towards it. The buffer has to stay alive and keep its size while the store uses it.
    std::vector<uint32_t> buffer(store.GetBufferSize(3) / 4, 0u);
    store.WrapBuffer(buffer.data(), 3);
    EXPECT_EQ(3u, store.GetCount());
    EXPECT_FALSE(store.positions.owns_data());
    EXPECT_FALSE(store.emitAccumulators[0].owns_data());
    // Written through the store and read back from the raw buffer at word 27 + 15 + 2 = 44.
    store.lifetimes[2] = 1.5f;
    // Lifetimes follow 3 vectors and 5 single-word arrays of 3 particles.
    EXPECT_EQ(1.5f, reinterpret_cast<const float*>(buffer.data())[3 * 9 + 5 * 3 + 2]);
}

TEST(ParticleArrays, NormalizedAgeOfAZeroStartLifetimeIsOne)
{
    ParticleArrays store = StoreWithLifetimes({0.0f, 1.0f, -1.0f});
    store.startLifetimes[0] = 0.0f;
    store.startLifetimes[1] = 4.0f;
    store.startLifetimes[2] = -2.0f;
    EXPECT_EQ(1.0f, store.NormalizedAge(0));
    // One second left of four gives 1 - 1 / 4 = 0.75.
    EXPECT_EQ(0.75f, store.NormalizedAge(1));
    // The plain formula would give 1 - (-1 / -2) = 0.5, so a negative start lifetime is treated
    // like zero.
    EXPECT_EQ(1.0f, store.NormalizedAge(2));
    // NaN compares false with every number, so a check for start lifetimes of 0 or less would not
    // catch it.
    store.startLifetimes[0] = std::nanf("");
    EXPECT_EQ(1.0f, store.NormalizedAge(0));
    // The stored values stay as they were.
    EXPECT_EQ(0.0f, store.lifetimes[0]);
}
} // namespace
