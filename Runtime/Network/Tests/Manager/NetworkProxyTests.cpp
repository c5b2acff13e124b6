// A server that uses the proxy, on a scripted peer: the init and its grant, the relayed
// messages of proxied clients and who may send them.
#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/RPCBufferEntry.h"
#include "Runtime/Network/Tests/Manager/NetworkManagerTestSupport.h"

namespace
{
const SystemAddress kProxy = Loopback(10746, 7);
const SystemAddress kClient = Loopback(40001, 5);

// The address as the relay messages carry it: complemented IP bytes, big-endian port.
std::vector<uint8_t> ProxyAddress(SystemAddress address)
{
    const auto* ip = reinterpret_cast<const uint8_t*>(&address.binaryAddress);
    return {static_cast<uint8_t>(~ip[0]),
            static_cast<uint8_t>(~ip[1]),
            static_cast<uint8_t>(~ip[2]),
            static_cast<uint8_t>(~ip[3]),
            static_cast<uint8_t>(address.port >> 8),
            static_cast<uint8_t>(address.port)};
}

// The header is 7 bytes, the identifier and the 6 address bytes, and the client's own message
// follows unchanged. An empty message leaves the bare header, which the test of short packets
// uses.
std::vector<uint8_t> Relayed(SystemAddress client, std::vector<uint8_t> message)
{
    std::vector<uint8_t> packet = {kIdRelayedByProxy};
    const std::vector<uint8_t> address = ProxyAddress(client);
    packet.insert(packet.end(), address.begin(), address.end());
    packet.insert(packet.end(), message.begin(), message.end());
    return packet;
}

// The client hello as the proxy relays it: the proxy's version before the client's.
const std::vector<uint8_t> kRelayedHello = {kIdClientHello, 0, 0, 0, 1, 0, 0, 0, 1};

class ProxyServerTest : public FakePeerManagerTest
{
protected:
    ProxyServerTest()
    {
        // The proxy's use and address are set before the server starts, because InitializeServer
        // itself opens the connection to the proxy.
        manager->SetUseProxy(true);
        manager->SetProxyAddress(kProxy);
        manager->SetDebugLevel(2);
        EXPECT_EQ(0, manager->InitializeServer(4, 25000, false));
    }
};
} // namespace

TEST_F(ProxyServerTest, TheServerRegistersAndTheGrantSetsTheRelayPort)
{
    ASSERT_EQ(1u, peer->connects.size());
    EXPECT_EQ("127.0.0.7", peer->connects[0].host);
    EXPECT_EQ(10746, peer->connects[0].port);
    // The init request waits for the proxy to accept the connection; until then the server has
    // only asked to connect.
    Receive({kIdConnectionRequestAccepted}, kProxy);
    ASSERT_EQ(1u, peer->sent.size());
    EXPECT_EQ((std::vector<uint8_t>{kIdProxyServerInit, 0, 0, 0, 1}), peer->sent[0].data);
    EXPECT_EQ(kProxy, peer->sent[0].target);
    EXPECT_TRUE(log.Has("Sending init req. to proxy server at 127.0.0.7|10746"));

    services.messages.clear();
    Receive({kIdProxyServerInit, 0, 0, 0, 1, 0, 0}, kProxy);
    // A grant with port 0 is a failure, yet the scripts still get OnServerInitialized, with -1 in
    // place of the -2 that a successful grant passes.
    EXPECT_EQ(std::vector{Sent("OnServerInitialized", -1)}, services.messages);
    EXPECT_EQ(0, manager->GetRelayPort());
    EXPECT_TRUE(
        log.Has("Failed to initialize relay service from proxy server. No available ports reported."));

    // The port is big-endian: 0x3039 is 48 * 256 + 57 = 12345. This grant is taken although an
    // earlier one failed.
    Receive({kIdProxyServerInit, 0, 0, 0, 1, 0x30, 0x39}, kProxy);
    EXPECT_EQ(12345, manager->GetRelayPort());
    EXPECT_EQ(Sent("OnServerInitialized", -2), services.messages.back());
    EXPECT_TRUE(log.Has("Successfully initialized relay service from proxy server. Using port 12345."));
    // Player -2 stands for the server as seen through the relay: the proxy's IP with the granted
    // port, not the 10746 on which the proxy itself listens.
    EXPECT_EQ("127.0.0.7", manager->GetIPAddress(-2));
    EXPECT_EQ(12345, manager->GetPort(-2));
}

