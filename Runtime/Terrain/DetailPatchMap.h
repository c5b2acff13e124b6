#pragma once

// The detail renderers' cache of patch meshes: one ordered map per render mode, patch index
// (x + z * patch count) to its record. Every map node of every detail renderer comes from one
// process-wide pool, a block allocator of one node per block in 32768-byte chunks (memory
// label PoolAlloc), made by the first node under a one-time guard and destroyed at shutdown
// with the other registered block allocators; a node freed after that goes with its chunk.
// Main thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <utility>

#include "Runtime/Core/Geometry/AABB.h"

class BlockAllocator;
class Mesh;

struct DetailPatchRecord
{
    Mesh* mesh = nullptr; // owned
    AABB bounds;          // the mesh's local box, kept beside the flags the draw reads
    bool visible = false;
    bool empty = false;       // generation produced no mesh
    bool initialized = false; // generation has run
    int32_t lastUsedFrame = 0;
    int32_t x = 0;
    int32_t z = 0;
};

// The pool, made on the first call with blocks of nodeSize bytes; null after shutdown.
BlockAllocator* GetDetailPatchMapPool(size_t nodeSize);
void* AllocateDetailPatchMapNode(size_t nodeSize);
void DeallocateDetailPatchMapNode(void* node);

// Hands out map nodes one at a time from the pool.
template <class T> class DetailPatchMapAllocator
{
public:
    using value_type = T;

    DetailPatchMapAllocator() = default;
    template <class U> DetailPatchMapAllocator(const DetailPatchMapAllocator<U>&) {}

    T* allocate(size_t count)
    {
        void* node = count == 1 ? AllocateDetailPatchMapNode(sizeof(T)) : nullptr;
        if (node == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(node);
    }
    void deallocate(T* node, size_t) { DeallocateDetailPatchMapNode(node); }

    template <class U> bool operator==(const DetailPatchMapAllocator<U>&) const { return true; }
    template <class U> bool operator!=(const DetailPatchMapAllocator<U>&) const { return false; }
};

using DetailPatchMap = std::map<int32_t, DetailPatchRecord, std::less<int32_t>,
                                DetailPatchMapAllocator<std::pair<const int32_t, DetailPatchRecord>>>;
