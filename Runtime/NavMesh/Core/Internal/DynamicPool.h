#pragma once

#include "Runtime/NavMesh/Core/NavMesh.h"

// The growable free-list pools of the per-slot dynamic records.
namespace dynamicpool
{
// Chains every entry free in index order.
template <typename T> void rechain(dtDynamicPool<T>& pool);
// Index of a free entry, growing the pool when it is empty; -1 when it cannot grow.
template <typename T> int32_t take(dtDynamicPool<T>& pool);
template <typename T> void give(dtDynamicPool<T>& pool, int32_t index);
template <typename T> void release(dtDynamicPool<T>& pool);

void releaseRecord(dtTileDynamicLinks& record);
// Unlinks every link of the list at head whose ref (any when 0) and side (any when -1)
// match.
void removeLinks(dtTileDynamicLinks& record, uint32_t& head, dtPolyHandle ref, int side);
void pushLink(dtTileDynamicLinks& record, uint32_t& head, int32_t index, dtPolyHandle ref, uint8_t edge,
              uint8_t side);
} // namespace dynamicpool
