#pragma once
// The kIdRpc packet: identifier, a flags byte (bit 0: timestamped), the 8-byte big-endian
// timestamp when flagged, the name as a length byte and its bytes, the payload's bit count
// (4 bytes, big-endian) and the payload's bytes.
#include <cstdint>
#include <string>
#include <vector>

struct RpcPacketView
{
    std::string name;
    bool hasTimestamp = false;
    uint64_t timestamp = 0;
    uint32_t bitCount = 0;
    const uint8_t* payload = nullptr;
};

constexpr size_t kRpcTimestampOffset = 2;
constexpr size_t kMaxRpcNameLength = 255;

std::vector<uint8_t> WriteRpcPacket(const char* name, const uint8_t* payload, uint32_t bitCount,
                                    bool hasTimestamp, uint64_t timestamp);
// False when the packet ends before its fields or the payload is shorter than its bit count.
bool ReadRpcPacket(const uint8_t* data, size_t length, RpcPacketView& view);

uint64_t ReadBigEndian64(const uint8_t* bytes);
void WriteBigEndian64(uint64_t value, uint8_t* bytes);
