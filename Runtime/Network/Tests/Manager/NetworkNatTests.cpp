// NAT punch-through and the proxied client on a scripted peer: the connect by GUID, the
// outcomes the punch-through reports, the client's hello to the proxy.
#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/RPCBufferEntry.h"
#include "Runtime/Network/Tests/Manager/NetworkManagerTestSupport.h"

namespace
{
const SystemAddress kFacilitator = Loopback(50005, 6);

class NatClientTest : public FakePeerManagerTest
{
protected:
    NatClientTest()
    {
        manager->SetDebugLevel(1);
        manager->SetFacilitatorAddress(kFacilitator);
    }
};

// Builds an ID followed by the GUID, highest byte first: shift 56 gives the top byte and shift 0
// the lowest.
std::vector<uint8_t> WithGuid(uint8_t id, uint64_t guid)
{
    std::vector<uint8_t> packet = {id};
    for (int shift = 56; shift >= 0; shift -= 8)
        packet.push_back(static_cast<uint8_t>(guid >> shift));
    return packet;
}
} // namespace

// Connecting by GUID takes two connections. The first goes to the facilitator, which is asked for
// a punch once it accepts; the second goes to the address the punch opened.
TEST_F(NatClientTest, ConnectingByGuidAsksTheFacilitatorForThePunch)
{
    EXPECT_EQ(0, manager->ConnectToGuid("987654321", 0, "pw"));
    EXPECT_TRUE(manager->GetUseNat());
    ASSERT_EQ(1u, peer->connects.size());
    EXPECT_EQ("127.0.0.6", peer->connects[0].host);
    EXPECT_EQ(50005, peer->connects[0].port);
    // The password belongs to the game server, so it must not be sent to the facilitator. It is
    // held back until the second connect.
    EXPECT_EQ("", peer->connects[0].password);
    EXPECT_TRUE(log.Has("Sent connect request to facilitator at 127.0.0.6|50005\n"));

    Receive({kIdConnectionRequestAccepted}, kFacilitator);
    EXPECT_TRUE(log.Has("Connected to facilitator at 127.0.0.6|50005\n"));
    EXPECT_TRUE(log.Has("Doing NAT punch through to 987654321 using 127.0.0.6|50005\n"));
    ASSERT_EQ(1u, peer->sent.size());
    EXPECT_EQ(WithGuid(kIdNatPunchthroughRequest, 987654321), peer->sent[0].data);

    // The punch worked and this side initiated: it connects with the password.
    Receive({kIdNatPunchthroughSucceeded, 1}, Loopback(26000, 4));
    EXPECT_TRUE(log.Has("Successfully performed NAT punchthrough to 127.0.0.4|26000\n"));
    ASSERT_EQ(2u, peer->connects.size());
    EXPECT_EQ("127.0.0.4", peer->connects[1].host);
    EXPECT_EQ("pw", peer->connects[1].password);
    EXPECT_EQ(Loopback(26000, 4), manager->GetServerAddress());
}

// The GUID must be a whole decimal number that fits 64 bits. The first text is 2^64, one too many,
// and 2^64 - 1 below is the largest that works. Bad text does not fail the call: it answers 0 and
// leaves the target at zero.
TEST_F(NatClientTest, GuidTextOutOfRangeOrNotANumberIsZero)
{
    for (const char* text : {"18446744073709551616", "abc", "12x", "-1", ""})
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(0, manager->ConnectToGuid(text, 0, ""));
        EXPECT_EQ(0u, manager->GetNatTargetGUID());
    }
    EXPECT_EQ(0, manager->ConnectToGuid("18446744073709551615", 0, ""));
    EXPECT_EQ(18446744073709551615u, manager->GetNatTargetGUID());
}

