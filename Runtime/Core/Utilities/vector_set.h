#pragma once

// A set kept as a sorted array: lookups are binary searches over contiguous elements, which
// beats a node-based set for the small sets of plain values the engine keeps. Elements are
// moved with memcpy, as in dynamic_array.

#include <algorithm>
#include <utility>

#include "Runtime/Core/Memory/dynamic_array.h"

template <typename T> class vector_set
{
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;
    using size_type = typename dynamic_array<T>::size_type;

    vector_set() = default;
    explicit vector_set(MemoryLabel label) : m_Elements(label) {}

    // (position of the value, true) when it was added; (position of the equal element,
    // false) when the set held it already.
    std::pair<iterator, bool> insert(const T& value)
    {
        iterator position = std::lower_bound(m_Elements.begin(), m_Elements.end(), value);
        if (position != m_Elements.end() && !(value < *position))
            return {position, false};
        return {m_Elements.insert(position, value), true};
    }

    // True when the set held the value.
    bool erase(const T& value)
    {
        iterator position = std::lower_bound(m_Elements.begin(), m_Elements.end(), value);
        if (position == m_Elements.end() || value < *position)
            return false;
        m_Elements.erase(position);
        return true;
    }

    // Drops the elements and their storage.
    void clear() { m_Elements.clear(); }

    const_iterator find(const T& value) const
    {
        const_iterator position = std::lower_bound(begin(), end(), value);
        return position != end() && !(value < *position) ? position : end();
    }

    size_type size() const { return m_Elements.size(); }
    bool empty() const { return m_Elements.empty(); }
    const_iterator begin() const { return m_Elements.begin(); }
    const_iterator end() const { return m_Elements.end(); }

private:
    dynamic_array<T> m_Elements;
};
