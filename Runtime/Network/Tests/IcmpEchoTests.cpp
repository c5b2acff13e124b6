/*
 * Checks the bytes of an echo request and which received datagrams count as its reply. The helpers
 * derive replies from a built request, then add an IP header or cut the end off, and tables of
 * cases run them through IsEchoReply for raw and datagram sockets.
 */
#include <gtest/gtest.h>

#include "Runtime/Network/IcmpEcho.h"
#include "Runtime/Network/NetworkUtility.h"
#include <vector>

namespace
{
std::vector<uint8_t> Echo(uint8_t type, uint16_t identifier, uint16_t sequence)
{
    uint8_t packet[kEchoRequestSize];
    BuildEchoRequest(packet, identifier, sequence);
    // Changed after the checksum was computed, so a reply made here carries a stale one. The cases
    // below still expect a match, which means IsEchoReply must not depend on the checksum.
    packet[0] = type;
    return std::vector<uint8_t>(packet, packet + sizeof(packet));
}

// The IP header a raw socket puts in front, with headerWords 32-bit words.
std::vector<uint8_t> WithIPHeader(const std::vector<uint8_t>& icmp, uint8_t headerWords)
{
    std::vector<uint8_t> packet(headerWords * 4u, 0);
    // Version 4 in the high half, the length in words in the low: 5 words give 0x45, a 20-byte
    // header.
    packet[0] = static_cast<uint8_t>(0x40 | headerWords);
    packet.insert(packet.end(), icmp.begin(), icmp.end());
    return packet;
}

struct Case
{
    const char* name;
    std::vector<uint8_t> datagram;
    bool isReply;
};

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t length)
{
    bytes.resize(length);
    return bytes;
}
} // namespace

TEST(IcmpEcho, TheRequestCarriesItsChecksumAndPayload)
{
    uint8_t packet[kEchoRequestSize];
    BuildEchoRequest(packet, 0x1234, 0x0005);
    EXPECT_EQ(packet[0], 8);
    EXPECT_EQ(packet[1], 0);
    EXPECT_EQ(packet[4], 0x12);
    EXPECT_EQ(packet[7], 0x05);
    for (size_t i = 8; i < kEchoRequestSize - 1; ++i)
        EXPECT_EQ(packet[i], 'X') << i;
    EXPECT_EQ(packet[kEchoRequestSize - 1], 0);
    // Summing a packet together with its own correct checksum gives 0.
    EXPECT_EQ(ICMPChecksum(packet, sizeof(packet)), 0);
}

TEST(IcmpEcho, RawSocketsSkipTheIPHeaderAndEverythingButOurReply)
{
    // 0x4F claims 15 words, 60 bytes, more than the datagram holds. The truncated reply keeps 26 -
    // 20 = 6 ICMP bytes and so ends just before its sequence.
    const Case cases[] = {
        {"our reply", WithIPHeader(Echo(0, 7, 3), 5), true},
        {"our reply after header options", WithIPHeader(Echo(0, 7, 3), 6), true},
        {"our own request", WithIPHeader(Echo(8, 7, 3), 5), false},
        {"another identifier", WithIPHeader(Echo(0, 8, 3), 5), false},
        {"another sequence", WithIPHeader(Echo(0, 7, 4), 5), false},
        {"a header longer than the datagram",
         std::vector<uint8_t>{0x4F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"a header length below 20", WithIPHeader(Echo(0, 7, 3), 4), false},
        {"a truncated reply", Truncated(WithIPHeader(Echo(0, 7, 3), 5), 26), false},
        {"IPv6", std::vector<uint8_t>(40, 0x60), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEchoReply(c.datagram.data(), c.datagram.size(), true, 7, 3), c.isReply) << c.name;
}

TEST(IcmpEcho, DatagramSocketsMatchTheSequenceOnly)
{
    // The identifier 0x4242 differs from the 7 asked for and still matches.
    const Case cases[] = {
        {"reply with the system's identifier", Echo(0, 0x4242, 3), true},
        {"another sequence", Echo(0, 0x4242, 4), false},
        {"a request", Echo(8, 7, 3), false},
        {"shorter than a header", std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEchoReply(c.datagram.data(), c.datagram.size(), false, 7, 3), c.isReply) << c.name;
}
