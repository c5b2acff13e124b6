#pragma once
// Bit-exact copies between streams: a received call's payload is a bit count, not bytes.
#include <cstdint>

#include "Runtime/Network/Peer/BitStream.h"

// A stream holding exactly the first bitCount bits of data, read position at the start.
BitStream StreamOfBits(const uint8_t* data, uint64_t bitCount);
// Appends every bit of from not yet read, reading them.
void CopyUnreadBits(BitStream& from, BitStream& to);
