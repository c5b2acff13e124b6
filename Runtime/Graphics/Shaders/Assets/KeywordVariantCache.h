#pragma once

// The cache of a program's chosen variants: requested 64-bit keyword masks mapped to the
// variant the scored search picked (null included). Open addressing over a power-of-two
// table of at least 32 buckets, triangular probing, the all-ones mask marking an empty
// bucket; before an insertion that would fill more than half the buckets the table grows to
// the smallest power of two that keeps the count below half. The all-ones request itself
// cannot live in the table, so it has a slot of its own beside it. Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

namespace ShaderKit
{
class SubProgram;
}

// The bucket hash of a requested mask.
uint32_t KeywordSetHash(uint64_t mask);

class KeywordVariantCache
{
public:
    KeywordVariantCache();

    // Whether `mask` was inserted; *variant then receives what was stored.
    bool Find(uint64_t mask, ShaderKit::SubProgram** variant) const;
    // `mask` must not be in the cache yet.
    void Insert(uint64_t mask, ShaderKit::SubProgram* variant);

    uint32_t GetBucketCount() const { return static_cast<uint32_t>(m_Buckets.size()); }
    // Requests cached, the all-ones one included.
    uint32_t GetCount() const { return m_Count + (m_HasAllOnes ? 1 : 0); }

private:
    struct Bucket
    {
        uint64_t mask;
        ShaderKit::SubProgram* variant;
    };
    static constexpr uint64_t kEmpty = ~uint64_t{0};

    // The bucket of `mask`, or the empty bucket where it would go.
    uint32_t Probe(uint64_t mask) const;
    void Grow(uint32_t bucketCount);

    dynamic_array<Bucket> m_Buckets{kMemShader};
    uint32_t m_Count = 0;
    bool m_HasAllOnes = false;
    ShaderKit::SubProgram* m_AllOnesVariant = nullptr;
};