TEST_F(ProxyServerTest, AProxiedClientJoinsAndHearsBackThroughTheProxy)
{
    Receive(Relayed(kClient, kRelayedHello), kProxy);
    ASSERT_EQ(1u, manager->GetPlayerTable().size());
    const PlayerTableEntry& entry = manager->GetPlayerTable()[0];
    EXPECT_TRUE(entry.relayedByProxy);
    // The packet came from the proxy, but the table records the client's own address. The relayed
    // flag beside it tells later sends to go to the proxy instead of this address.
    EXPECT_EQ(kClient, entry.systemAddress);
    EXPECT_EQ(Sent("OnPlayerConnected", 1), services.messages.back());
    // The welcome goes to the proxy, wrapped for the client.
    ASSERT_FALSE(peer->sent.empty());
    const FakeSend& welcome = peer->sent[0];
    EXPECT_EQ(kProxy, welcome.target);
    std::vector<uint8_t> head = {kIdToClientViaProxy};
    const std::vector<uint8_t> address = ProxyAddress(kClient);
    head.insert(head.end(), address.begin(), address.end());
    head.push_back(kIdServerWelcome);
    ASSERT_GE(welcome.data.size(), head.size());
    // The compared head is 1 + 6 + 1 = 8 bytes: the wrapper's identifier, the address and the
    // welcome's identifier. The size assertion above keeps begin() + 8 within the data.
    EXPECT_EQ(head, std::vector<uint8_t>(welcome.data.begin(), welcome.data.begin() + 8));

    // A relayed disconnection removes the client it names, and the proxy's own address plays no
    // part in that.
    Receive(Relayed(kClient, {kIdDisconnectionNotification}), kProxy);
    EXPECT_TRUE(manager->GetPlayerTable().empty());
    EXPECT_EQ(Sent("OnPlayerDisconnected", 1), services.messages.back());
}

TEST_F(ProxyServerTest, RelayedMessagesAreReadAtTheirIdentifier)
{
    // The sender has the proxy's IP but another port, which is accepted. The message reports the
    // client's address from the header, not that of the sender.
    Receive(Relayed(kClient, {200}), Loopback(10800, 7));
    EXPECT_TRUE(log.Has("Unhandled relayed message 200 from 127.0.0.5|40001"));
    // The proxy's port follows the sender.
    EXPECT_EQ(Loopback(10800, 7), manager->GetProxyAddress());
    // A timestamp moves the real identifier 9 bytes further on, past the stamp and its 8-byte
    // time. Reading 201 in the log shows that this offset was applied inside the relayed part as
    // well.
    Receive(Relayed(kClient, {kIdTimestamp, 0, 0, 0, 0, 0, 0, 0, 9, 201}), Loopback(10800, 7));
    EXPECT_TRUE(log.Has("Unhandled relayed message 201 from 127.0.0.5|40001"));

    peer->rpcError = "no such call";
    Receive(Relayed(kClient, {kIdRpc, 1, 2}), Loopback(10800, 7));
    EXPECT_TRUE(log.Has("Error receiving proxy RPC: no such call"));
}

