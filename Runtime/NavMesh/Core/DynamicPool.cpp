/*
 * Keeps pools of entries addressed by index, with the free ones chained through their own next
 * field, so the free list needs no extra memory. Taking pops the head and doubles the array when
 * nothing is free; giving back pushes onto the head. The link functions build singly linked lists
 * from the same entries, with the heads held by the caller. Growth can move the array, so keep
 * indices across a take, not pointers.
 */
#include "Runtime/NavMesh/Core/Internal/DynamicPool.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

namespace dynamicpool
{
namespace
{
template <typename T> void setNext(T& entry, int32_t next)
{
    entry.next = static_cast<decltype(entry.next)>(next);
}

// Overwrites the free head, so no free entry may exist below from. Capacity 8 and from 4 give 4,
// 5, 6, 7, end.
template <typename T> void chain(dtDynamicPool<T>& pool, int32_t from)
{
    for (int32_t i = from; i < pool.capacity; ++i)
        setNext(pool.entries[i], i + 1 < pool.capacity ? i + 1 : -1);
    pool.freeHead = from < pool.capacity ? from : -1;
}
} // namespace

template <typename T> void rechain(dtDynamicPool<T>& pool)
{
    chain(pool, 0);
}

template <typename T> int32_t take(dtDynamicPool<T>& pool)
{
    if (pool.freeHead < 0)
    {
        if (pool.capacity > INT32_MAX / 2)
            return -1;
        const int32_t grown = pool.capacity == 0 ? 4 : pool.capacity * 2;
        void* entries = ReallocateWithLabel(pool.entries, sizeof(T) * static_cast<size_t>(grown),
                                            kDefaultMemoryAlignment, kMemNavigation, 0, __FILE__, __LINE__);
        // The pool's fields are still untouched here, so a failed growth leaves it usable.
        if (entries == nullptr)
            return -1;
        const int32_t from = pool.capacity;
        pool.entries = static_cast<T*>(entries);
        pool.capacity = grown;
        chain(pool, from);
    }
    const int32_t index = pool.freeHead;
    pool.freeHead = static_cast<int32_t>(pool.entries[index].next);
    return index;
}

// The index must be in use: given twice, an entry would end up chained to itself.
template <typename T> void give(dtDynamicPool<T>& pool, int32_t index)
{
    setNext(pool.entries[index], pool.freeHead);
    pool.freeHead = index;
}

template <typename T> void release(dtDynamicPool<T>& pool)
{
    FreeWithLabel(pool.entries, kMemNavigation);
    pool = dtDynamicPool<T>{};
}

// The template bodies are visible only here, so a pool of another entry type needs its own lines.
template void rechain(dtDynamicPool<dtMeshLink>&);
template void rechain(dtDynamicPool<dtDynamicConnection>&);
template int32_t take(dtDynamicPool<dtMeshLink>&);
template int32_t take(dtDynamicPool<dtDynamicConnection>&);
template void give(dtDynamicPool<dtMeshLink>&, int32_t);
template void give(dtDynamicPool<dtDynamicConnection>&, int32_t);
template void release(dtDynamicPool<dtMeshLink>&);
template void release(dtDynamicPool<dtDynamicConnection>&);

void releaseRecord(dtTileDynamicLinks& record)
{
    FreeWithLabel(record.polyFirstLink, kMemNavigation);
    release(record.links);
    release(record.connections);
    record = dtTileDynamicLinks{};
}

void removeLinks(dtTileDynamicLinks& record, uint32_t& head, dtPolyHandle ref, int side)
{
    // Points at the field that leads to the current link, so the head and inner links are removed
    // alike.
    uint32_t* at = &head;
    while (*at != kNullLink)
    {
        const uint32_t index = *at;
        dtMeshLink& link = record.links.entries[index];
        if ((ref == 0 || link.ref == ref) && (side < 0 || link.side == side))
        {
            *at = link.next;
            // Must follow the unlinking, because give overwrites link.next.
            give(record.links, static_cast<int32_t>(index));
        }
        else
            at = &link.next;
    }
}

void pushLink(dtTileDynamicLinks& record, uint32_t& head, int32_t index, dtPolyHandle ref, uint8_t edge,
              uint8_t side)
{
    dtMeshLink& link = record.links.entries[index];
    link.ref = ref;
    link.edge = edge;
    link.side = side;
    link.bmin = 0;
    link.bmax = 0;
    link.next = head;
    head = static_cast<uint32_t>(index);
}
} // namespace dynamicpool
