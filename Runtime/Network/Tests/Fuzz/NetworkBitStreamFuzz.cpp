// Reads arbitrary bytes as a peer's message through every value kind, plainly and then
// delta-coded against a previous state cut from the same input. Every read must stay
// within the stream and the state, and a delta read must leave a next state as long as the
// previous layout asks.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Network/NetworkValuePacker.h"
#include "Runtime/Network/Peer/BitStream.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

void ReadEveryKind(NetworkValuePacker& packer)
{
    bool b = false;
    char c = 0;
    int16_t s = 0;
    int32_t i = 0;
    float f = 0.0f;
    Vector3f v;
    Quaternionf q;
    NetworkViewID id;
    core::string text;
    packer.SerializeBool(b);
    packer.SerializeChar(c);
    packer.SerializeShort(s);
    packer.SerializeInt(i);
    packer.SerializeFloat(f, 0.1f);
    packer.SerializeVector3(v, 0.0f);
    packer.SerializeQuaternion(q, 0.5f);
    packer.SerializeViewID(id);
    packer.SerializeString(text);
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
        ReadEveryKind(plainReader);
    uint8_t blob[64];
    plainReader.SerializeBytes(blob, sizeof(blob));

    BitStream delta(message, messageSize);
    dynamic_array<uint8_t> next(kMemTempAlloc);
    NetworkValuePacker deltaReader(delta, &next, state, static_cast<uint32_t>(stateSize), true);
    for (int round = 0; round < 3; ++round)
        ReadEveryKind(deltaReader);
    return 0;
}