// Failures 69, 71 and 73 reach scripts with the packet ID as code, but a failed punch does so only
// on the side that started it. On the other side it is just logged.
TEST_F(NatClientTest, EachOutcomeHasItsMessageAndText)
{
    struct Case
    {
        std::vector<uint8_t> packet;
        std::optional<int32_t> failure;
        std::string text;
    };
    // For a failed punch the flag is the top bit of the byte after the ID, so 0x80 means that this
    // side started it. A packet that ends before its flag counts as the accepting side. A missing
    // or short GUID, however, makes packets 69 and 71 malformed.
    const std::vector<Case> cases = {
        {WithGuid(kIdNatTargetNotConnected, 42), 69,
         "NAT target 42 not connected to NAT facilitator 127.0.0.6|50005\n"},
        {WithGuid(kIdNatTargetUnresponsive, 43), 71, "Connection to target 43 lost\n"},
        {{kIdNatPunchthroughFailed, 0x80}, 73, "Initiating NAT punchthrough attempt to target 0 failed\n"},
        {{kIdNatPunchthroughFailed, 0x00},
         std::nullopt,
         "Receiving NAT punchthrough attempt from target 0 failed\n"},
        {{kIdNatPunchthroughFailed},
         std::nullopt,
         "Receiving NAT punchthrough attempt from target 0 failed\n"},
        {{kIdNatPunchthroughSucceeded, 0},
         std::nullopt,
         "Successfully accepted NAT punchthrough connection from 127.0.0.1|25001\n"},
        {{kIdNatPunchthroughSucceeded},
         std::nullopt,
         "Successfully accepted NAT punchthrough connection from 127.0.0.1|25001\n"},
        {{kIdNatTargetNotConnected, 1, 2}, std::nullopt, "Malformed message 69 from 127.0.0.1|25001"},
        {{kIdNatTargetUnresponsive}, std::nullopt, "Malformed message 71 from 127.0.0.1|25001"},
    };
    ASSERT_EQ(0, manager->ConnectToGuid("5", 0, ""));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        log.Clear();
        services.messages.clear();
        // None of these outcomes may start a connection. The count is taken for each case, as the
        // connect to the facilitator is already in the list.
        const size_t connects = peer->connects.size();
        Receive(c.packet);
        EXPECT_TRUE(log.Has(c.text));
        if (c.failure.has_value())
            EXPECT_EQ(std::vector{Sent("OnFailedToConnect", *c.failure)}, services.messages);
        else
            EXPECT_TRUE(services.messages.empty());
        EXPECT_EQ(connects, peer->connects.size());
    }
}

TEST_F(NatClientTest, OnlyTheFacilitatorNamesWhomToPunchTo)
{
    ASSERT_EQ(0, manager->ConnectToGuid("5", 0, ""));
    // 72, GUID 5, 127.0.0.9 in network order, port 0x1234, the initiator bit.
    BitStream target;
    target.WriteUInt8(kIdNatPunchTarget);
    target.WriteUInt64(5);
    target.WriteUInt32(Loopback(0x1234, 9).binaryAddress);
    target.WriteUInt16(0x1234);
    target.Write1();
    // One ID byte, eight of GUID, four of address and two of port, then a single bit that takes up
    // a sixteenth byte.
    const std::vector<uint8_t> whole(target.GetData(), target.GetData() + target.GetNumberOfBytesUsed());
    // The same packet from any other address must not make this side punch: it is treated as an
    // unknown message.
    Receive(whole, Loopback(25001));
    EXPECT_TRUE(log.Has("Unhandled message 72 from 127.0.0.1|25001"));
    // Dropping the last byte removes just the initiator bit, and that is enough to make the packet
    // malformed.
    Receive(std::vector<uint8_t>(whole.begin(), whole.end() - 1), kFacilitator);
    EXPECT_TRUE(log.Has("Malformed message 72 from 127.0.0.6|50005"));
    EXPECT_TRUE(peer->punches.empty());
    Receive(whole, kFacilitator);
    ASSERT_EQ(1u, peer->punches.size());
    EXPECT_EQ(Loopback(0x1234, 9), peer->punches[0].target);
    EXPECT_EQ(5u, peer->punches[0].guid);
    EXPECT_TRUE(peer->punches[0].initiator);
}

TEST_F(NatClientTest, ChangingTheFacilitatorMovesAConnectionToTheNewOne)
{
    const SystemAddress next = Loopback(50006, 8);
    // Starting with NAT already connects to the facilitator, which is the one connect counted
    // below.
    ASSERT_EQ(0, manager->InitializeServer(4, 25000, true));
    // Not connected to the old one: only the address changes.
    manager->ChangeFacilitator(next);
    EXPECT_EQ(kFacilitator, manager->GetOldFacilitatorAddress());
    EXPECT_EQ(1u, peer->connects.size());
    EXPECT_TRUE(peer->closed.empty());

    // The peer now reports a connection to the current facilitator, so the change has to close it
    // and connect to the other one. That connect is made to fail to bring out the error text; the
    // old address is recorded all the same.
    peer->connected = {next};
    peer->connectSucceeds = false;
    manager->ChangeFacilitator(kFacilitator);
    EXPECT_EQ((std::vector<std::pair<SystemAddress, bool>>{{next, true}}), peer->closed);
    EXPECT_EQ(next, manager->GetOldFacilitatorAddress());
    ASSERT_EQ(2u, peer->connects.size());
    EXPECT_EQ("127.0.0.6", peer->connects[1].host);
    EXPECT_EQ(50005, peer->connects[1].port);
    EXPECT_TRUE(log.Has("Internal problem connecting to new facilitator address"));
}

