// A server and a client, each a manager on its own peer, meeting through the stand-in proxy
// on its own thread, over 127.0.0.1 on ports the system picks.
#include <chrono>
#include <thread>

#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/RPCBufferEntry.h"
#include "Runtime/Network/Tests/Manager/NetworkManagerTestSupport.h"
#include "Tools/NetServices/ProxyService.h"
#include "Tools/NetServices/ServiceThread.h"
#include "Tools/NetServices/Tests/ProxiedSession.h"

namespace
{
// One manager that is told to use the proxy before it initializes or connects.
struct ProxiedSide : LoopbackSide
{
    explicit ProxiedSide(uint16_t proxyPort) : LoopbackSide(ShortTimeouts(), 2)
    {
        manager->SetUseProxy(true);
        manager->SetProxyAddress(Loopback(proxyPort));
    }
};

// The proxy is made by StartProxy rather than the constructor, so that each test can choose its
// password.
class ProxyServiceTest : public testing::Test
{
protected:
    void StartProxy(const std::string& password = "")
    {
        proxy = std::make_unique<ProxyService>(password);
        ASSERT_TRUE(proxy->Start(0));
        thread.Start([this] { proxy->Serve(); });
    }
    // The pass uses proxy and may write to log, so the thread has to end before either is
    // destroyed.
    ~ProxyServiceTest() override { thread.Stop(); }

    bool PumpUntil(std::initializer_list<ProxiedSide*> sides, const std::function<bool()>& done)
    {
        return PumpSidesUntil(sides, done);
    }

    std::unique_ptr<ProxyService> proxy;
    ServiceThread thread;
    LogCapture log;
};
} // namespace

// Needs nothing but a port, so the same session runs against a proxy in this process or in a
// child. ASSERT failures return from here without stopping the caller.
void RunProxiedSession(uint16_t proxyPort, LogCapture& log)
{
    ProxiedSide server(proxyPort), client(proxyPort);
    std::vector<std::string> ran;
    // Both sides record into one list, with S and C telling them apart, so the order of calls
    // across the two can be checked.
    server.manager->SetRPCHooks(RecordingRPCHooks(ran, "S"));
    client.manager->SetRPCHooks(RecordingRPCHooks(ran, "C"));
    server.manager->RegisterRPC("Hit");
    client.manager->RegisterRPC("Hit");
    ASSERT_EQ(0, server.manager->InitializeServer(4, 0, false));
    // One deadline for the whole session: each pump gets what the earlier ones left of the ten
    // seconds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto pump = [&](const std::function<bool()>& done)
    {
        while (!done() && std::chrono::steady_clock::now() < end)
        {
            server.manager->NetworkUpdate();
            client.manager->NetworkUpdate();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more after the loop, so a condition met by the last update still counts.
        return done();
    };
    // A proxied server reports -2 where a direct one reports 0, and the client must wait for it,
    // as the proxy refuses a hello for a server it has not registered.
    ASSERT_TRUE(pump([&] { return server.Got(Sent("OnServerInitialized", -2)); }));
    // The grant carries the proxy's own port, and -2 as the player selects that relay address
    // below.
    EXPECT_EQ(proxyPort, server.manager->GetRelayPort());
    EXPECT_EQ("127.0.0.1", server.manager->GetIPAddress(-2));
    EXPECT_EQ(proxyPort, server.manager->GetPort(-2));
    EXPECT_TRUE(log.Has("Successfully initialized relay service from proxy server. Using port " +
                        std::to_string(proxyPort) + "."));

    // The client names the server's own endpoint, not the proxy's. It has to equal the one the
    // server registered from, which is the key the proxy looks up.
    ASSERT_EQ(0, client.manager->ConnectToSingleIP("127.0.0.1", server.manager->GetListenPort(), 0, ""));
    ASSERT_TRUE(pump([&] { return client.Got(Sent("OnConnectedToServer")); }));
    // Fatal because the next lines index the first entry.
    ASSERT_EQ(1u, server.manager->GetPlayerTable().size());
    EXPECT_TRUE(server.manager->GetPlayerTable()[0].relayedByProxy);
    // The server knows the client by the endpoint in the 135 wrapper, while the client, checked
    // below, takes the proxy itself for its server.
    EXPECT_EQ(client.manager->GetListenPort(), server.manager->GetPlayerTable()[0].systemAddress.port);
    EXPECT_TRUE(server.Got(Sent("OnPlayerConnected", 1)));
    EXPECT_EQ(1, client.manager->GetPlayerID());
    EXPECT_EQ(Loopback(proxyPort), client.manager->GetServerAddress());

    // Calls both ways through the proxy: 133 to it, 135 to the server, 134 back to the client.
    BitStream argument;
    argument.WriteUInt32(7);
    client.manager->CallRPC("Hit", NetworkViewID::Allocated(60), 0, kRPCServer, argument);
    // Waiting for the first call before making the second fixes the order compared at the end.
    ASSERT_TRUE(pump([&] { return ran.size() == 1; }));
    BitStream answer;
    answer.WriteUInt32(8);
    server.manager->CallRPC("Hit", NetworkViewID::Allocated(61), 0, kRPCOthers, answer);
    ASSERT_TRUE(pump([&] { return ran.size() == 2; }));
    EXPECT_EQ((std::vector<std::string>{"S Hit 7", "C Hit 8"}), ran);

    // The client leaves: the proxy tells the server.
    client.manager->Disconnect(200, true);
    // The proxy sees the client's connection end and relays a disconnection notice under the
    // client's address, which removes the player.
    EXPECT_TRUE(pump([&] { return server.manager->GetPlayerTable().empty(); }));
    EXPECT_TRUE(server.Got(Sent("OnPlayerDisconnected", 1)));
}

TEST_F(ProxyServiceTest, AClientJoinsAServerThroughTheProxy)
{
    StartProxy();
    RunProxiedSession(proxy->GetPort(), log);
}

TEST_F(ProxyServiceTest, AWrongProxyPasswordIsRefused)
{
    StartProxy("door");
    ProxiedSide client(proxy->GetPort());
    client.manager->SetProxyPassword("window");
    // No server is needed on this port: the proxy turns the connection down before a hello could
    // name one.
    ASSERT_EQ(0, client.manager->ConnectToSingleIP("127.0.0.1", 25000, 0, ""));
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.Got(Sent("OnFailedToConnect", 23)); }));
    EXPECT_TRUE(
        log.Has("The proxy server is using a password and has refused our connection because we did not "
                "set it correctly."));
}

