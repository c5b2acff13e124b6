// Reads arbitrary bytes as a peer's message through every value kind, plainly and then
// delta-coded against a previous state cut from the same input. Every read must stay
// within the stream and the state, whatever lengths and view ID prefixes they hold.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Tests/EveryValueKind.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

void ReadEveryKind(NetworkValuePacker& packer, float maxDelta)
{
    EveryValueKind values;
    values.Serialize(packer, maxDelta);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (SetLogPrintHook(&Quiet), true);
    (void)quiet;
    if (size == 0)
        return 0;
    // The first byte says how much of the rest is the previous state.
    const size_t stateSize = std::min<size_t>(data[0], size - 1);
    const uint8_t* state = data + 1;
    const uint8_t* message = state + stateSize;
    const size_t messageSize = size - 1 - stateSize;

    BitStream plain(message, messageSize);
    NetworkValuePacker plainReader(plain, true);
    for (int round = 0; round < 3; ++round)
        ReadEveryKind(plainReader, 0.0f);
    uint8_t blob[64];
    plainReader.SerializeBytes(blob, sizeof(blob));

    BitStream delta(message, messageSize);
    dynamic_array<uint8_t> next(kMemTempAlloc);
    NetworkValuePacker deltaReader(delta, &next, state, static_cast<uint32_t>(stateSize), true);
    for (int round = 0; round < 3; ++round)
        ReadEveryKind(deltaReader, 0.5f);
    return 0;
}
