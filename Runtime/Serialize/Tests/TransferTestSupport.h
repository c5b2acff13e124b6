#pragma once

// Runs a value through the binary visitors over a byte array, as the object round trip does
// for objects.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"

template <class T> std::vector<uint8_t> WriteToBytes(T& value, TransferInstructionFlags flags = 0)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(sink);
    transfer.Transfer(value, "Base");
    transfer.GetCachedWriter().CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Returns the bytes consumed.
template <class T>
size_t ReadFromBytes(T& value, const std::vector<uint8_t>& stored, TransferInstructionFlags flags = 0)
{
    dynamic_array<uint8_t> bytes;
    bytes.assign(stored.begin(), stored.end());
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(flags);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    transfer.Transfer(value, "Base");
    return transfer.GetCachedReader().End();
}
