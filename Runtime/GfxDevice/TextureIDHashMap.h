#pragma once

// The map from TextureID to the API texture name: an open-addressing table probed
// triangularly, keyed by Jenkins' integer hash. -1 marks an empty bucket and -2 an erased
// one, so neither can be a key. The table grows past half full, shrinks below a fifth full
// on the insertion after an erase, and never has fewer than 32 buckets. Main thread.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/GfxDevice/TextureID.h"

// Bob Jenkins' 32-bit integer hash.
struct JenkinsHash
{
    size_t operator()(int32_t key) const { return JenkinsHash32(static_cast<uint32_t>(key)); }
};

class TextureIDHashMap
{
public:
    struct Pair
    {
        TextureID key;
        uint32_t name;
    };

    static constexpr TextureID kEmptyKey = -1;
    static constexpr TextureID kDeletedKey = -2;
    static constexpr uint32_t kMinBucketCount = 32;

    TextureIDHashMap();
    ~TextureIDHashMap();
    TextureIDHashMap(const TextureIDHashMap&) = delete;
    TextureIDHashMap& operator=(const TextureIDHashMap&) = delete;

    // Replaces the name of a known identifier, else inserts the pair. The empty and the
    // erased marker are refused with an error.
    void Register(TextureID id, uint32_t name);
    // The stored name, 0 when the identifier is absent.
    uint32_t Get(TextureID id) const
    {
        const Pair* pair = Find(id);
        return pair != nullptr ? pair->name : 0;
    }
    // The pair of the identifier, or null. Inline: the devices look up at every bind.
    const Pair* Find(TextureID id) const
    {
        if (m_Buckets == nullptr || id == kEmptyKey || id == kDeletedKey)
            return nullptr;
        const uint32_t mask = m_BucketCount - 1;
        uint32_t bucket = static_cast<uint32_t>(JenkinsHash()(id)) & mask;
        for (uint32_t step = 1;; ++step)
        {
            const TextureID key = m_Buckets[bucket].key;
            if (key == id)
                return &m_Buckets[bucket];
            if (key == kEmptyKey)
                return nullptr;
            bucket = (bucket + step) & mask;
        }
    }
    // Marks the identifier's bucket erased; false when it was absent.
    bool Erase(TextureID id);

    uint32_t GetBucketCount() const { return m_BucketCount; }
    // Pairs stored, erased ones included.
    uint32_t GetElementCount() const { return m_ElementCount; }
    uint32_t GetDeletedCount() const { return m_DeletedCount; }
    uint32_t GetLiveCount() const { return m_ElementCount - m_DeletedCount; }

private:
    // The bucket holding the key, or kNotFound with `insertAt` the bucket an insertion
    // takes (the first erased one passed, else the empty one that ended the probe).
    static constexpr uint32_t kNotFound = 0xFFFFFFFFu;
    uint32_t Probe(TextureID id, uint32_t* insertAt) const;
    void MakeRoomForOneMore();
    void ShrinkIfSparse();
    void Rebuild(uint32_t bucketCount);
    void ResetThresholds();

    Pair* m_Buckets = nullptr;
    uint32_t m_BucketCount = kMinBucketCount;
    uint32_t m_ElementCount = 0;
    uint32_t m_DeletedCount = 0;
    uint32_t m_ShrinkThreshold = 0;
    uint32_t m_EnlargeThreshold = 0;
    bool m_ConsiderShrink = false;
};

static_assert(sizeof(TextureIDHashMap::Pair) == 8);

// The process's map, used by the devices and the platform's video and camera textures.
TextureIDHashMap& GetTextureIDHashMap();
