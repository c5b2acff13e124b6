#pragma once

// The runtime's fixed vocabulary of value names (operands, ranges and weights, damping,
// pivots, state machine timing, foot stabilisation, transform components), each with its
// ID, the CRC-32 of the name. Callers name a well-known value by its index instead of
// hashing the string; the controller's value bindings look up entry 43, "GravityWeight".

#include <cstdint>

struct NamedValue
{
    uint32_t m_ID;
    const char* name;
};

constexpr int32_t kNamedValueCount = 103;
constexpr int32_t kNamedValueGravityWeight = 43;

// The table, built on first use (any thread), read-only afterwards.
const NamedValue* GetNamedValueTable();
// The ID of entry index; index must be below kNamedValueCount.
uint32_t GetNamedValueID(int32_t index);

// A value moving toward a target over a damping time (the operation of entries 40-42).
struct FloatDamp
{
    float m_DampTime = 0.0f;
    float m_Value = 0.0f;
};

// value += dt (target - value) / (dt + damp time) with dt = |deltaTime| (a negative step
// damps like a positive one); a damp time of 0 or less jumps to the target.
void DampFloat(FloatDamp& state, float target, float deltaTime);
