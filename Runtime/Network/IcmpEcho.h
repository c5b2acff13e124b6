#pragma once
// The ICMP echo the ping measures: its request, the socket it goes through and the test
// whether a received datagram is its reply. A datagram ICMP socket (where the system's ping
// group range allows it) hands over ICMP messages alone, the system filling in and filtering
// by the identifier; a raw socket (root only) hands over whole IP packets, and on loopback
// the request itself comes back first.
#include <cstddef>
#include <cstdint>

constexpr size_t kEchoRequestSize = 64;
constexpr int kPingTimeoutMilliseconds = 1000;

// Type 8, code 0, the checksum, identifier and sequence in network order, then 'X' up to
// the last byte, which is 0.
void BuildEchoRequest(uint8_t (&packet)[kEchoRequestSize], uint16_t identifier, uint16_t sequence);

// An IPv4 ICMP socket: datagram when allowed, else raw (rawSocket tells which); -1 when
// neither opens.
int OpenIcmpSocket(bool& rawSocket);

// Whether the datagram is the echo reply (type 0) to the request with this identifier and
// sequence. From a raw socket it starts with the IP header; from a datagram socket the
// identifier is the system's and is not compared.
bool IsEchoReply(const uint8_t* data, size_t length, bool rawSocket, uint16_t identifier, uint16_t sequence);
