// Reads arbitrary bytes as a serialized Polygon2D: every path and point count must be
// checked against the bytes left before anything is allocated or read.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/Polygon2DTransfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    Polygon2D polygon;
    transfer.Transfer(polygon, "Base");
    transfer.GetCachedReader().End();
    return 0;
}