TEST_F(ProxyServiceTest, LosingTheProxyDisconnectsTheClient)
{
    StartProxy();
    ProxiedSide server(proxy->GetPort()), client(proxy->GetPort());
    ASSERT_EQ(0, server.manager->InitializeServer(4, 0, false));
    // Registration has to be finished before the client connects, as in the full session.
    ASSERT_TRUE(PumpUntil({&server}, [&] { return server.Got(Sent("OnServerInitialized", -2)); }));
    ASSERT_EQ(0, client.manager->ConnectToSingleIP("127.0.0.1", server.manager->GetListenPort(), 0, ""));
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return client.Got(Sent("OnConnectedToServer")); }));
    // Read while the peer is still running, for the log line expected after the shutdown.
    const uint16_t port = proxy->GetPort();
    // The thread ends first, because Stop shuts down the peer and clears the tables that a pass
    // works on.
    thread.Stop();
    proxy->Stop();
    // No notice goes out: the client finds the proxy gone when it stops answering.
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.Got(Sent("OnDisconnectedFromServer", 20)); }));
    EXPECT_TRUE(log.Has("Lost connection to proxy server at 127.0.0.1|" + std::to_string(port)));
}

TEST_F(ProxyServiceTest, CutAndLyingMessagesLeaveTheProxyServing)
{
    StartProxy();
    VexelPeer sender(ShortTimeouts());
    ASSERT_TRUE(ConnectRawPeer(sender, proxy->GetPort()));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const std::string from = " from 127.0.0.1|" + std::to_string(sender.GetInternalAddress().port);
    // A hello cut inside its address, one whose password length runs past its end, a server
    // init cut short, a wrap from no registered server, a bare 133.
    const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases = {
        {{132, 0, 0, 0, 1, 0x80, 0xFF}, "Malformed message 132" + from},
        {{132, 0, 0, 0, 1, 0x80, 0xFF, 0xFF, 0xFE, 0x61, 0xA8, 0xFF, 0xFF, 0xFF, 0xFF, 0x80},
         "Malformed message 132" + from},
        {{136, 0, 0}, "Malformed message 136" + from},
        {{134, 0x80, 0xFF, 0xFF, 0xFE, 0x61, 0xA8, 9}, "Malformed message 134" + from},
        {{133}, "Malformed message 133" + from},
    };
    // In the second case the bit after the address is set and the next 32 bits give a length of
    // 0xFFFFFFFF, with 7 bits left, which is 0 whole bytes. The fourth is 8 bytes, long enough for
    // a header and one byte of payload, so the missing registration is what stops it.
    for (const auto& [bytes, text] : cases)
        sender.Send(bytes.data(), bytes.size(), NetPriority::kHigh, NetReliability::kReliableOrdered, 0,
                    Loopback(proxy->GetPort()), false);
    // Everything is sent before the first wait, and the waits share one deadline.
    for (const auto& [bytes, text] : cases)
    {
        while (!log.Has(text) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(log.Has(text)) << text;
    }
    sender.Shutdown(0);
    // A complete session through the same proxy shows that its tables and peer still work after
    // the bad messages.
    RunProxiedSession(proxy->GetPort(), log);
}
