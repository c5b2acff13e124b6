#pragma once

#include <cstdint>

#include "Runtime/NavMesh/Core/NavMeshTypes.h"
#include "Runtime/NavMesh/Core/NavStatus.h"

// The search nodes of the queries: a pool addressed by polygon reference and a binary
// min-heap on the nodes' totals. Both are sized once; nothing allocates while searching.
struct dtSearchNode
{
    // Where the search enters the polygon; the edge distance keeps its edge index in pos[0].
    float pos[3];
    float cost;
    float total;
    // Bits 0..29: index + 1 of the parent in the same pool (0 = none); bit 30 open, bit 31 closed.
    uint32_t state;
    dtPolyHandle id;
    // The path search's heuristic, kept from the node's first reach: a polygon's nearest point
    // to the goal is the search's costliest step, and it does not change while searching.
    float heuristic;
    // The node's slot in the open list while it is there; spares modify its search.
    int32_t heapIndex;
};

constexpr uint32_t kNodeParentMask = 0x3FFFFFFFu;
constexpr uint32_t kNodeOpen = 1u << 30;
constexpr uint32_t kNodeClosed = 1u << 31;
// Node chains are 16-bit.
constexpr int kMaxSearchNodes = 65534;

// The pool's 32-bit integer mix of a reference.
uint32_t dtHashRef(uint32_t h);
// Buckets of a pool of maxNodes: the smallest power of two not below maxNodes / 4, at least 1.
int dtNodePoolHashSize(int maxNodes);

class dtSearchNodePool
{
public:
    dtSearchNodePool() = default;
    ~dtSearchNodePool();
    dtSearchNodePool(const dtSearchNodePool&) = delete;
    dtSearchNodePool& operator=(const dtSearchNodePool&) = delete;

    // hashSize must be a power of two; false when out of memory.
    bool init(int maxNodes, int hashSize);
    void clear();
    // The node of ref, or a fresh one (cost, total and state 0; pos as it was); null when the
    // pool is full.
    dtSearchNode* acquireNode(dtPolyHandle ref);
    dtSearchNode* lookupNode(dtPolyHandle ref) const;

    uint32_t parentIndexOf(const dtSearchNode* node) const
    {
        return node != nullptr ? static_cast<uint32_t>(node - m_nodes) + 1 : 0;
    }
    dtSearchNode* parentOf(const dtSearchNode* node) const
    {
        const uint32_t index = node->state & kNodeParentMask;
        return index != 0 ? &m_nodes[index - 1] : nullptr;
    }
    void setParent(dtSearchNode* node, const dtSearchNode* parent) const
    {
        node->state = (node->state & ~kNodeParentMask) | parentIndexOf(parent);
    }

    // Reverses the parent chain ending at last and writes its ids from the start; 0x10 joins
    // status once maxCount are written. Answers the number written.
    int writeChain(dtSearchNode* last, dtPolyHandle* out, int maxCount, NavStatus* status) const;

    int maxNodes() const { return m_maxNodes; }
    int hashSize() const { return m_hashSize; }
    int nodeCount() const { return m_nodeCount; }

private:
    dtSearchNode* m_nodes = nullptr;
    uint16_t* m_first = nullptr;
    uint16_t* m_next = nullptr;
    int m_maxNodes = 0;
    int m_hashSize = 0;
    int m_nodeCount = 0;
};

class dtSearchHeap
{
public:
    dtSearchHeap() = default;
    ~dtSearchHeap();
    dtSearchHeap(const dtSearchHeap&) = delete;
    dtSearchHeap& operator=(const dtSearchHeap&) = delete;

    bool init(int capacity);
    void clear() { m_size = 0; }
    bool empty() const { return m_size == 0; }
    int size() const { return m_size; }
    void push(dtSearchNode* node);
    dtSearchNode* pop();
    // Moves a node whose total dropped towards the root (found by its slot, not by a search).
    void modify(dtSearchNode* node);

private:
    void bubbleUp(int i, dtSearchNode* node);
    void trickleDown(int i, dtSearchNode* node);
    void place(int i, dtSearchNode* node)
    {
        m_heap[i] = node;
        node->heapIndex = i;
    }

    dtSearchNode** m_heap = nullptr;
    int m_capacity = 0;
    int m_size = 0;
};
