#pragma once

// A stored "map" whose equal keys may repeat (an array of pairs with the fields "first" and
// "second"), kept in memory as an array sorted by key: equal keys keep their order of
// reading, and a lookup gives the range of one key, compared byte for byte.

#include <algorithm>
#include <cstddef>
#include <utility>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/SerializeTraits.h"

template <class Entry> struct SortedPairArray
{
    using Key = decltype(Entry::first);
    using Iterator = typename core::vector<Entry>::const_iterator;
    using Range = std::pair<Iterator, Iterator>;

    // Stable, so that equal keys keep their order.
    void SortByKey()
    {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.first < b.first; });
    }

    Range EqualRange(const Key& key) const
    {
        return {std::lower_bound(entries.begin(), entries.end(), key,
                                 [](const Entry& entry, const Key& value) { return entry.first < value; }),
                std::upper_bound(entries.begin(), entries.end(), key,
                                 [](const Key& value, const Entry& entry) { return value < entry.first; })};
    }

    core::vector<Entry> entries;
};

template <class Entry> struct SerializeTraits<SortedPairArray<Entry>>
{
    static const char* GetTypeString() { return "map"; }
    static constexpr size_t kMinimumByteSize = 4;
    template <class TransferFunction>
    static void Transfer(SortedPairArray<Entry>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data.entries, kNoMetaFlags);
    }
};
