#pragma once
// A peer's IPv4 endpoint. The address is kept in network byte order; the all-ones address
// means not set.
#include <cstdint>

struct SystemAddress
{
    static constexpr uint32_t kUnassignedIP = 0xFFFFFFFFu;

    uint32_t binaryAddress = kUnassignedIP;
    uint16_t port = 0;

    bool IsIPSet() const { return binaryAddress != kUnassignedIP; }
    bool operator==(const SystemAddress&) const = default;
};
