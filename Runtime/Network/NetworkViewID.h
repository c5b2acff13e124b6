#pragma once
// The identifier of a network view: a scene view ID (stored with a scene, qualified by the
// level prefix) or an allocated view ID (handed out at run time from batches). The all-zero
// value is the unassigned ID. On the wire it takes 16 or 32 bits.
#include "Runtime/Core/Utilities/CoreString.h"
#include <cstdint>

class BitStream;

struct NetworkViewID
{
    // The packed form's limits.
    static constexpr uint32_t kMaxSceneID = 16383;
    static constexpr uint32_t kMaxLevelPrefix = 32767;
    static constexpr uint32_t kMaxAllocatedID = 536870911;

    uint32_t levelPrefix = 0;
    uint32_t m_ID = 0;
    uint32_t m_Type = 0; // 1 scene, 0 allocated

    static NetworkViewID Scene(uint32_t id) { return NetworkViewID{0, id, 1}; }
    static NetworkViewID Allocated(uint32_t id) { return NetworkViewID{0, id, 0}; }
    static NetworkViewID Unassigned() { return NetworkViewID{}; }

    // False, with nothing written, when the numbers pass the packed limits.
    bool WritePacked(BitStream& stream) const;
    // False, with the ID all zero, when the stream is too short.
    bool ReadPacked(BitStream& stream);
    // The bits WritePacked takes: 16, 32, or 0 when the ID cannot be packed.
    uint32_t PackedBits() const;
    core::string ToString() const;

    bool operator==(const NetworkViewID& other) const = default;
};
static_assert(sizeof(NetworkViewID) == 12);
