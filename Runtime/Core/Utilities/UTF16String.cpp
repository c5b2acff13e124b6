#include "Runtime/Core/Utilities/UTF16String.h"

#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/UTF8.h"

namespace
{
constexpr size_t kUnitAlignment = 16;

uint16_t* AllocateUnits(size_t count)
{
    return static_cast<uint16_t*>(
        VEXEL_MALLOC_ALIGNED(kMemUTF16String, count * sizeof(uint16_t), kUnitAlignment));
}
} // namespace

UTF16String::UTF16String(const char* utf8)
{
    if (utf8 != nullptr)
        AssignUTF8(utf8, std::strlen(utf8));
}

UTF16String::UTF16String(const core::string& utf8)
{
    AssignUTF8(utf8.data(), utf8.size());
}

UTF16String::UTF16String(const UTF16String& other)
{
    CopyFrom(other);
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    if (this != &other)
    {
        Release();
        CopyFrom(other);
    }
    return *this;
}

UTF16String::~UTF16String()
{
    Release();
}

void UTF16String::Borrow(const uint16_t* units, int32_t count)
{
    Release();
    if (units != nullptr && count > 0)
    {
        m_Text = const_cast<uint16_t*>(units);
        m_Length = count;
    }
}

bool UTF16String::operator==(const UTF16String& other) const
{
    if (m_Length != other.m_Length)
        return false;
    if (m_Text == nullptr || other.m_Text == nullptr || m_Length == 0)
        return true;
    return std::memcmp(m_Text, other.m_Text, static_cast<size_t>(m_Length) * sizeof(uint16_t)) == 0;
}

void UTF16String::Release()
{
    if (m_Owns)
        VEXEL_FREE(kMemUTF16String, m_Text);
    m_Text = nullptr;
    m_Length = 0;
    m_Owns = false;
}

void UTF16String::CopyFrom(const UTF16String& other)
{
    if (other.m_Length <= 0 || other.m_Text == nullptr)
        return;
    m_Text = AllocateUnits(static_cast<size_t>(other.m_Length));
    std::memcpy(m_Text, other.m_Text, static_cast<size_t>(other.m_Length) * sizeof(uint16_t));
    m_Length = other.m_Length;
    m_Owns = true;
}

void UTF16String::AssignUTF8(const char* utf8, size_t byteCount)
{
    if (byteCount == 0)
        return;
    // UTF-8 never needs more units than bytes; the buffer keeps the room of two per byte.
    m_Text = AllocateUnits(byteCount * 2);
    m_Owns = true;
    size_t unitCount = 0;
    if (ConvertUTF8ToUTF16(utf8, byteCount, m_Text, unitCount))
        m_Length = static_cast<int32_t>(unitCount);
}
