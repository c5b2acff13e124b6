#pragma once

// A shader property named by a 32-bit ID interned once from its name text, so that property
// sheets and programs compare IDs, never strings. Names are numbered in the order they are
// first interned (0, 1, 2 ...); the numbering is never reset, so an ID stays valid for the
// process. The registry takes no lock: names are interned on the main thread or during
// static initialisation.

#include <cstdint>

struct FastPropertyName
{
    // -1 until Init.
    int32_t index = -1;

    // Sets and returns the ID of a NUL-terminated name: the one stored when the name was
    // interned before, else the next number (the registry keeps a copy of the name).
    int32_t Init(const char* name);

    // Frees every interned name and the registry itself, and the built-in name tables; at
    // engine shutdown. A later Init starts a new registry, numbering on where it stopped.
    static void CleanupNameMap();
};
