#include "Runtime/Core/Utilities/GUID.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>

#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
constexpr char kHexDigits[] = "0123456789abcdef";

// The version nibble of byte 6 and the variant bits of byte 8 of a random UUID.
constexpr size_t kVersionByte = 6;
constexpr size_t kVariantByte = 8;

bool ReadRandomBytes(uint8_t* bytes, size_t count)
{
    size_t filled = 0;
    while (filled < count)
    {
        const ssize_t read = getrandom(bytes + filled, count - filled, 0);
        if (read < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += static_cast<size_t>(read);
    }
    return true;
}
} // namespace

GUID CreateGUID()
{
    uint8_t bytes[16] = {};
    if (!ReadRandomBytes(bytes, sizeof(bytes)))
    {
        ErrorString("CreateGUID: the system's random source failed");
        return GUID();
    }
    bytes[kVersionByte] = static_cast<uint8_t>((bytes[kVersionByte] & 0x0F) | 0x40);
    bytes[kVariantByte] = static_cast<uint8_t>((bytes[kVariantByte] & 0x3F) | 0x80);
    GUID guid;
    for (int word = 0; word < 4; ++word)
    {
        const uint8_t* b = bytes + word * 4;
        guid.data[word] = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                          static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    }
    return guid;
}

void GUIDToChars(const GUID& guid, char (&text)[kGUIDStringLength + 1])
{
    for (int word = 0; word < 4; ++word)
        for (int digit = 0; digit < 8; ++digit)
            text[word * 8 + digit] = kHexDigits[(guid.data[word] >> (digit * 4)) & 0xF];
    text[kGUIDStringLength] = '\0';
}

core::string GUIDToString(const GUID& guid)
{
    char text[kGUIDStringLength + 1];
    GUIDToChars(guid, text);
    return core::string(text, kGUIDStringLength);
}
