#pragma once

// The maps of a property sheet: values ordered by the signed FastPropertyName ID (iteration
// and copies follow that order), at addresses that stay valid while the sheet lives, since
// texture entries point at their companion vectors. Drawing looks names up far more often
// than sheets change, so beside the ordered map sits an open-addressing index from ID to
// value: a lookup is one hash and usually one probe, and a miss usually stops at the first
// empty slot, which keeps a fall-through to the global sheet close to the cost of one hit.
// Main thread.

#include <cstdint>
#include <utility>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"

template <typename V> class PropertyMap
{
public:
    using Map = core::map<FastPropertyName, V, kMemShader>;

    PropertyMap() = default;
    PropertyMap(const PropertyMap& other) : m_Map(other.m_Map) { Reindex(); }
    PropertyMap& operator=(const PropertyMap&) = delete;

    const V* Find(FastPropertyName name) const
    {
        if (m_Index.empty())
            return nullptr;
        const uint32_t mask = static_cast<uint32_t>(m_Index.size()) - 1;
        for (uint32_t slot = Home(name);; slot = (slot + 1) & mask)
        {
            const IndexSlot& entry = m_Index[slot];
            if (entry.value == nullptr)
                return nullptr;
            if (entry.key == name.index)
                return entry.value;
        }
    }
    V* Find(FastPropertyName name) { return const_cast<V*>(std::as_const(*this).Find(name)); }
    bool Contains(FastPropertyName name) const { return Find(name) != nullptr; }

    // The value of `name`, inserted as `initial` when absent; true when inserted.
    std::pair<V*, bool> TryEmplace(FastPropertyName name, const V& initial)
    {
        if (V* found = Find(name))
            return {found, false};
        V* value = &m_Map.try_emplace(name, initial).first->second;
        if (m_Map.size() * 2 > m_Index.size())
            Reindex();
        else
            Insert(name, value);
        return {value, true};
    }
    V& operator[](FastPropertyName name) { return *TryEmplace(name, V()).first; }

    size_t size() const { return m_Map.size(); }
    typename Map::const_iterator begin() const { return m_Map.begin(); }
    typename Map::const_iterator end() const { return m_Map.end(); }
    typename Map::iterator begin() { return m_Map.begin(); }
    typename Map::iterator end() { return m_Map.end(); }

private:
    struct IndexSlot
    {
        int32_t key;
        // Null: an empty slot.
        V* value;
    };

    // Fibonacci hashing (the top bits of the product): ordinary IDs are consecutive, and
    // spread over the slots.
    uint32_t Home(FastPropertyName name) const
    {
        return (static_cast<uint32_t>(name.index) * 2654435769u) >> m_Shift;
    }

    void Insert(FastPropertyName name, V* value)
    {
        const uint32_t mask = static_cast<uint32_t>(m_Index.size()) - 1;
        uint32_t slot = Home(name);
        while (m_Index[slot].value != nullptr)
            slot = (slot + 1) & mask;
        m_Index[slot] = IndexSlot{name.index, value};
    }

    // Rebuilds the index at most half full (8 slots at least, a power of two).
    void Reindex()
    {
        size_t slots = 8;
        m_Shift = 29;
        while (slots < m_Map.size() * 2)
        {
            slots *= 2;
            --m_Shift;
        }
        m_Index.clear();
        m_Index.resize_initialized(slots, IndexSlot{0, nullptr});
        for (auto& [name, value] : m_Map)
            Insert(name, &value);
    }

    Map m_Map;
    // Empty until the first insertion, else a power of two of slots, at most half used.
    dynamic_array<IndexSlot> m_Index{kMemShader};
    // 32 less the slot count's bit width.
    uint32_t m_Shift = 29;
};
