/*
 * Maps texture IDs to native names in an open-addressed table whose size is a power of two.
 * Registering first looks for the key, then makes room, and only then probes for a bucket, since
 * making room can move every pair. Erasing leaves a deleted marker so that longer probe chains
 * stay connected; the element count includes these markers until they are reused or a rebuild
 * drops them. Shrinking is put off until the next insertion of a new key.
 */
#include "Runtime/GfxDevice/TextureIDHashMap.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
constexpr float kEnlargeFactor = 0.5f;
constexpr float kShrinkFactor = 0.2f;
// A shrink halves once more only while the size reached so far exceeds this.
constexpr uint32_t kShrinkAgainAbove = 65;

// The smallest power of two from the minimum on that holds `count` pairs below the
// enlarge factor.
uint32_t BucketsFor(uint32_t count)
{
    // The comparison is strict: 15 pairs fit 32 buckets, but 16 need 64 because 32 * 0.5 is not
    // above 16.
    uint32_t buckets = TextureIDHashMap::kMinBucketCount;
    while (!(static_cast<float>(buckets) * kEnlargeFactor > static_cast<float>(count)))
        buckets *= 2;
    return buckets;
}

TextureIDHashMap::Pair* AllocateEmptyBuckets(uint32_t count)
{
    auto* buckets = static_cast<TextureIDHashMap::Pair*>(
        VEXEL_MALLOC_ALIGNED(kMemSTL, sizeof(TextureIDHashMap::Pair) * count, 16));
    for (uint32_t i = 0; i < count; ++i)
        buckets[i] = {TextureIDHashMap::kEmptyKey, 0};
    return buckets;
}
} // namespace

TextureIDHashMap::TextureIDHashMap()
{
    ResetThresholds();
}

TextureIDHashMap::~TextureIDHashMap()
{
    VEXEL_FREE(kMemSTL, m_Buckets);
}

void TextureIDHashMap::ResetThresholds()
{
    m_ShrinkThreshold = static_cast<uint32_t>(static_cast<float>(m_BucketCount) * kShrinkFactor);
    m_EnlargeThreshold = static_cast<uint32_t>(static_cast<float>(m_BucketCount) * kEnlargeFactor);
}

// Returns the key's bucket or kNotFound, and on a miss stores where the key may go, preferring the
// first deleted bucket passed. Steps of 1, 2, 3 and so on reach every bucket of a power-of-two
// table. The loop ends only at a match or an empty bucket, so the table must keep at least one
// empty.
uint32_t TextureIDHashMap::Probe(TextureID id, uint32_t* insertAt) const
{
    const uint32_t mask = m_BucketCount - 1;
    uint32_t bucket = static_cast<uint32_t>(JenkinsHash()(id)) & mask;
    uint32_t firstDeleted = kNotFound;
    for (uint32_t step = 1;; ++step)
    {
        const TextureID key = m_Buckets[bucket].key;
        // Both markers are tested before the key comparison, so a reserved ID cannot match a
        // marker.
        if (key == kEmptyKey)
        {
            if (insertAt != nullptr)
                *insertAt = firstDeleted != kNotFound ? firstDeleted : bucket;
            return kNotFound;
        }
        if (key == kDeletedKey)
        {
            if (firstDeleted == kNotFound)
                firstDeleted = bucket;
        }
        else if (key == id)
            return bucket;
        bucket = (bucket + step) & mask;
    }
}

void TextureIDHashMap::Register(TextureID id, uint32_t name)
{
    if (id == kEmptyKey || id == kDeletedKey)
    {
        ErrorString(
            Format("Texture ID %d is reserved by the native texture map and cannot be registered", id));
        return;
    }
    if (m_Buckets == nullptr)
        m_Buckets = AllocateEmptyBuckets(m_BucketCount);
    else if (Pair* known = const_cast<Pair*>(Find(id)))
    {
        known->name = name;
        return;
    }
    MakeRoomForOneMore();
    uint32_t insertAt = 0;
    Probe(id, &insertAt);
    // A deleted bucket is already part of the element count, so reusing it lowers only the deleted
    // count.
    if (m_Buckets[insertAt].key == kDeletedKey)
        --m_DeletedCount;
    else
        ++m_ElementCount;
    m_Buckets[insertAt] = {id, name};
}

bool TextureIDHashMap::Erase(TextureID id)
{
    Pair* pair = const_cast<Pair*>(Find(id));
    if (pair == nullptr)
        return false;
    *pair = {kDeletedKey, 0};
    ++m_DeletedCount;
    m_ConsiderShrink = true;
    return true;
}

void TextureIDHashMap::MakeRoomForOneMore()
{
    if (m_ConsiderShrink)
        ShrinkIfSparse();
    if (m_BucketCount >= kMinBucketCount && m_EnlargeThreshold >= m_ElementCount + 1)
        return;
    // Deleted markers count towards needing a rebuild but not towards its size. With 32 buckets,
    // 16 elements and 4 of them deleted, one more would need 64, but 13 live pairs fit 32, so the
    // table is rebuilt at the same size without markers.
    if (BucketsFor(m_ElementCount + 1) > m_BucketCount)
        Rebuild(BucketsFor(m_ElementCount + 1 - m_DeletedCount));
}

void TextureIDHashMap::ShrinkIfSparse()
{
    const uint32_t live = GetLiveCount();
    if (live < m_ShrinkThreshold && m_BucketCount > kMinBucketCount)
    {
        // With 100 live pairs in 2048 buckets the threshold is 409, so the size drops to 1024,
        // then 512, then 256, where 100 is no longer below 51.2.
        uint32_t size = m_BucketCount / 2;
        while (size > kShrinkAgainAbove &&
               static_cast<float>(live) < kShrinkFactor * static_cast<float>(size))
            size /= 2;
        Rebuild(size < kMinBucketCount ? kMinBucketCount : size);
    }
    m_ConsiderShrink = false;
}

void TextureIDHashMap::Rebuild(uint32_t bucketCount)
{
    Pair* old = m_Buckets;
    const uint32_t oldCount = m_BucketCount;
    // Probe reads the members, so the new array and count must be in place before pairs are
    // reinserted. Pair pointers obtained earlier become invalid.
    m_Buckets = AllocateEmptyBuckets(bucketCount);
    m_BucketCount = bucketCount;
    m_ElementCount = 0;
    for (uint32_t i = 0; i < oldCount; ++i)
    {
        if (old[i].key == kEmptyKey || old[i].key == kDeletedKey)
            continue;
        uint32_t insertAt = 0;
        Probe(old[i].key, &insertAt);
        m_Buckets[insertAt] = old[i];
        ++m_ElementCount;
    }
    VEXEL_FREE(kMemSTL, old);
    ResetThresholds();
    m_DeletedCount = 0;
    m_ConsiderShrink = false;
}

TextureIDHashMap& GetTextureIDHashMap()
{
    // Built on the first call, so it is ready even for callers running during static
    // initialisation.
    static TextureIDHashMap map;
    return map;
}
