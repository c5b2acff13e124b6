#pragma once

// Two-level segregated fit over one memory pool: constant-time allocation and free with
// immediate coalescing. The control structure sits at the start of the pool's own memory,
// so one pool is one heap. The caller serialises every call on one heap.

#include <cstddef>

using tlsf_t = void*;
// (block address, block size, used, user data): called for every block of a pool in
// address order.
using tlsf_walker = void (*)(void* ptr, size_t size, int used, void* user);

// Block sizes are multiples of the pointer size; requests below the minimum block are
// raised to it, requests of 0 bytes or of the largest block size or more fail.
constexpr size_t kTlsfAlignSize = 8;
constexpr size_t kTlsfBlockSizeMin = 24;
constexpr size_t kTlsfBlockSizeMax = size_t(1) << 30;
// Bytes of the control structure and of the per-pool bookkeeping (first block header and
// the closing sentinel).
constexpr size_t kTlsfControlSize = 6016;
constexpr size_t kTlsfPoolOverhead = 16;
constexpr size_t kTlsfPoolSizeMin = kTlsfControlSize + kTlsfPoolOverhead + kTlsfBlockSizeMin;
constexpr size_t kTlsfPoolSizeMax = kTlsfControlSize + kTlsfPoolOverhead + kTlsfBlockSizeMax;

// Makes a heap over bytes of memory aligned to kTlsfAlignSize. Null (after printing the
// allowed range) when the size is outside kTlsfPoolSizeMin to kTlsfPoolSizeMax.
tlsf_t tlsf_create(void* mem, size_t bytes);
void* tlsf_malloc(tlsf_t tlsf, size_t bytes);
// Null is ignored.
void tlsf_free(tlsf_t tlsf, void* ptr);
// Grows or shrinks in place when the neighbours allow, else moves the block. Null on
// failure, the old block untouched. A null pointer allocates; size 0 frees.
void* tlsf_realloc(tlsf_t tlsf, void* ptr, size_t size);
size_t tlsf_block_size(void* ptr);

// 0 when the heap is consistent, else minus the number of failed checks.
int tlsf_check(tlsf_t tlsf);
// Walks every block of the heap's pool; a null walker prints each block.
void tlsf_walk_pool(tlsf_t tlsf, tlsf_walker walker, void* user);
