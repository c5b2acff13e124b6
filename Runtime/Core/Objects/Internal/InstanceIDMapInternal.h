#pragma once

// Parts of the instance-ID map that only the object model itself and its tests use.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Utilities/Hash.h"

class Object;

// The map starts with this many buckets, so up to half as many live objects fit before it
// first grows and a large scene loads without rehashing.
constexpr size_t kInstanceIDMapInitialBuckets = 131072;

// Erases the object's entry when the entry is this object; the caller holds the mutex.
void EraseFromInstanceIDMap(Object* object);

size_t GetInstanceIDMapBucketCount();
// How many bucket tables the map has built since the process started (its creation, every
// growth and shrink, and the rebuilds of ReserveInstanceIDMap).
uint32_t GetInstanceIDMapTableBuilds();
size_t GetInstanceIDMapSize();
// The run-time counter: the last run-time ID handed out (-10 before the first).
int32_t GetRuntimeInstanceIDCounter();
void SetRuntimeInstanceIDCounter(int32_t counter);

// Created and destroyed by the registry's start-up and shutdown hooks.
void CreateClassRegistryTables();
void DestroyClassRegistryTables();
