/*
 * Builds ping requests, opens the socket they go through and recognizes their replies. The
 * rawSocket value set on opening has to be passed on to the reply test, where it decides whether
 * an IP header is skipped and the identifier compared. The sequence is compared for both kinds of
 * socket.
 */
#include "Runtime/Network/IcmpEcho.h"

#include "Runtime/Network/NetworkSystemCalls.h"
#include "Runtime/Network/NetworkUtility.h"
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

namespace
{
constexpr uint8_t kEchoRequest = 8;
constexpr uint8_t kEchoReply = 0;
constexpr size_t kIcmpHeaderSize = 8;

uint16_t ReadNetwork16(const uint8_t* bytes)
{
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}
} // namespace

void BuildEchoRequest(uint8_t (&packet)[kEchoRequestSize], uint16_t identifier, uint16_t sequence)
{
    std::memset(packet, 'X', kEchoRequestSize);
    packet[0] = kEchoRequest;
    packet[1] = 0;
    packet[2] = 0;
    packet[3] = 0;
    packet[4] = static_cast<uint8_t>(identifier >> 8);
    packet[5] = static_cast<uint8_t>(identifier);
    packet[6] = static_cast<uint8_t>(sequence >> 8);
    packet[7] = static_cast<uint8_t>(sequence);
    packet[kEchoRequestSize - 1] = 0;
    // The sum covers the whole packet with its own field still zero, so it comes after all other
    // bytes are in place.
    const uint16_t checksum = ICMPChecksum(packet, kEchoRequestSize);
    std::memcpy(packet + 2, &checksum, sizeof(checksum));
}

int OpenIcmpSocket(bool& rawSocket)
{
    const NetworkSystemCalls& calls = GetNetworkSystemCalls();
    rawSocket = false;
    const int fd = calls.openSocket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd >= 0)
        return fd;
    rawSocket = true;
    return calls.openSocket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
}

bool IsEchoReply(const uint8_t* data, size_t length, bool rawSocket, uint16_t identifier, uint16_t sequence)
{
    if (rawSocket)
    {
        // The IP header's length is its first byte's low nibble, in 32-bit words.
        if (length < 20 || (data[0] >> 4) != 4)
            return false;
        // A first byte of 0x45 gives 5 words, 20 bytes, the least an IPv4 header can have; 0x46
        // gives 24.
        const size_t headerSize = static_cast<size_t>(data[0] & 0x0F) * 4;
        if (headerSize < 20 || length < headerSize)
            return false;
        data += headerSize;
        length -= headerSize;
    }
    if (length < kIcmpHeaderSize || data[0] != kEchoReply || data[1] != 0)
        return false;
    if (rawSocket && ReadNetwork16(data + 4) != identifier)
        return false;
    return ReadNetwork16(data + 6) == sequence;
}
