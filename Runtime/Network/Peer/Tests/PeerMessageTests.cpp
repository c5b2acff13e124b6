/*
 * Tests the messages peers exchange: the handshake's hello and answer, remote call packets, sealed
 * packets and the text form of addresses. Each format is written, read back and then damaged. The
 * readers are expected to refuse every shorter prefix of a valid message, so a truncated one is
 * never taken for a complete one.
 */
#include <gtest/gtest.h>

#include "Runtime/Network/Peer/Internal/PeerCrypto.h"
#include "Runtime/Network/Peer/Internal/PeerHandshake.h"
#include "Runtime/Network/Peer/Internal/RpcPacket.h"
#include "Runtime/Network/Peer/NetPeer.h"

namespace
{
PeerHello SecureHello()
{
    PeerHello hello;
    hello.guid = 0x0102030405060708u;
    hello.time = 99;
    hello.secure = true;
    hello.seenAddress = SystemAddress{0x0100007Fu, 25000};
    hello.password = "pw";
    hello.publicKey.fill(7);
    return hello;
}

TEST(PeerHandshake, HelloAndAnswerReadBackAndEveryCutIsRefused)
{
    const std::vector<uint8_t> hello = WritePeerHello(SecureHello());
    PeerHello read;
    ASSERT_TRUE(ReadPeerHello(hello.data(), hello.size(), read));
    EXPECT_EQ(0x0102030405060708u, read.guid);
    EXPECT_EQ(99u, read.time);
    EXPECT_TRUE(read.secure);
    EXPECT_EQ(25000, read.seenAddress.port);
    EXPECT_EQ("pw", read.password);
    EXPECT_EQ(7, read.publicKey[31]);
    // Tries every length from 0 to one byte short, so each field's own length check is reached.
    for (size_t cut = 0; cut < hello.size(); ++cut)
        EXPECT_FALSE(ReadPeerHello(hello.data(), cut, read)) << cut;
    std::vector<uint8_t> longer = hello;
    longer.push_back(0);
    EXPECT_FALSE(ReadPeerHello(longer.data(), longer.size(), read)) << "trailing bytes";

    PeerAnswer answer;
    answer.guid = 5;
    answer.seenAddress = SystemAddress{0x0100007Fu, 26000};
    const std::vector<uint8_t> accepted = WritePeerAnswer(answer);
    PeerAnswer back;
    ASSERT_TRUE(ReadPeerAnswer(accepted.data(), accepted.size(), back));
    EXPECT_EQ(0, back.refusal);
    EXPECT_EQ(26000, back.seenAddress.port);
    for (size_t cut = 0; cut < accepted.size(); ++cut)
        EXPECT_FALSE(ReadPeerAnswer(accepted.data(), cut, back)) << cut;

    // A refusal travels in the same message type as an acceptance, told apart by a nonzero refusal
    // field.
    answer.refusal = kIdInvalidPassword;
    const std::vector<uint8_t> refused = WritePeerAnswer(answer);
    ASSERT_TRUE(ReadPeerAnswer(refused.data(), refused.size(), back));
    EXPECT_EQ(kIdInvalidPassword, back.refusal);
    EXPECT_FALSE(ReadPeerHello(refused.data(), refused.size(), read)) << "an answer is no hello";
}

TEST(RpcPacket, ReadsBackAndRefusesCutsAndPayloadsOfTheWrongLength)
{
    const uint8_t payload[] = {0xAB, 0xC0};
    // 10 bits need (10 + 7) / 8 = 2 payload bytes.
    const std::vector<uint8_t> packet = WriteRpcPacket("Echo", payload, 10, true, 0x1122334455667788u);
    RpcPacketView view;
    ASSERT_TRUE(ReadRpcPacket(packet.data(), packet.size(), view));
    EXPECT_EQ("Echo", view.name);
    EXPECT_TRUE(view.hasTimestamp);
    EXPECT_EQ(0x1122334455667788u, view.timestamp);
    EXPECT_EQ(10u, view.bitCount);
    EXPECT_EQ(0xC0, view.payload[1]);
    for (size_t cut = 0; cut < packet.size(); ++cut)
        EXPECT_FALSE(ReadRpcPacket(packet.data(), cut, view)) << cut;

    const std::vector<uint8_t> plain = WriteRpcPacket("A", nullptr, 0, false, 0);
    ASSERT_TRUE(ReadRpcPacket(plain.data(), plain.size(), view));
    EXPECT_FALSE(view.hasTimestamp);
    std::vector<uint8_t> huge = plain;
    // The last four bytes are the bit count, since there is no payload. Setting its top byte
    // claims 0xFF000000 bits, about 510 MiB, while no payload byte follows.
    huge[huge.size() - 4] = 0xFF;
    EXPECT_FALSE(ReadRpcPacket(huge.data(), huge.size(), view)) << "a bit count past the packet";
}

// The flag given to Agree must differ between the two ends, true on the connecting side and false
// on the accepting one, as it decides which key serves which direction.
TEST(PeerCrypto, BothSidesAgreeAndATamperedPacketDoesNotOpen)
{
    auto client = PeerCrypto::Create();
    auto server = PeerCrypto::Create();
    ASSERT_NE(nullptr, client);
    ASSERT_NE(nullptr, server);
    ASSERT_TRUE(client->Agree(server->GetPublicKey(), true));
    ASSERT_TRUE(server->Agree(client->GetPublicKey(), false));

    const std::vector<uint8_t> message = {1, 2, 3, 4, 5};
    std::vector<uint8_t> sealed = client->Seal(message.data(), message.size());
    // Sealing adds 24 bytes to a message.
    ASSERT_EQ(message.size() + 24, sealed.size());
    std::vector<uint8_t> opened;
    ASSERT_TRUE(server->Open(sealed.data(), sealed.size(), opened));
    EXPECT_EQ(message, opened);
    EXPECT_FALSE(client->Open(sealed.data(), sealed.size(), opened)) << "each direction has its own key";

    // One flipped bit near the start, a little further in or in the last byte is enough for Open
    // to refuse the packet.
    for (const size_t at : {size_t{0}, size_t{9}, sealed.size() - 1})
    {
        std::vector<uint8_t> tampered = sealed;
        tampered[at] ^= 1;
        EXPECT_FALSE(server->Open(tampered.data(), tampered.size(), opened)) << at;
    }
    // One byte less than the 24 that sealing adds, so it cannot be a sealed packet.
    EXPECT_FALSE(server->Open(sealed.data(), 23, opened));

    const std::vector<uint8_t> second = client->Seal(message.data(), message.size());
    EXPECT_NE(sealed, second) << "every packet has its own nonce";

    // The stranger agrees with the client's public key but has its own private one, so it arrives
    // at other keys than the server. It tries a packet nobody has opened yet, so the refusal comes
    // from the key.
    auto stranger = PeerCrypto::Create();
    ASSERT_TRUE(stranger->Agree(client->GetPublicKey(), false));
    EXPECT_FALSE(stranger->Open(second.data(), second.size(), opened));
}

TEST(SystemAddressText, DottedWithPortAndUnset)
{
    EXPECT_EQ("127.0.0.1|25000", SystemAddressToString(SystemAddress{0x0100007Fu, 25000}));
    EXPECT_EQ("127.0.0.1", SystemAddressToString(SystemAddress{0x0100007Fu, 25000}, false));
    // A default address is unset and gives a fixed word instead of 255.255.255.255.
    EXPECT_EQ("UNASSIGNED_SYSTEM_ADDRESS", SystemAddressToString(SystemAddress{}));
}
} // namespace
