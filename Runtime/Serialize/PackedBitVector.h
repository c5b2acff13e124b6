#pragma once

// Arrays quantised to a few bits per value and packed into one bit stream: the stored form of
// compressed meshes and rotation curves.
//
// Bit n of the stream is bit (n mod 8) of byte (n div 8); a value's least significant bit comes
// first and values follow each other with no padding, so value i of a vector of bit size b
// occupies bits i*b .. (i+1)*b-1 and m_Data holds (b*m_NumItems + 7) / 8 bytes.
//
// Readers trust nothing they load: a vector whose bit size exceeds 32 or whose bytes are fewer
// than its items need is read as empty (one logged error), so every unpack stays inside m_Data.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/SerializeTraits.h"

// Floats quantised over [m_Start, m_Start + m_Range].
struct PackedFloatVector
{
    DECLARE_SERIALIZE(PackedBitVector)

    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    uint8_t m_BitSize = 0;
    dynamic_array<uint8_t> m_Data{kMemDynamicArray};
};

// Unsigned integers of m_BitSize bits.
struct PackedIntVector
{
    DECLARE_SERIALIZE(PackedBitVector)

    uint32_t m_NumItems = 0;
    uint8_t m_BitSize = 0;
    dynamic_array<uint8_t> m_Data{kMemDynamicArray};
};

// Unit quaternions, 32 bits each: the largest component is dropped and rebuilt from the others.
struct PackedQuatVector
{
    DECLARE_SERIALIZE(PackedBitVector)

    uint32_t m_NumItems = 0;
    dynamic_array<uint8_t> m_Data{kMemDynamicArray};
};

struct PackedBitVector
{
    // Packs chunkCount * itemsPerChunk floats, chunk k starting at source + k * chunkStride bytes.
    // With adjust, ceil(log2(range)) is added to bitSize; the result is clamped to [0, 32]. A zero
    // range keeps the requested size with every code 0 (0 bits when adjusted).
    static void PackFloats(PackedFloatVector& vector, const float* source, uint32_t itemsPerChunk,
                           uint32_t chunkStride, uint32_t chunkCount, int bitSize, bool adjust);
    // Writes in the same chunked arrangement, starting at item firstItem; chunkCount -1 means
    // m_NumItems / itemsPerChunk chunks. Never reads past m_NumItems: chunks beyond it are left.
    static void UnpackFloats(const PackedFloatVector& vector, float* destination, uint32_t itemsPerChunk,
                             uint32_t chunkStride, uint32_t firstItem = 0, int chunkCount = -1);

    static void PackInts(PackedIntVector& vector, const uint32_t* values, uint32_t count);
    // Writes min(m_NumItems, maxCount) values and returns how many.
    static uint32_t UnpackInts(const PackedIntVector& vector, uint32_t* destination,
                               uint32_t maxCount = 0xFFFFFFFFu);
    static void PackIndices(PackedIntVector& vector, const uint16_t* values, uint32_t count);
    static void UnpackIndices(const PackedIntVector& vector, uint16_t* destination);

    // Quaternions as x, y, z, w floats.
    static void PackQuaternions(PackedQuatVector& vector, const float* quaternions, uint32_t count);
    static void UnpackQuaternions(const PackedQuatVector& vector, float* destination);

    // The bit size that holds every value up to largest: the smallest b with largest < 2^b.
    static int BitsFor(uint32_t largest);
    // Whether bitSize bits per item fit: bitSize <= 32 and m_Data holds the items' bits.
    static bool Fits(uint32_t itemCount, uint32_t bitSize, size_t byteCount);
};

// Empties a vector just read whose bit size or byte count cannot hold its items, logging once.
void RefuseUnfitPackedVector(uint32_t& numItems, uint8_t& bitSize, dynamic_array<uint8_t>& data);

template <class TransferFunction> void PackedFloatVector::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_NumItems);
    TRANSFER(m_Range);
    TRANSFER(m_Start);
    TRANSFER(m_Data);
    transfer.Align();
    TRANSFER(m_BitSize);
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        RefuseUnfitPackedVector(m_NumItems, m_BitSize, m_Data);
}

template <class TransferFunction> void PackedIntVector::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_NumItems);
    TRANSFER(m_Data);
    transfer.Align();
    TRANSFER(m_BitSize);
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        RefuseUnfitPackedVector(m_NumItems, m_BitSize, m_Data);
}

template <class TransferFunction> void PackedQuatVector::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_NumItems);
    TRANSFER(m_Data);
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
    {
        uint8_t bitSize = 32;
        RefuseUnfitPackedVector(m_NumItems, bitSize, m_Data);
    }
}