TEST_F(NatClientTest, AServerReconnectsWhenTheFacilitatorIsLost)
{
    ASSERT_EQ(0, manager->InitializeServer(4, 25000, true));
    ASSERT_EQ(1u, peer->connects.size());
    Receive({kIdConnectionRequestAccepted}, kFacilitator);
    EXPECT_TRUE(log.Has("Connected to facilitator at 127.0.0.6|50005\n"));
    // A server has no target to punch to, so unlike a client it sends no request once the
    // facilitator accepts.
    EXPECT_TRUE(peer->sent.empty());
    Receive({kIdConnectionLost}, kFacilitator);
    EXPECT_TRUE(log.Has("Connection lost to NAT facilitator, reconnecting.\n"));
    EXPECT_EQ(2u, peer->connects.size());
    // Losing the facilitator is not losing the game: scripts hear nothing beyond the server's
    // start.
    EXPECT_EQ((std::vector{Sent("OnServerInitialized", 0)}), services.messages);
}

// The client connects to the proxy with the proxy's password, then names the real server and its
// password in a first message.
TEST_F(FakePeerManagerTest, AProxiedClientSaysHelloToTheProxyForItsServer)
{
    const SystemAddress proxy = Loopback(10746, 7);
    manager->SetUseProxy(true);
    manager->SetProxyAddress(proxy);
    manager->SetProxyPassword("proxypw");
    ASSERT_EQ(0, manager->ConnectToSingleIP("127.0.0.3", 0x1234, 0, "ab"));
    ASSERT_EQ(1u, peer->connects.size());
    EXPECT_EQ("127.0.0.7", peer->connects[0].host);
    EXPECT_EQ("proxypw", peer->connects[0].password);
    Receive({kIdConnectionRequestAccepted}, proxy);
    ASSERT_EQ(1u, peer->sent.size());
    // 132, version 1, ~127 ~0 ~0 ~3, port; a set bit, length 2 and "ab"; the NAT bit clear; 1.
    // The fields after the first bit sit one bit later, so the bytes are shifted by one.
    BitStream expected;
    expected.WriteUInt8(132);
    expected.WriteUInt32(1);
    // The address goes out inverted byte by byte: 127, 0, 0, 3 becomes 0x80, 0xFF, 0xFF, 0xFC, as
    // the head below shows.
    for (uint8_t byte : {127, 0, 0, 3})
        expected.WriteUInt8(static_cast<uint8_t>(~byte));
    expected.WriteUInt16(0x1234);
    expected.Write1();
    expected.WriteUInt32(2);
    expected.WriteBytes("ab", 2);
    expected.Write0();
    expected.WriteUInt32(1);
    // The first 1 + 4 + 4 + 2 = 11 bytes lie before the first single bit, so they can be written
    // out by hand. They fix the byte order without relying on BitStream, which builds the expected
    // bytes for the shifted rest.
    const std::vector<uint8_t> head = {0x84, 0, 0, 0, 1, 0x80, 0xFF, 0xFF, 0xFC, 0x12, 0x34};
    EXPECT_EQ(head, std::vector<uint8_t>(peer->sent[0].data.begin(), peer->sent[0].data.begin() + 11));
    EXPECT_EQ(std::vector<uint8_t>(expected.GetData(), expected.GetData() + expected.GetNumberOfBytesUsed()),
              peer->sent[0].data);
    EXPECT_EQ(proxy, peer->sent[0].target);

    // A wrong proxy password has its own text.
    Receive({kIdInvalidPassword}, proxy);
    EXPECT_TRUE(
        log.Has("The proxy server is using a password and has refused our connection because we did not "
                "set it correctly."));
    // Scripts get the same 23 as for a wrong server password; just the log text tells them apart.
    EXPECT_EQ(Sent("OnFailedToConnect", 23), services.messages.back());
}
