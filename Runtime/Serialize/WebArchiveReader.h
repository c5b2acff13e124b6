#pragma once

// A cursor over web-archive bytes: 32-bit big-endian integers and NUL-terminated strings.
// Every read checks the bytes left first; a read that would run past the end fails and
// leaves the cursor where it was.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Utilities/CoreString.h"

class WebArchiveReader
{
public:
    WebArchiveReader(const uint8_t* begin, const uint8_t* end) : m_Position(begin), m_End(end) {}

    bool ReadUInt32(uint32_t& value)
    {
        if (GetRemaining() < 4)
            return false;
        value = (uint32_t(m_Position[0]) << 24) | (uint32_t(m_Position[1]) << 16) |
                (uint32_t(m_Position[2]) << 8) | uint32_t(m_Position[3]);
        m_Position += 4;
        return true;
    }

    // The text up to its NUL; the NUL is consumed.
    bool ReadString(core::string& value)
    {
        if (GetRemaining() == 0)
            return false;
        const void* terminator = std::memchr(m_Position, 0, GetRemaining());
        if (terminator == nullptr)
            return false;
        const auto* nul = static_cast<const uint8_t*>(terminator);
        value.assign(reinterpret_cast<const char*>(m_Position), static_cast<size_t>(nul - m_Position));
        m_Position = nul + 1;
        return true;
    }

    bool Skip(size_t count)
    {
        if (GetRemaining() < count)
            return false;
        m_Position += count;
        return true;
    }

    size_t GetRemaining() const { return static_cast<size_t>(m_End - m_Position); }

private:
    const uint8_t* m_Position;
    const uint8_t* m_End;
};
