#pragma once
// The messages two peers exchange on a new ENet connection before either side reports it:
// the client's hello, the server's acceptance or refusal. The reader checks every field
// against what remains; a failed read leaves the record unspecified.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Network/Peer/SystemAddress.h"

using PeerPublicKey = std::array<uint8_t, 32>;

struct PeerHello
{
    uint64_t guid = 0;
    uint64_t time = 0;
    bool secure = false;
    // The server's address as the client dialled it.
    SystemAddress seenAddress;
    std::string password;
    PeerPublicKey publicKey{};
};

struct PeerAnswer
{
    // 0: accepted; otherwise the refusal's packet identifier.
    uint8_t refusal = 0;
    uint64_t guid = 0;
    uint64_t time = 0;
    bool secure = false;
    // The client's address as the server sees it.
    SystemAddress seenAddress;
    PeerPublicKey publicKey{};
};

constexpr size_t kMaxPeerPasswordLength = 255;

std::vector<uint8_t> WritePeerHello(const PeerHello& hello);
std::vector<uint8_t> WritePeerAnswer(const PeerAnswer& answer);
bool ReadPeerHello(const uint8_t* data, size_t length, PeerHello& hello);
bool ReadPeerAnswer(const uint8_t* data, size_t length, PeerAnswer& answer);
