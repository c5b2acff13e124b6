#pragma once

#include <cstddef>

// Blocks taken by a static initialiser, before main, while the memory manager serves
// everything from its fallback heap.
struct StaticInitialisationBlocks
{
    void* labelled;
    int* created;
    // The fallback heap's allocated bytes right after both were served.
    size_t fallbackBytes;
};

StaticInitialisationBlocks& GetStaticInitialisationBlocks();
