/*
 * Converts a SystemAddress to and from its six bytes in a relay message, taking the address bytes
 * in memory order.
 */
#include "Runtime/Network/Peer/RelayAddress.h"

#include <cstring>

#include "Runtime/Network/Peer/BitStream.h"

void WriteRelayAddress(BitStream& stream, SystemAddress address)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&address.binaryAddress);
    for (int i = 0; i < 4; ++i)
        stream.WriteUInt8(static_cast<uint8_t>(~bytes[i]));
    stream.WriteUInt16(address.port);
}

bool ReadRelayAddress(BitStream& stream, SystemAddress& address)
{
    uint8_t bytes[4];
    for (uint8_t& byte : bytes)
    {
        if (!stream.ReadUInt8(byte))
            return false;
        byte = static_cast<uint8_t>(~byte);
    }
    // Copied only once all four bytes were read.
    std::memcpy(&address.binaryAddress, bytes, 4);
    return stream.ReadUInt16(address.port);
}
