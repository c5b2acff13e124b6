/*
 * Converts the two handshake records to bytes and back through a BitStream. The writer and reader
 * of a message list the same fields in the same order, so a change to one needs the same change to
 * the other. Each message starts with its own magic number, and the public key follows only when
 * the secure byte is 1.
 */
#include "Runtime/Network/Peer/Internal/PeerHandshake.h"

#include "Runtime/Network/Peer/BitStream.h"

namespace
{
constexpr uint32_t kHelloMagic = 0x56584831u;  // "VXH1"
constexpr uint32_t kAnswerMagic = 0x56584131u; // "VXA1"

void WriteAddress(BitStream& stream, SystemAddress address)
{
    stream.WriteUInt32(address.binaryAddress);
    stream.WriteUInt16(address.port);
}

bool ReadAddress(BitStream& stream, SystemAddress& address)
{
    return stream.ReadUInt32(address.binaryAddress) && stream.ReadUInt16(address.port);
}

std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}
} // namespace

// The fixed fields take 4 + 8 + 8 + 1 + 6 + 1 = 28 bytes; the password's bytes come on top, and a
// key adds 32.
std::vector<uint8_t> WritePeerHello(const PeerHello& hello)
{
    BitStream stream;
    stream.WriteUInt32(kHelloMagic);
    stream.WriteUInt64(hello.guid);
    stream.WriteUInt64(hello.time);
    stream.WriteUInt8(hello.secure ? 1 : 0);
    WriteAddress(stream, hello.seenAddress);
    // Cutting at 255 keeps the length within the single byte that carries it.
    const size_t length =
        hello.password.size() < kMaxPeerPasswordLength ? hello.password.size() : kMaxPeerPasswordLength;
    stream.WriteUInt8(static_cast<uint8_t>(length));
    stream.WriteBytes(hello.password.data(), length);
    if (hello.secure)
        stream.WriteBytes(hello.publicKey.data(), hello.publicKey.size());
    return Bytes(stream);
}

std::vector<uint8_t> WritePeerAnswer(const PeerAnswer& answer)
{
    BitStream stream;
    stream.WriteUInt32(kAnswerMagic);
    stream.WriteUInt8(answer.refusal);
    // A refusal ends here, at 5 bytes.
    if (answer.refusal == 0)
    {
        stream.WriteUInt64(answer.guid);
        stream.WriteUInt64(answer.time);
        stream.WriteUInt8(answer.secure ? 1 : 0);
        WriteAddress(stream, answer.seenAddress);
        if (answer.secure)
            stream.WriteBytes(answer.publicKey.data(), answer.publicKey.size());
    }
    return Bytes(stream);
}

bool ReadPeerHello(const uint8_t* data, size_t length, PeerHello& hello)
{
    BitStream stream(data, length);
    uint32_t magic = 0;
    uint8_t secure = 0, passwordLength = 0;
    if (!stream.ReadUInt32(magic) || magic != kHelloMagic || !stream.ReadUInt64(hello.guid) ||
        !stream.ReadUInt64(hello.time) || !stream.ReadUInt8(secure) || secure > 1 ||
        !ReadAddress(stream, hello.seenAddress) || !stream.ReadUInt8(passwordLength))
        return false;
    // The length came from one byte, so this grows the string to 255 at most, before the data is
    // known to hold that much.
    hello.password.resize(passwordLength);
    if (!stream.ReadBytes(hello.password.data(), passwordLength))
        return false;
    hello.secure = secure != 0;
    if (hello.secure && !stream.ReadBytes(hello.publicKey.data(), hello.publicKey.size()))
        return false;
    // The fields are whole bytes, so fewer than 8 unread bits means none are left: a message with
    // even one extra byte is rejected.
    return stream.GetNumberOfUnreadBits() < 8;
}

bool ReadPeerAnswer(const uint8_t* data, size_t length, PeerAnswer& answer)
{
    BitStream stream(data, length);
    uint32_t magic = 0;
    if (!stream.ReadUInt32(magic) || magic != kAnswerMagic || !stream.ReadUInt8(answer.refusal))
        return false;
    // A refusal carries no further fields, so the rest of answer keeps the values it had.
    if (answer.refusal != 0)
        return stream.GetNumberOfUnreadBits() < 8;
    uint8_t secure = 0;
    if (!stream.ReadUInt64(answer.guid) || !stream.ReadUInt64(answer.time) || !stream.ReadUInt8(secure) ||
        secure > 1 || !ReadAddress(stream, answer.seenAddress))
        return false;
    answer.secure = secure != 0;
    if (answer.secure && !stream.ReadBytes(answer.publicKey.data(), answer.publicKey.size()))
        return false;
    return stream.GetNumberOfUnreadBits() < 8;
}
