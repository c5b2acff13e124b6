/*
 * Builds and parses remote call packets, with big-endian helpers that the rest of the peer also
 * uses for stamps. The layout is the ID, a timestamp flag, an optional 8-byte stamp, a
 * length-prefixed name, a 4-byte bit count and the payload.
 */
#include "Runtime/Network/Peer/Internal/RpcPacket.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Network/Peer/NetPeer.h"

uint64_t ReadBigEndian64(const uint8_t* bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

void WriteBigEndian64(uint64_t value, uint8_t* bytes)
{
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (56 - 8 * i));
}

// "Echo" with 10 bits and a stamp takes 2 + 8 + 1 + 4 + 4 + 2 = 21 bytes. A longer name than
// kMaxRpcNameLength is cut.
std::vector<uint8_t> WriteRpcPacket(const char* name, const uint8_t* payload, uint32_t bitCount,
                                    bool hasTimestamp, uint64_t timestamp)
{
    const size_t nameLength = std::min(std::strlen(name), kMaxRpcNameLength);
    const size_t payloadBytes = (static_cast<size_t>(bitCount) + 7) / 8;
    std::vector<uint8_t> packet;
    packet.reserve(2 + 8 + 1 + nameLength + 4 + payloadBytes);
    packet.push_back(kIdRpc);
    packet.push_back(hasTimestamp ? 1 : 0);
    if (hasTimestamp)
    {
        packet.resize(packet.size() + 8);
        WriteBigEndian64(timestamp, packet.data() + kRpcTimestampOffset);
    }
    packet.push_back(static_cast<uint8_t>(nameLength));
    packet.insert(packet.end(), name, name + nameLength);
    for (int shift = 24; shift >= 0; shift -= 8)
        packet.push_back(static_cast<uint8_t>(bitCount >> shift));
    if (payloadBytes > 0)
        packet.insert(packet.end(), payload, payload + payloadBytes);
    return packet;
}

// On false the view may be partly filled; without a stamp, view.timestamp keeps its old value.
bool ReadRpcPacket(const uint8_t* data, size_t length, RpcPacketView& view)
{
    size_t at = 2;
    if (length < at || data[0] != kIdRpc || data[1] > 1)
        return false;
    view.hasTimestamp = data[1] == 1;
    if (view.hasTimestamp)
    {
        if (length < at + 8)
            return false;
        view.timestamp = ReadBigEndian64(data + at);
        at += 8;
    }
    if (length < at + 1 || length - at - 1 < data[at])
        return false;
    view.name.assign(reinterpret_cast<const char*>(data + at + 1), data[at]);
    at += 1 + data[at];
    if (length - at < 4)
        return false;
    view.bitCount = (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) |
                    (uint32_t{data[at + 2]} << 8) | data[at + 3];
    at += 4;
    // The payload must fill the rest exactly, so both cut packets and trailing bytes are refused.
    // The sum is 64-bit so that a huge count cannot wrap.
    if ((static_cast<uint64_t>(view.bitCount) + 7) / 8 != length - at)
        return false;
    // Points into data, which must outlive the view.
    view.payload = data + at;
    return true;
}
