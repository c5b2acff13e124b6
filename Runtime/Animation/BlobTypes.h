#pragma once

// The value types of the animation system's constant blobs: trees of plain records whose
// internal pointers are self-relative offsets, so a whole tree can be copied byte for byte.
//
//   float4        x, y, z, w                          16 bytes, aligned 16
//   xform         t, q, s (float4 each)               48 bytes, aligned 16; identity by default
//   OffsetPtr<T>  one signed 64-bit offset from the    8 bytes, aligned 4; 0 is null
//                 field itself to the pointee
//   staticvector  N elements inline, no count
//
// A variable-length array is a UInt32 count field followed by an OffsetPtr to its elements
// (null when the count is 0). A record's blob layout is its layout in memory.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace math
{
struct alignas(16) float4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

struct alignas(16) xform
{
    float4 t{0.0f, 0.0f, 0.0f, 0.0f};
    float4 q{0.0f, 0.0f, 0.0f, 1.0f};
    float4 s{1.0f, 1.0f, 1.0f, 1.0f};
};
} // namespace math

template <class T> class OffsetPtr
{
public:
    using value_type = T;

    OffsetPtr() = default;
    // A copy keeps pointing at the same pointee from its own place.
    OffsetPtr(const OffsetPtr& other) { Set(other.Get()); }
    OffsetPtr& operator=(const OffsetPtr& other)
    {
        Set(other.Get());
        return *this;
    }

    bool IsNull() const { return GetOffset() == 0; }
    int64_t GetOffset() const
    {
        int64_t offset;
        std::memcpy(&offset, m_Bytes, sizeof(offset));
        return offset;
    }
    // Null for a null pointer. The address is formed as an integer: the pointee lies
    // outside the field, which the compiler's bounds tracking of m_Bytes would not know.
    T* Get() const
    {
        const int64_t offset = GetOffset();
        return offset == 0 ? nullptr
                           : reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(m_Bytes) +
                                                  static_cast<uintptr_t>(offset));
    }
    void Set(T* pointee)
    {
        const int64_t offset =
            pointee == nullptr ? 0
                               : reinterpret_cast<intptr_t>(pointee) - reinterpret_cast<intptr_t>(m_Bytes);
        std::memcpy(m_Bytes, &offset, sizeof(offset));
    }
    T* operator->() const { return Get(); }
    T& operator[](size_t index) const { return Get()[index]; }

private:
    alignas(4) uint8_t m_Bytes[8] = {};
};

template <class T, size_t N> struct staticvector
{
    using value_type = T;
    static constexpr size_t kSize = N;
    T data[N]{};
    T& operator[](size_t index) { return data[index]; }
    const T& operator[](size_t index) const { return data[index]; }
};
