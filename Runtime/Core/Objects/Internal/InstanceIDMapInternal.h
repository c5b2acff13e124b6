#pragma once

// Parts of the instance-ID map that only the object model itself and its tests use.

#include <cstddef>
#include <cstdint>

class Object;

// The map starts with this many buckets, so up to half as many live objects fit before it
// first grows and a large scene loads without rehashing.
constexpr size_t kInstanceIDMapInitialBuckets = 131072;

// Erases the object's entry when the entry is this object; the caller holds the mutex.
void EraseFromInstanceIDMap(Object* object);

// Robert Jenkins' 32-bit integer hash (the six-shift variant).
inline uint32_t JenkinsHash32(uint32_t a)
{
    a = (a + 0x7ed55d16u) + (a << 12);
    a = (a ^ 0xc761c23cu) ^ (a >> 19);
    a = (a + 0x165667b1u) + (a << 5);
    a = (a + 0xd3a2646cu) ^ (a << 9);
    a = (a + 0xfd7046c5u) + (a << 3);
    a = (a ^ 0xb55a4f09u) ^ (a >> 16);
    return a;
}

size_t GetInstanceIDMapBucketCount();
size_t GetInstanceIDMapSize();
// The run-time counter: the last run-time ID handed out (-10 before the first).
int32_t GetRuntimeInstanceIDCounter();
void SetRuntimeInstanceIDCounter(int32_t counter);

// Created and destroyed by the registry's start-up and shutdown hooks.
void CreateClassRegistryTables();
void DestroyClassRegistryTables();
