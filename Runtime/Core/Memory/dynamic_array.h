#pragma once

// The engine's growable array. Unlike std::vector it carries the memory label its storage
// is allocated under, can wrap memory it does not own, and grows by doubling from 1.
// Elements are moved with memcpy when the storage is reallocated, so T must be trivially
// relocatable (every engine type stored in one is).

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

#include "Runtime/Core/Memory/Allocation.h"

template <typename T, size_t Align = alignof(T)> class dynamic_array
{
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;
    using size_type = uint32_t;

    dynamic_array() = default;
    // No initializer-list constructor: with one, dynamic_array<int> a{kMemDefault} would
    // hold one element instead of taking the label.
    explicit dynamic_array(MemoryLabel label) : m_Label(label) {}
    dynamic_array(size_type count, MemoryLabel label) : m_Label(label) { resize_initialized(count); }
    dynamic_array(size_type count, const T& value, MemoryLabel label) : m_Label(label)
    {
        resize_initialized(count, value);
    }
    dynamic_array(const dynamic_array& other) : m_Label(other.m_Label) { assign(other.begin(), other.end()); }
    dynamic_array(dynamic_array&& other) noexcept { swap(other); }
    ~dynamic_array() { deallocate(); }

    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            dynamic_array moved(std::move(other));
            swap(moved);
        }
        return *this;
    }

    // Replaces the elements (assignment only: see the constructors).
    dynamic_array& operator=(std::initializer_list<T> values)
    {
        assign(values.begin(), values.end());
        return *this;
    }

    // Wraps memory owned by someone else. The array never frees or reallocates it: growing
    // past the wrapped capacity copies the elements into storage of its own first.
    void assign_external(T* begin, T* end)
    {
        deallocate();
        m_Data = begin;
        m_Size = static_cast<size_type>(end - begin);
        m_Capacity = m_Size | kNotOwnedBit;
    }

    // Owned storage that is large enough is kept, so refilling an array every frame
    // allocates nothing; foreign storage is let go first.
    template <typename It> void assign(It first, It last)
    {
        if (owns_data())
        {
            destroy_range(0, m_Size);
            m_Size = 0;
        }
        else
            clear();
        reserve(static_cast<size_type>(last - first));
        for (; first != last; ++first)
            new (m_Data + m_Size++) T(*first);
    }

    void reserve(size_type count)
    {
        if (capacity() >= count)
            return;
        if (owns_data())
        {
            m_Data = static_cast<T*>(
                ReallocateWithLabel(m_Data, sizeof(T) * count, Align, m_Label, 0, __FILE__, __LINE__));
        }
        else
        {
            T* storage = static_cast<T*>(
                AllocateWithLabelOptions(sizeof(T) * count, Align, m_Label, 0, __FILE__, __LINE__));
            if (storage != nullptr && m_Size != 0)
                std::memcpy(static_cast<void*>(storage), m_Data, sizeof(T) * m_Size);
            m_Data = storage;
        }
        m_Capacity = count;
    }

    void push_back(const T& value)
    {
        if (m_Size + 1 > capacity())
        {
            // The value may live in this array: copy it before the storage moves.
            T copy(value);
            grow();
            new (m_Data + m_Size++) T(std::move(copy));
            return;
        }
        new (m_Data + m_Size++) T(value);
    }

    template <typename... Args> T& emplace_back(Args&&... args)
    {
        if (m_Size + 1 > capacity())
            grow();
        return *new (m_Data + m_Size++) T(std::forward<Args>(args)...);
    }

    void pop_back() { m_Data[--m_Size].~T(); }

    // Resizes without constructing new elements (for plain data that is written next).
    void resize_uninitialized(size_type count)
    {
        static_assert(std::is_trivially_destructible_v<T>);
        reserve(count);
        m_Size = count;
    }

    // kExact reserves exactly the new size when it exceeds the capacity; kDoubleCapacity
    // reserves twice the capacity when that holds the new size, so that repeated small
    // resizes reallocate only a logarithmic number of times.
    enum GrowMode
    {
        kExact = 0,
        kDoubleCapacity = 1,
    };

    void resize_initialized(size_type count, const T& value = T(), GrowMode mode = kExact)
    {
        if (mode == kDoubleCapacity && count > capacity() && count < capacity() * 2)
            reserve(capacity() * 2);
        reserve(count);
        for (size_type i = m_Size; i < count; ++i)
            new (m_Data + i) T(value);
        destroy_range(count, m_Size);
        m_Size = count;
    }

    iterator insert(iterator position, const T& value)
    {
        const size_type index = static_cast<size_type>(position - m_Data);
        T copy(value);
        if (m_Size + 1 > capacity())
            grow();
        std::memmove(static_cast<void*>(m_Data + index + 1), m_Data + index, sizeof(T) * (m_Size - index));
        new (m_Data + index) T(std::move(copy));
        ++m_Size;
        return m_Data + index;
    }

    iterator erase(iterator position) { return erase(position, position + 1); }
    iterator erase(iterator first, iterator last)
    {
        const size_type index = static_cast<size_type>(first - m_Data);
        const size_type count = static_cast<size_type>(last - first);
        destroy_range(index, index + count);
        std::memmove(static_cast<void*>(m_Data + index), m_Data + index + count,
                     sizeof(T) * (m_Size - index - count));
        m_Size -= count;
        return m_Data + index;
    }

    // Drops the elements and the storage it owns.
    void clear()
    {
        deallocate();
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    void swap(dynamic_array& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

    void set_memory_label(MemoryLabel label) { m_Label = label; }
    MemoryLabel get_memory_label() const { return m_Label; }

    size_type size() const { return m_Size; }
    size_type capacity() const { return m_Capacity & ~kNotOwnedBit; }
    bool empty() const { return m_Size == 0; }
    bool owns_data() const { return (m_Capacity & kNotOwnedBit) == 0; }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T& operator[](size_type i) { return m_Data[i]; }
    const T& operator[](size_type i) const { return m_Data[i]; }
    T& front() { return m_Data[0]; }
    const T& front() const { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }
    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }

private:
    static constexpr uint32_t kNotOwnedBit = 0x80000000u;

    void grow() { reserve(capacity() == 0 ? 1 : capacity() * 2); }

    void destroy_range(size_type first, size_type last)
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (size_type i = first; i < last; ++i)
                m_Data[i].~T();
    }

    // Foreign storage, and the elements in it, stay as they are.
    void deallocate()
    {
        if (!owns_data())
            return;
        destroy_range(0, m_Size);
        FreeWithLabel(m_Data, m_Label);
    }

    T* m_Data = nullptr;
    MemoryLabel m_Label = kMemDynamicArray;
    size_type m_Size = 0;
    // Low 31 bits: capacity in elements. Top bit: the storage belongs to someone else.
    uint32_t m_Capacity = 0;
};
