#pragma once

// The in-memory byte stream that carries cooked collision data between the kit's cooking and
// its mesh creation. A stream over given bytes reads them and never writes into them: its
// first store moves them to a buffer of its own. Positions and sizes are 32-bit; a store
// that would take them past 4 GiB is refused. One thread at a time.

#include <cstdint>
#include <cstring>

#include "Runtime/Physics/PhysKit.h"

class MemoryStream : public PhysKit::Stream
{
public:
    // Reads the given bytes (not owned; they outlive the stream or its first store).
    MemoryStream(const void* data, uint32_t length);
    // A buffer of its own of the given size (possibly 0), for writing.
    explicit MemoryStream(uint32_t capacity);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // Past the bytes given or stored nothing is read, the destination and the read position
    // stay. (The capacity's unused tail holds no data.)
    bool readBuffer(void* destination, uint32_t length) override;
    // In place while write size + length stays strictly below the capacity; otherwise the
    // buffer grows by 4096 bytes, or by twice the length when the length exceeds 4096.
    PhysKit::Stream& storeBuffer(const void* source, uint32_t length) final;
    // The typed stores on a MemoryStream itself copy in place when the value fits, without the
    // call through storeBuffer (the same rule, the same bytes).
    MemoryStream& storeByte(uint8_t value) { return StoreInline(value); }
    MemoryStream& storeWord(uint16_t value) { return StoreInline(value); }
    MemoryStream& storeDword(uint32_t value) { return StoreInline(value); }
    MemoryStream& storeFloat(float value) { return StoreInline(value); }
    MemoryStream& storeDouble(double value) { return StoreInline(value); }

    const uint8_t* GetData() const { return m_Buffer; }
    uint32_t GetWriteSize() const { return m_WriteSize; }
    uint32_t GetCapacity() const { return m_Capacity; }
    // The bytes that hold data: those given, or those stored when more.
    uint32_t GetDataSize() const { return m_WriteSize > m_GivenSize ? m_WriteSize : m_GivenSize; }
    uint32_t GetReadPosition() const { return m_ReadPosition; }
    bool OwnsBuffer() const { return m_OwnsBuffer; }

private:
    bool Grow(uint32_t length);
    template <class T> MemoryStream& StoreInline(T value)
    {
        // Below the capacity, and the capacity fits in 32 bits: no overflow.
        if (m_OwnsBuffer && m_WriteSize + sizeof(T) < m_Capacity)
        {
            std::memcpy(m_Buffer + m_WriteSize, &value, sizeof(T));
            m_WriteSize += sizeof(T);
        }
        else
            storeBuffer(&value, sizeof(T));
        return *this;
    }

    bool m_OwnsBuffer = false;
    uint32_t m_ReadPosition = 0;
    uint32_t m_WriteSize = 0;
    uint32_t m_Capacity = 0;
    // The length of the bytes given at construction (0 for a stream of its own).
    uint32_t m_GivenSize = 0;
    uint8_t* m_Buffer = nullptr;
};
