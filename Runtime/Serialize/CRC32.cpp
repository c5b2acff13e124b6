/*
 * Feeds bytes to zlib's crc32 so that a checksum can be built in pieces, and hashes transform
 * paths name by name without joining the strings.
 */
#include "Runtime/Serialize/CRC32.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

uint32_t ComputeCRC32(uint32_t running, const void* bytes, size_t length)
{
    // zlib takes and gives the complemented value, and its lengths are 32-bit.
    uLong crc = ~running;
    const auto* position = static_cast<const Bytef*>(bytes);
    while (length > 0)
    {
        const size_t piece = std::min<size_t>(length, std::numeric_limits<uInt>::max());
        crc = crc32(crc, position, static_cast<uInt>(piece));
        position += piece;
        length -= piece;
    }
    return ~static_cast<uint32_t>(crc);
}

uint32_t CRC32ContinuePath(uint32_t running, const char* name)
{
    // From the start value, "a" and then "b" hash as "a/b": the first name gets no separator.
    if (running != kCRC32Start)
        running = ComputeCRC32(running, "/", 1);
    return ComputeCRC32(running, name, std::strlen(name));
}
