#pragma once

// A table from fixed-function keys to values, for the programs looked up before every
// fixed-function draw: the entries in one array, an open-addressed index of power-of-two size
// (kept at most half full) over them, each entry with its key's hash so a probe compares
// whole keys only on equal hashes. Entries are never removed one by one; Clear empties all.
// Main thread.

#include <cstdint>
#include <cstring>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/GLES/FFProgramKey.h"

// A hash of the key's 14 words, multiplied by independent constants so the multiplications
// run side by side, then mixed.
uint64_t HashFFProgramKey(const FFProgramKey& key);

template <typename Value> class FFKeyTable
{
public:
    struct Entry
    {
        FFProgramKey key;
        uint64_t hash;
        Value value;
    };

    // Null when the key has no entry.
    Value* Find(const FFProgramKey& key)
    {
        if (m_Index.empty())
            return nullptr;
        const uint64_t hash = HashFFProgramKey(key);
        const size_t mask = m_Index.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask)
        {
            const int32_t at = m_Index[slot];
            if (at < 0)
                return nullptr;
            Entry& entry = m_Entries[at];
            if (entry.hash == hash && std::memcmp(&entry.key, &key, sizeof(key)) == 0)
                return &entry.value;
        }
    }

    // The key must not have an entry yet.
    void Add(const FFProgramKey& key, const Value& value)
    {
        m_Entries.push_back(Entry{key, HashFFProgramKey(key), value});
        if (m_Entries.size() * 2 > m_Index.size())
            Rebuild(m_Index.empty() ? kFirstIndexSize : m_Index.size() * 2);
        else
            Insert(static_cast<int32_t>(m_Entries.size() - 1));
    }

    void Clear()
    {
        m_Entries.clear();
        m_Index.clear();
    }

    size_t Size() const { return m_Entries.size(); }
    const dynamic_array<Entry>& Entries() const { return m_Entries; }

private:
    static constexpr size_t kFirstIndexSize = 64;

    void Insert(int32_t at)
    {
        const size_t mask = m_Index.size() - 1;
        size_t slot = m_Entries[at].hash & mask;
        while (m_Index[slot] >= 0)
            slot = (slot + 1) & mask;
        m_Index[slot] = at;
    }

    void Rebuild(size_t size)
    {
        m_Index.clear();
        m_Index.resize_initialized(size, -1);
        for (size_t at = 0; at < m_Entries.size(); ++at)
            Insert(static_cast<int32_t>(at));
    }

    dynamic_array<Entry> m_Entries{kMemShader};
    dynamic_array<int32_t> m_Index{kMemShader};
};
