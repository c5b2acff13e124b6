/*
 * Find and Insert share one probe, which ends either at the bucket holding the mask or at the
 * empty bucket where it belongs.
 */
#include "Runtime/Graphics/Shaders/Assets/KeywordVariantCache.h"

namespace
{
constexpr uint32_t kMinBucketCount = 32;
} // namespace

uint32_t KeywordSetHash(uint64_t mask)
{
    const uint64_t t = mask * 4097u + 0x7ED55D16u;
    uint32_t h = static_cast<uint32_t>(t ^ (t >> 19));
    h ^= 0xC761C23Cu;
    return h * 33u + 0x165667B1u;
}

KeywordVariantCache::KeywordVariantCache()
{
    m_Buckets.resize_initialized(kMinBucketCount, Bucket{kEmpty, nullptr});
}

uint32_t KeywordVariantCache::Probe(uint64_t mask) const
{
    // Masking with the count less one replaces a modulo only while the count is a power of two.
    // The loop ends because Insert keeps at least half the buckets empty.
    const uint32_t last = GetBucketCount() - 1;
    uint32_t at = KeywordSetHash(mask) & last;
    for (uint32_t step = 1; m_Buckets[at].mask != mask && m_Buckets[at].mask != kEmpty; ++step)
        at = (at + step) & last;
    return at;
}

bool KeywordVariantCache::Find(uint64_t mask, ShaderKit::SubProgram** variant) const
{
    if (mask == kEmpty)
    {
        *variant = m_AllOnesVariant;
        return m_HasAllOnes;
    }
    const Bucket& bucket = m_Buckets[Probe(mask)];
    *variant = bucket.variant;
    return bucket.mask == mask;
}

void KeywordVariantCache::Insert(uint64_t mask, ShaderKit::SubProgram* variant)
{
    if (mask == kEmpty)
    {
        m_HasAllOnes = true;
        m_AllOnesVariant = variant;
        return;
    }
    const uint32_t count = m_Count + 1;
    if (count > GetBucketCount() / 2)
    {
        // The 17th mask in 32 buckets exceeds 16, so the size doubles once to 64, where 17 is
        // below 32.
        uint32_t bucketCount = kMinBucketCount;
        while (count >= bucketCount / 2)
            bucketCount *= 2;
        Grow(bucketCount);
    }
    m_Buckets[Probe(mask)] = Bucket{mask, variant};
    m_Count = count;
}

void KeywordVariantCache::Grow(uint32_t bucketCount)
{
    dynamic_array<Bucket> old(kMemShader);
    old.swap(m_Buckets);
    m_Buckets.resize_initialized(bucketCount, Bucket{kEmpty, nullptr});
    for (const Bucket& bucket : old)
    {
        // A bucket's position depends on the table size, so each mask is probed afresh; m_Count
        // does not change.
        if (bucket.mask != kEmpty)
            m_Buckets[Probe(bucket.mask)] = bucket;
    }
}
