#pragma once

// What the module tests share: stores of particles with chosen values, and curves set to a
// constant, a linear ramp or a random pair of constants.

#include <cstdint>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Testing/NullPhysics.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleArrays.h"

// A physics module that has nothing but a gravity, installed for its lifetime.
class GravityPhysics final : public NullPhysics
{
public:
    explicit GravityPhysics(const Vector3f& gravity) : m_Gravity(gravity) { SetIPhysics(this); }
    ~GravityPhysics() override { SetIPhysics(nullptr); }

    Vector3f GetGravity() override { return m_Gravity; }

private:
    Vector3f m_Gravity;
};

// n particles at the origin at rest, colour white, size 1, lifetime 1 of 1 (age 0), seeds
// 1000 + i.
inline ParticleArrays MakeStore(uint32_t n)
{
    ParticleArrays store;
    store.Resize(n);
    for (uint32_t i = 0; i < n; ++i)
    {
        store.positions[i] = Vector3f(0.0f, 0.0f, 0.0f);
        store.velocities[i] = Vector3f(0.0f, 0.0f, 0.0f);
        store.animatedVelocities[i] = Vector3f(0.0f, 0.0f, 0.0f);
        store.rotations[i] = 0.0f;
        store.sizes[i] = 1.0f;
        store.colors[i] = ColorRGBA32{0xffffffffu};
        store.randomSeeds[i] = 1000u + i;
        store.lifetimes[i] = 1.0f;
        store.startLifetimes[i] = 1.0f;
    }
    return store;
}

// Age as a fraction of a start lifetime of 1.
inline void SetAge(ParticleArrays& store, uint32_t i, float age)
{
    store.startLifetimes[i] = 1.0f;
    store.lifetimes[i] = 1.0f - age;
}

inline void SetConstant(MinMaxCurve& curve, float value)
{
    curve.minMaxState = kMinMaxScalar;
    curve.scalar = value;
    curve.fastReady = curve.BuildFast();
}

// A straight line from a at 0 to b at 1.
inline void SetLinear(MinMaxCurve& curve, float a, float b)
{
    curve.minMaxState = kMinMaxCurve;
    curve.scalar = 1.0f;
    auto& keys = curve.maxCurve.GetKeys();
    keys.clear();
    Keyframe first(0.0f, a);
    Keyframe last(1.0f, b);
    first.inSlope = first.outSlope = last.inSlope = last.outSlope = b - a;
    keys.push_back(first);
    keys.push_back(last);
    curve.maxCurve.ResetCaches();
    curve.fastReady = curve.BuildFast();
}

inline void SetTwoConstants(MinMaxCurve& curve, float low, float high)
{
    curve.minMaxState = kMinMaxTwoScalars;
    curve.scalar = 1.0f;
    curve.minCurve.GetKeys()[0].value = low;
    curve.maxCurve.GetKeys()[0].value = high;
    curve.fastReady = curve.BuildFast();
}
