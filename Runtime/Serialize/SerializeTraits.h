#pragma once

// How each field type is named in a type tree and moved by the visitors. A class that is
// transferred as a field declares DECLARE_SERIALIZE(TypeName) and a Transfer template that
// names its fields in order; basic types are moved directly; strings and the engine's
// arrays are a 32-bit count followed by the elements, and arrays of byte-sized elements
// (strings included) are followed by the 4-byte alignment point.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/TransferFlags.h"

// Inside a class: its type name and the declaration of its transfer routine.
#define DECLARE_SERIALIZE(TypeName)                                                                          \
    static const char* GetTypeString()                                                                       \
    {                                                                                                        \
        return #TypeName;                                                                                    \
    }                                                                                                        \
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

// Transfers a member under its own name.
#define TRANSFER(member) transfer.Transfer(member, #member)

template <class T> struct SerializeTraits
{
    static const char* GetTypeString() { return T::GetTypeString(); }
    // The fewest bytes one value can occupy in a stream; bounds element counts read from
    // outside data. A class may serialize to nothing.
    static constexpr size_t kMinimumByteSize = 0;
    template <class TransferFunction> static void Transfer(T& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

#define VEXEL_BASIC_SERIALIZE_TRAITS(Type, name)                                                             \
    template <> struct SerializeTraits<Type>                                                                 \
    {                                                                                                        \
        static const char* GetTypeString() { return name; }                                                  \
        static constexpr size_t kMinimumByteSize = sizeof(Type);                                             \
        template <class TransferFunction> static void Transfer(Type& data, TransferFunction& transfer)       \
        {                                                                                                    \
            transfer.TransferBasicData(data);                                                                \
        }                                                                                                    \
    };

VEXEL_BASIC_SERIALIZE_TRAITS(int32_t, "int")
VEXEL_BASIC_SERIALIZE_TRAITS(uint32_t, "unsigned int")
VEXEL_BASIC_SERIALIZE_TRAITS(uint64_t, "UInt64")
VEXEL_BASIC_SERIALIZE_TRAITS(int16_t, "SInt16")
VEXEL_BASIC_SERIALIZE_TRAITS(uint16_t, "UInt16")
VEXEL_BASIC_SERIALIZE_TRAITS(uint8_t, "UInt8")
VEXEL_BASIC_SERIALIZE_TRAITS(char, "char")
VEXEL_BASIC_SERIALIZE_TRAITS(bool, "bool")
VEXEL_BASIC_SERIALIZE_TRAITS(float, "float")
VEXEL_BASIC_SERIALIZE_TRAITS(double, "double")

#undef VEXEL_BASIC_SERIALIZE_TRAITS

// The traits of a value type with a fixed set of fields, for the value types' transfer
// headers (VectorTransfer.h, ColorTransfer.h, ...): the type name, the fewest bytes a value
// occupies, and the start of the transfer routine, whose body names the fields in order.
#define VEXEL_VALUE_SERIALIZE_TRAITS(Type, typeName, byteSize)                                               \
    template <> struct SerializeTraits<Type>                                                                 \
    {                                                                                                        \
        static const char* GetTypeString() { return typeName; }                                              \
        static constexpr size_t kMinimumByteSize = byteSize;                                                 \
        template <class TransferFunction> static void Transfer(Type& data, TransferFunction& transfer);      \
    };                                                                                                       \
    template <class TransferFunction>                                                                        \
    void SerializeTraits<Type>::Transfer(Type& data, TransferFunction& transfer)

// Element types whose in-memory bytes are their stream bytes, so arrays of them move in one
// copy. bool is left out: a stored byte other than 0 or 1 must still read as a valid bool.
template <class T>
inline constexpr bool kIsRawCopyElement = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

template <class Array> struct SerializeArrayTraits
{
    using Element = typename Array::value_type;
    static constexpr size_t kMinimumByteSize = 4;
    static constexpr bool kAlignsAfter = sizeof(Element) == 1;

    template <class TransferFunction> static void Transfer(Array& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, 0);
        if constexpr (kAlignsAfter)
            transfer.Align();
    }
};

// Transfers an array field whose element nodes carry elementMetaFlags in a type tree (a
// compact value type's mark, for example); every other visitor moves it as any array.
template <class TransferFunction, class Array>
void TransferWithElementMetaFlags(TransferFunction& transfer, Array& data, const char* name,
                                  TransferMetaFlags metaFlags, TransferMetaFlags elementMetaFlags)
{
    if constexpr (requires {
                      transfer.TransferArrayWithElementFlags(data, name, metaFlags, elementMetaFlags);
                  })
        transfer.TransferArrayWithElementFlags(data, name, metaFlags, elementMetaFlags);
    else
        transfer.Transfer(data, name, metaFlags);
}

template <class T, MemoryLabel Label>
struct SerializeTraits<std::vector<T, stl_allocator<T, Label>>>
    : SerializeArrayTraits<std::vector<T, stl_allocator<T, Label>>>
{
    static_assert(!std::is_same_v<T, bool>, "a vector of bool has no element storage to transfer");
    static const char* GetTypeString() { return "vector"; }
};

template <class T, size_t Align>
struct SerializeTraits<dynamic_array<T, Align>> : SerializeArrayTraits<dynamic_array<T, Align>>
{
    static const char* GetTypeString() { return "vector"; }
};

template <MemoryLabel Label>
struct SerializeTraits<std::basic_string<char, std::char_traits<char>, stl_allocator<char, Label>>>
    : SerializeArrayTraits<std::basic_string<char, std::char_traits<char>, stl_allocator<char, Label>>>
{
    static const char* GetTypeString() { return "string"; }
};

// Resizing the arrays above when they are read; new elements are value-initialised.
template <class Array> void ResizeSTLStyleArray(Array& data, size_t count)
{
    data.resize(count);
}

template <class T, size_t Align> void ResizeSTLStyleArray(dynamic_array<T, Align>& data, size_t count)
{
    data.resize_initialized(static_cast<typename dynamic_array<T, Align>::size_type>(count));
}
