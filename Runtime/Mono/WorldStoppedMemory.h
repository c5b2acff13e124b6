#pragma once

// Memory for code that runs while the managed runtime's world is stopped (the liveness walk
// and what it reports to). The collector suspends the other threads wherever they are, so
// one of them may hold the lock of an engine allocator or of the C library's heap; any of
// those taken then would never be released. These blocks come straight from the system's
// page mapper, which takes no user-space lock. They are for the walk's few large tables,
// not for small objects: every block is at least one page.

#include <cstddef>
#include <type_traits>

// A zero-filled block. Running out of address space here stops the process: nothing can be
// logged while the world is stopped.
void* MapWorldStoppedPages(size_t bytes);
void UnmapWorldStoppedPages(void* block, size_t bytes);
// The block moved to a larger size, its bytes kept.
void* RemapWorldStoppedPages(void* block, size_t oldBytes, size_t newBytes);

// The allocator form sparsehash's tables ask for, over the page mapper.
template <typename T> class WorldStoppedAllocator
{
public:
    using value_type = T;
    using pointer = T*;
    using const_pointer = const T*;
    using reference = T&;
    using const_reference = const T&;
    using size_type = size_t;
    using difference_type = ptrdiff_t;

    template <typename U> struct rebind
    {
        using other = WorldStoppedAllocator<U>;
    };

    WorldStoppedAllocator() noexcept = default;
    template <typename U> WorldStoppedAllocator(const WorldStoppedAllocator<U>&) noexcept {}

    T* allocate(size_t count) { return static_cast<T*>(MapWorldStoppedPages(count * sizeof(T))); }
    void deallocate(T* block, size_t count) noexcept { UnmapWorldStoppedPages(block, count * sizeof(T)); }
    size_type max_size() const noexcept { return static_cast<size_type>(-1) / sizeof(T); }

    template <typename U> bool operator==(const WorldStoppedAllocator<U>&) const noexcept { return true; }
};

// A growable array of plain values over the page mapper; growing doubles the capacity.
template <typename T> class WorldStoppedArray
{
    static_assert(std::is_trivially_copyable_v<T>, "the array moves its values as bytes");

public:
    explicit WorldStoppedArray(size_t initialCapacity) { Grow(initialCapacity); }
    ~WorldStoppedArray() { UnmapWorldStoppedPages(m_Data, m_Capacity * sizeof(T)); }
    WorldStoppedArray(const WorldStoppedArray&) = delete;
    WorldStoppedArray& operator=(const WorldStoppedArray&) = delete;
    WorldStoppedArray(WorldStoppedArray&& other) noexcept
        : m_Data(other.m_Data), m_Size(other.m_Size), m_Capacity(other.m_Capacity)
    {
        other.m_Data = nullptr;
        other.m_Size = other.m_Capacity = 0;
    }

    void push_back(const T& value)
    {
        if (m_Size == m_Capacity)
            Grow(m_Capacity * 2);
        m_Data[m_Size++] = value;
    }
    T& back() { return m_Data[m_Size - 1]; }
    void pop_back() { --m_Size; }
    void clear() { m_Size = 0; }
    bool empty() const { return m_Size == 0; }
    size_t size() const { return m_Size; }
    size_t capacity() const { return m_Capacity; }
    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + m_Size; }

private:
    void Grow(size_t capacity)
    {
        capacity = capacity < 1 ? 1 : capacity;
        void* grown = m_Data == nullptr
                          ? MapWorldStoppedPages(capacity * sizeof(T))
                          : RemapWorldStoppedPages(m_Data, m_Capacity * sizeof(T), capacity * sizeof(T));
        m_Data = static_cast<T*>(grown);
        m_Capacity = capacity;
    }

    T* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};