TEST_F(ProxyServerTest, ShortOrForeignRelaysChangeNothing)
{
    struct Case
    {
        std::vector<uint8_t> packet;
        SystemAddress sender;
        const char* text;
    };
    // This message ends right after its time, so there is no identifier left to read at offset 9.
    std::vector<uint8_t> stampedShort = Relayed(kClient, {kIdTimestamp, 0, 0, 0, 0, 0, 0, 0, 9});
    const std::vector<Case> cases = {
        {{kIdRelayedByProxy, 1, 2, 3}, kProxy, "Malformed message 135 from 127.0.0.7|10746"},
        {Relayed(kClient, {}), kProxy, "Malformed message 135 from 127.0.0.7|10746"},
        {stampedShort, kProxy, "Malformed message 135 from 127.0.0.7|10746"},
        {Relayed(kClient, {kIdClientHello, 0, 0}), kProxy, "Malformed message 135 from 127.0.0.7|10746"},
        {Relayed(kClient, kRelayedHello), Loopback(10746, 8), "Unhandled message 135 from 127.0.0.8|10746"},
        {{kIdProxyServerInit, 0, 0, 0, 1, 0x30}, kProxy, "Malformed message 136 from 127.0.0.7|10746"},
        {{kIdProxyServerInit, 0, 0, 0, 1, 0x30, 0x39},
         Loopback(10746, 8),
         "Malformed message 136 from 127.0.0.8|10746"},
    };
    services.messages.clear();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Several cases expect the same text, so without this a line left by an earlier case would
        // satisfy the check.
        log.Clear();
        Receive(c.packet, c.sender);
        EXPECT_TRUE(log.Has(c.text));
        EXPECT_TRUE(manager->GetPlayerTable().empty());
        // Only the proxy may move the stored address; a relay from another IP leaves it alone.
        EXPECT_EQ(kProxy, manager->GetProxyAddress());
        EXPECT_EQ(0, manager->GetRelayPort());
    }
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(FakePeerManagerTest, OnlyAServerThatUsesTheProxyTakesRelays)
{
    // The address is set but the use of the proxy is not switched on. The same packet that adds a
    // player in the proxied test is therefore just an unhandled message here.
    manager->SetProxyAddress(kProxy);
    ASSERT_EQ(0, manager->InitializeServer(4, 25000, false));
    Receive(Relayed(kClient, kRelayedHello), kProxy);
    EXPECT_TRUE(log.Has("Unhandled message 135 from 127.0.0.7|10746"));
    EXPECT_TRUE(manager->GetPlayerTable().empty());
}

TEST_F(ProxyServerTest, CallsAndStatesToAProxiedPlayerGoWrappedToTheProxy)
{
    Receive(Relayed(kClient, kRelayedHello), kProxy);
    ASSERT_EQ(1u, manager->GetPlayerTable().size());
    // The join has already sent the welcome, which would shift the indexes checked below.
    peer->sent.clear();
    BitStream state;
    state.WriteUInt8(kIdStateUpdate);
    state.WriteUInt32(5);
    ASSERT_TRUE(
        manager->SendState(state, NetReliability::kUnreliableSequenced, manager->GetPlayerTable()[0]));
    manager->RegisterRPC("Hit");
    manager->SendRPCToPlayer("Hit", manager->GetPlayerTable()[0], state, 0);
    ASSERT_EQ(2u, peer->sent.size());

    // A state is wrapped into one buffer: 7 header bytes and then the 5 bytes of the message, 12
    // in all.
    std::vector<uint8_t> wrappedState = {kIdToClientViaProxy};
    const std::vector<uint8_t> address = ProxyAddress(kClient);
    wrappedState.insert(wrappedState.end(), address.begin(), address.end());
    wrappedState.insert(wrappedState.end(), {kIdStateUpdate, 0, 0, 0, 5});
    EXPECT_EQ(kProxy, peer->sent[0].target);
    EXPECT_EQ(wrappedState, peer->sent[0].data);

    // A call is different from a state: the 7 header bytes are handed to the peer as a prefix,
    // apart from the call's name and arguments.
    std::vector<uint8_t> prefix = {kIdToClientViaProxy};
    prefix.insert(prefix.end(), address.begin(), address.end());
    EXPECT_EQ(kProxy, peer->sent[1].target);
    EXPECT_EQ("Hit", peer->sent[1].rpcName);
    EXPECT_EQ(prefix, peer->sent[1].prefix);
}
