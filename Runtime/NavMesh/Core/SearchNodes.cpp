/*
 * Storage for a graph search: a fixed pool of nodes found by polygon reference through a chained
 * hash table, and a binary min-heap ordered by total. Both allocate once in init and never grow,
 * so a full pool answers null and a full heap ignores the push. Nodes are linked by 16-bit index
 * within the pool, while the heap holds pointers into it, so clearing the pool makes the heap's
 * contents meaningless. When a search ends, writeChain turns the parent links into a path from
 * start to end.
 */
#include "Runtime/NavMesh/Core/Internal/SearchNodes.h"

#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

namespace
{
template <typename T> T* allocateArray(int count)
{
    return static_cast<T*>(AllocateWithLabelOptions(
        sizeof(T) * static_cast<size_t>(count > 0 ? count : 1), kDefaultMemoryAlignment, kMemNavigation,
        kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
}

// Ends a bucket's chain. Index 0xFFFF can therefore never name a node, which limits a pool to
// 65535 nodes.
constexpr uint16_t kNullIndex = 0xFFFF;
} // namespace

uint32_t dtHashRef(uint32_t h)
{
    // Equals h + ~(h << 15) in wrapping unsigned arithmetic; the multiplication by 9 below is
    // likewise h + (h << 3).
    h = ~(h * 0x7FFFu);
    h ^= h >> 10;
    h *= 9u;
    h ^= h >> 6;
    h += ~(h << 11);
    h ^= h >> 16;
    return h;
}

// The smallest power of two not below maxNodes / 4, and at least 1: 100 nodes give 25 and so 32
// buckets. lookupNode and acquireNode mask with size - 1, which works only for a power of two.
int dtNodePoolHashSize(int maxNodes)
{
    int size = 1;
    while (size < maxNodes / 4)
        size *= 2;
    return size;
}

dtSearchNodePool::~dtSearchNodePool()
{
    FreeWithLabel(m_nodes, kMemNavigation);
    FreeWithLabel(m_first, kMemNavigation);
    FreeWithLabel(m_next, kMemNavigation);
}

bool dtSearchNodePool::init(int maxNodes, int hashSize)
{
    m_nodes = allocateArray<dtSearchNode>(maxNodes);
    m_first = allocateArray<uint16_t>(hashSize);
    m_next = allocateArray<uint16_t>(maxNodes);
    if (m_nodes == nullptr || m_first == nullptr || m_next == nullptr)
        return false;
    std::memset(m_nodes, 0, sizeof(dtSearchNode) * static_cast<size_t>(maxNodes));
    // Filling with 0xFF bytes makes every 16-bit entry kNullIndex.
    std::memset(m_next, 0xFF, sizeof(uint16_t) * static_cast<size_t>(maxNodes));
    m_maxNodes = maxNodes;
    m_hashSize = hashSize;
    clear();
    return true;
}

// Emptying the buckets is enough: old nodes and m_next entries can't be reached any more, and
// acquireNode rewrites them on reuse.
void dtSearchNodePool::clear()
{
    std::memset(m_first, 0xFF, sizeof(uint16_t) * static_cast<size_t>(m_hashSize));
    m_nodeCount = 0;
}

dtSearchNode* dtSearchNodePool::lookupNode(dtPolyHandle ref) const
{
    const uint32_t bucket = dtHashRef(ref) & static_cast<uint32_t>(m_hashSize - 1);
    for (uint16_t i = m_first[bucket]; i != kNullIndex; i = m_next[i])
        if (m_nodes[i].id == ref)
            return &m_nodes[i];
    return nullptr;
}

dtSearchNode* dtSearchNodePool::acquireNode(dtPolyHandle ref)
{
    const uint32_t bucket = dtHashRef(ref) & static_cast<uint32_t>(m_hashSize - 1);
    for (uint16_t i = m_first[bucket]; i != kNullIndex; i = m_next[i])
        if (m_nodes[i].id == ref)
            return &m_nodes[i];
    // Checked only after the chain was searched, so a full pool still finds the nodes it has.
    if (m_nodeCount >= m_maxNodes)
        return nullptr;
    const auto index = static_cast<uint16_t>(m_nodeCount++);
    dtSearchNode* node = &m_nodes[index];
    node->cost = 0.0f;
    node->total = 0.0f;
    node->state = 0;
    node->id = ref;
    m_next[index] = m_first[bucket];
    m_first[bucket] = index;
    return node;
}

// Reverses the parent links in place, then walks from the first node to last. Afterwards each
// node's parent is its successor, so the chain can't be followed back to the start again.
int dtSearchNodePool::writeChain(dtSearchNode* last, dtPolyHandle* out, int maxCount, NavStatus* status) const
{
    dtSearchNode* previous = nullptr;
    for (dtSearchNode* node = last; node != nullptr;)
    {
        dtSearchNode* next = parentOf(node);
        setParent(node, previous);
        previous = node;
        node = next;
    }
    int count = 0;
    for (dtSearchNode* node = previous; node != nullptr && count < maxCount; node = parentOf(node))
    {
        out[count++] = node->id;
        // Set as soon as out is full, so a chain of exactly maxCount nodes raises it too.
        if (count >= maxCount)
            *status |= kNavBufferTooSmall;
    }
    return count;
}

dtSearchHeap::~dtSearchHeap()
{
    FreeWithLabel(m_heap, kMemNavigation);
}

bool dtSearchHeap::init(int capacity)
{
    // push accepts nodes until there are capacity + 1 of them, hence the extra element.
    m_heap = allocateArray<dtSearchNode*>(capacity + 1);
    if (m_heap == nullptr)
        return false;
    m_capacity = capacity;
    m_size = 0;
    return true;
}

// A node whose total equals its parent's stays below it.
void dtSearchHeap::bubbleUp(int i, dtSearchNode* node)
{
    int parent = (i - 1) / 2;
    while (i > 0 && m_heap[parent]->total > node->total)
    {
        place(i, m_heap[parent]);
        i = parent;
        parent = (i - 1) / 2;
    }
    place(i, node);
}

// Takes the left child unless the right one is strictly smaller.
void dtSearchHeap::trickleDown(int i, dtSearchNode* node)
{
    int child = i * 2 + 1;
    while (child < m_size)
    {
        if (child + 1 < m_size && m_heap[child]->total > m_heap[child + 1]->total)
            ++child;
        place(i, m_heap[child]);
        i = child;
        child = i * 2 + 1;
    }
    // The hole went down to a leaf without comparing node, so node may now lie too deep and has to
    // rise to its place.
    bubbleUp(i, node);
}

void dtSearchHeap::push(dtSearchNode* node)
{
    if (m_size > m_capacity)
        return;
    ++m_size;
    bubbleUp(m_size - 1, node);
}

// The heap must not be empty. The last node fills the hole left at the root.
dtSearchNode* dtSearchHeap::pop()
{
    dtSearchNode* root = m_heap[0];
    --m_size;
    trickleDown(0, m_heap[m_size]);
    return root;
}

// Moves the node only upwards, so its total may have dropped but not grown. A node that is not in
// the heap is ignored.
void dtSearchHeap::modify(dtSearchNode* node)
{
    const int i = node->heapIndex;
    if (i >= 0 && i < m_size && m_heap[i] == node)
        bubbleUp(i, node);
}
