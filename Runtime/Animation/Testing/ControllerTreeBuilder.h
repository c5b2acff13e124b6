#pragma once

// Constant trees made by hand in a controller's allocator, as the offline compiler would lay
// them out: for the controller's tests, its fuzz target's seed and benchmarks.

#include <cstdint>
#include <new>

#include "Runtime/Animation/AnimatorController.h"

// Records made by hand in an allocator, as the offline compiler would lay them out.
class TreeBuilder
{
public:
    explicit TreeBuilder(zarvik::memory::Allocator& allocator) : m_Allocator(allocator) {}

    template <class T> T* Make(uint32_t count = 1)
    {
        T* elements = static_cast<T*>(m_Allocator.Allocate(sizeof(T) * count, alignof(T)));
        for (uint32_t i = 0; elements != nullptr && i < count; ++i)
            new (elements + i) T();
        return elements;
    }
    template <class T> T* Array(uint32_t& count, OffsetPtr<T>& array, uint32_t n)
    {
        count = n;
        array.Set(Make<T>(n));
        return array.Get();
    }
    // Each slot of a pointer array gets its own record.
    template <class T> T* Records(uint32_t& count, OffsetPtr<OffsetPtr<T>>& array, uint32_t n)
    {
        OffsetPtr<T>* slots = Array(count, array, n);
        T* records = Make<T>(n);
        for (uint32_t i = 0; i < n; ++i)
            slots[i].Set(records + i);
        return records;
    }

private:
    zarvik::memory::Allocator& m_Allocator;
};

// Two layers over one state machine of two states, one transition with two conditions, a
// one-dimensional and a two-dimensional blend tree, two parameters and two strings.
void BuildSampleController(AnimatorController& controller);
