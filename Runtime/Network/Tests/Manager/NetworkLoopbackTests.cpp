// Two network managers, each on its own peer, talking over 127.0.0.1 on ports the system
// picks; every test's frames are pumped by hand until what it waits for has happened.
#include <arpa/inet.h>
#include <chrono>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Peer/VexelPeer.h"
#include "Runtime/Network/Tests/Manager/NetworkManagerTestSupport.h"

namespace
{
// A loopback UDP socket on a port of the system's choosing that never answers.
class SilentHost
{
public:
    // Binds with port 0, left by the zeroed address, which asks the system for a free port. The
    // choice is known only afterwards, so getsockname reads it back.
    SilentHost()
    {
        m_Socket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length);
        // The port comes back in network byte order and is kept in host order, the form the
        // managers take.
        m_Port = ntohs(address.sin_port);
    }
    ~SilentHost() { Close(); }
    void Close()
    {
        // Close can run twice, once by hand and once from the destructor. Setting the descriptor
        // to -1 keeps the second run from closing a number the system may have given to another
        // socket by then.
        if (m_Socket >= 0)
            close(m_Socket);
        m_Socket = -1;
    }
    // Still answers after Close, since only the descriptor is reset.
    uint16_t Port() const { return m_Port; }
    // Sends raw bytes from this socket.
    void SendTo(uint16_t port, const std::vector<uint8_t>& bytes) const
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        // Sending from the bound socket makes Port() the source port the receiver sees, so a test
        // can look for that port in the log.
        sendto(m_Socket, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address),
               sizeof(address));
    }

private:
    int m_Socket = -1;
    uint16_t m_Port = 0;
};

using Side = LoopbackSide;

// Drives real peers in real time on one thread. Nothing moves unless its side is pumped, so each
// wait must list every side that still has work to do.
class NetworkLoopbackTest : public testing::Test
{
protected:
    // Runs frames of every side until done answers true; false after 10 s of real time.
    bool PumpUntil(std::initializer_list<Side*> sides, const std::function<bool()>& done)
    {
        return PumpSidesUntil(sides, done);
    }
    // The server's port, with the server running.
    uint16_t StartServer(Side& side, int32_t connections = 4)
    {
        // Port 0 lets the system choose, so tests do not collide on a fixed number. EXPECT is used
        // because an ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(0, side.manager->InitializeServer(connections, 0, false));
        return static_cast<uint16_t>(side.manager->GetListenPort());
    }
    bool Connect(Side& client, Side& server, uint16_t port, const std::string& password = "")
    {
        EXPECT_EQ(0, client.manager->ConnectToSingleIP("127.0.0.1", port, 0, password));
        // Both ends must be done: the client reports type 2, and the server has logged the
        // connection. Waiting for the client alone could return before the server has its player.
        // The client's port in the text tells several clients of one server apart.
        return PumpUntil({&client, &server},
                         [&]
                         {
                             return client.manager->GetPeerType() == 2 &&
                                    log.Count("New connection established (127.0.0.1|" +
                                              std::to_string(client.manager->GetListenPort()) + ")") == 1;
                         });
    }

    // One capture takes the lines of all sides together, so checks tell them apart by the address
    // in the text.
    LogCapture log;
};

TEST_F(NetworkLoopbackTest, AClientConnectsAndTheServerSeesItsConnection)
{
    Side server, client;
    const uint16_t port = StartServer(server);
    ASSERT_NE(0, port);
    ASSERT_TRUE(Connect(client, server, port));
    EXPECT_EQ(port, client.manager->GetServerAddress().port);
    EXPECT_TRUE(log.Has("Connected to 127.0.0.1|" + std::to_string(port) + "\n"));
    // Each side's own address as the other sees it.
    EXPECT_EQ(client.manager->GetListenPort(), client.manager->GetExternalPort());
    EXPECT_EQ("127.0.0.1", client.manager->GetExternalIP());
    EXPECT_EQ(port, server.manager->GetExternalPort());
    // The server's start comes first, then the client as player 1, the number the client also
    // reports for itself below.
    EXPECT_EQ((std::vector{Sent("OnServerInitialized", 0), Sent("OnPlayerConnected", 1)}),
              server.services.messages);
    EXPECT_EQ(std::vector{Sent("OnConnectedToServer")}, client.services.messages);
    EXPECT_EQ(1, client.manager->GetPlayerID());
}

TEST_F(NetworkLoopbackTest, AListenPortInUseFailsToStart)
{
    Side first, second;
    const uint16_t port = StartServer(first);
    // Drops the first server's start-up lines, so that the exact comparison sees only the second
    // one's failure.
    log.Clear();
    EXPECT_EQ(-2, second.manager->InitializeServer(4, port, false));
    EXPECT_EQ(
        std::vector<std::string>{
            "Failed to initialize network interface. Is the listen port already in use?"},
        log.Texts());
    // A failed start must not announce a running server.
    EXPECT_TRUE(second.services.messages.empty());
}

TEST_F(NetworkLoopbackTest, RefusedConnections)
{
    Side server;
    // One connection is allowed. The client with the wrong password must not use it up, or the
    // next one could not be admitted.
    const uint16_t port = StartServer(server, 1);
    server.manager->SetIncomingPassword("right");
    Side wrong;
    EXPECT_EQ(0, wrong.manager->ConnectToSingleIP("127.0.0.1", port, 0, "wrong"));
    ASSERT_TRUE(PumpUntil({&server, &wrong}, [&] { return wrong.Got(Sent("OnFailedToConnect", 23)); }));
    EXPECT_TRUE(
        log.Has("The remote system is using a password and has refused our connection because we did not "
                "set the correct password."));

    Side first, second;
    ASSERT_TRUE(Connect(first, server, port, "right"));
    // The password is correct this time, so the full server is the only reason left to refuse:
    // code 18 instead of 23.
    EXPECT_EQ(0, second.manager->ConnectToSingleIP("127.0.0.1", port, 0, "right"));
    ASSERT_TRUE(
        PumpUntil({&server, &first, &second}, [&] { return second.Got(Sent("OnFailedToConnect", 18)); }));
    EXPECT_TRUE(log.Has("The system we attempted to connect to is not accepting new connections."));
    EXPECT_EQ(std::vector{Sent("OnConnectedToServer")}, first.services.messages)
        << "the admitted client stays connected";
}

TEST_F(NetworkLoopbackTest, NoAnswerFailsTheAttempt)
{
    // Two kinds of silence are tried: a port whose socket was just closed, and one whose socket is
    // open but never replies. Both must end in the same failure, 15.
    SilentHost closed;
    const uint16_t port = closed.Port();
    closed.Close();
    SilentHost silent;
    for (const uint16_t target : {port, silent.Port()})
    {
        // A fresh client for each target, so the first attempt's message cannot satisfy the second
        // wait.
        Side client;
        EXPECT_EQ(0, client.manager->ConnectToSingleIP("127.0.0.1", target, 0, ""));
        ASSERT_TRUE(PumpUntil({&client}, [&] { return client.Got(Sent("OnFailedToConnect", 15)); }));
        EXPECT_TRUE(log.Has("The connection request to 127.0.0.1|" + std::to_string(target) +
                            " failed. Are you sure the server can be connected to?"));
    }
}

TEST_F(NetworkLoopbackTest, TheInternalPingRaceConnectsToTheOneThatAnswers)
{
    Side server, client;
    SilentHost silent;
    const uint16_t port = StartServer(server);
    // The silent host listens on another port: only the server's pong may win.
    EXPECT_EQ(0, client.manager->ConnectToIPs({"127.0.0.2", "127.0.0.1"}, port, 0, ""));
    ASSERT_TRUE(PumpUntil({&server, &client},
                          [&]
                          {
                              return client.manager->GetServerAddress().IsIPSet() &&
                                     log.Has("Received pong from 127.0.0.1|" + std::to_string(port));
                          }));
    // The wait ends once the race has picked an address. That is not yet a connection, so the
    // client has told the game nothing.
    EXPECT_TRUE(client.services.messages.empty());

    Side lonely;
    // Both targets are the silent host, so no genuine answer can arrive and the race stays open
    // for the stray pong.
    EXPECT_EQ(0, lonely.manager->ConnectToIPs({"127.0.0.1", "127.0.0.1"}, silent.Port(), 0, ""));
    // A pong from a system that was not pinged is dropped: the race is not won by it.
    SilentHost stranger;
    stranger.SendTo(static_cast<uint16_t>(lonely.manager->GetListenPort()),
                    {'V', 'X', 'P', 'O', 0, 0, 0, 0, 0, 0, 0, 1});
    // At least 100 ms of frames give the stray datagram time to arrive and be read before its
    // absence from the log is checked.
    for (int frame = 0; frame < 100; ++frame)
    {
        lonely.manager->NetworkUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(log.Has("Received pong from 127.0.0.1|" + std::to_string(stranger.Port())));
    // Moving the services' clock 5.1 ahead lets the attempt expire without waiting that long in
    // real time.
    lonely.services.now += 5.1;
    ASSERT_TRUE(PumpUntil({&lonely}, [&] { return lonely.Got(Sent("OnFailedToConnect", -5)); }));
    EXPECT_TRUE(log.Has("Unable to connect internally to NAT target(s), no response."));
}

TEST_F(NetworkLoopbackTest, AServerDisconnectClosesBothSides)
{
    Side server, client;
    ASSERT_TRUE(Connect(client, server, StartServer(server)));
    server.manager->Disconnect(200, true);
    // The server's own message is there as soon as Disconnect returns, without a frame being run.
    EXPECT_TRUE(server.Got(Sent("OnDisconnectedFromServer", 19)));
    // Only the client is pumped, so the server's notice must already have gone out during
    // Disconnect.
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.Got(Sent("OnDisconnectedFromServer", 19)); }));
    EXPECT_EQ(0, client.manager->GetPeerType());
}

TEST_F(NetworkLoopbackTest, AServerGoneSilentIsLost)
{
    Side server, client;
    ASSERT_TRUE(Connect(client, server, StartServer(server)));
    client.manager->AddPlayer(PlayerTableEntry{});
    // No notices go out with a time-out of 0.
    server.manager->Disconnect(0, true);
    // Without a notice the client has to find the loss by itself, and reports 20 where an
    // announced disconnect gives 19.
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.Got(Sent("OnDisconnectedFromServer", 20)); }));
    EXPECT_EQ(0, client.manager->GetPeerType());
    EXPECT_EQ(0, client.manager->GetConnectionCount());
    EXPECT_TRUE(
        log.Has("The server has disconnected from the client. Most likely the server has shut down."));
}

TEST_F(NetworkLoopbackTest, SecurityIsAgreedOrRefused)
{
    Side server, plain, secure;
    // Security is turned on before the server starts. The plain client, which has none, then fails
    // with 15, the same code as for a server that does not answer.
    server.manager->InitializeSecurity();
    const uint16_t port = StartServer(server);
    EXPECT_EQ(0, plain.manager->ConnectToSingleIP("127.0.0.1", port, 0, ""));
    ASSERT_TRUE(PumpUntil({&server, &plain}, [&] { return plain.Got(Sent("OnFailedToConnect", 15)); }));

    // A connect resets security first; the client turns it on again while disconnected.
    EXPECT_EQ(0, secure.manager->ConnectToSingleIP("127.0.0.1", 1, 0, ""));
    secure.manager->Disconnect(0, false);
    secure.manager->InitializeSecurity();
    // Goes straight to the peer, because the manager's connect call would reset the security that
    // was just turned on.
    ASSERT_TRUE(secure.peer->Startup(2, 1, 0));
    ASSERT_TRUE(secure.peer->Connect("127.0.0.1", port, "", 12, 500));
    ASSERT_TRUE(PumpUntil({&server, &secure}, [&] { return secure.manager->GetServerAddress().IsIPSet(); }));

    // Filled by the handler through its user pointer. A bit count of 0 means nothing has arrived
    // yet, and the wait below relies on that, so it must outlive the pumping.
    struct Received
    {
        std::vector<uint8_t> payload;
        uint32_t bits = 0;
        bool stamped = false;
        uint64_t stamp = 0;
    } received;
    server.peer->RegisterRpc(
        "Echo",
        [](const NetRpcCall& call, void* user)
        {
            auto& r = *static_cast<Received*>(user);
            // Rounds the bits up to whole bytes: for 10 bits, (10 + 7) / 8 gives 2.
            r.payload.assign(call.payload, call.payload + (call.bitCount + 7) / 8);
            r.bits = call.bitCount;
            r.stamped = call.hasTimestamp;
            r.stamp = call.timestamp;
        },
        &received);
    // Ten bits are sent, so the last byte is only partly used; this shows that the exact bit count
    // survives the trip, not just the bytes.
    const uint8_t payload[] = {0xAB, 0xC0};
    const uint64_t sentAt = secure.peer->GetTime();
    ASSERT_TRUE(secure.peer->SendRpc("Echo", payload, 10, true, SystemAddress{}, true));
    ASSERT_TRUE(PumpUntil({&server, &secure}, [&] { return received.bits != 0; }));
    EXPECT_EQ((std::vector<uint8_t>{0xAB, 0xC0}), received.payload);
    EXPECT_EQ(10u, received.bits);
    EXPECT_TRUE(received.stamped);
    // Both clocks are the machine's: the stamp reads back within the connection's set-up.
    EXPECT_LE(received.stamp, server.peer->GetTime());
    // The 1000 is added to the stamp instead of taken from sentAt, because the times are unsigned
    // and a small sentAt would wrap to a huge number.
    EXPECT_GE(received.stamp + 1000, sentAt);
}

TEST_F(NetworkLoopbackTest, BadPacketsAreDroppedAndTheGoodClientIsStillServed)
{
    Side server, client;
    const uint16_t port = StartServer(server);
    ASSERT_TRUE(Connect(client, server, port));
    const std::string from = "127.0.0.1|" + std::to_string(client.manager->GetListenPort());

    SilentHost raw;
    // These datagrams come from outside any connection, so they reach the server's socket without
    // a peer behind them.
    raw.SendTo(port, {0xDE, 0xAD, 0xBE, 0xEF, 1, 2, 3});
    raw.SendTo(port, std::vector<uint8_t>(1200, 0xFF));

    // A connection whose hello is cut short is closed.
    ENetHost* bare = enet_host_create(nullptr, 1, 2, 0, 0);
    ASSERT_NE(nullptr, bare);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    // This only starts the attempt; the handshake goes on when the host is serviced inside the
    // wait below.
    enet_host_connect(bare, &address, 2, 0);
    bool closed = false;
    // The condition does work as well: each frame it services the bare host, so client and server
    // advance by turns on one thread.
    ASSERT_TRUE(PumpUntil({&server},
                          [&]
                          {
                              ENetEvent event;
                              // A time-out of 0 returns at once, so the loop empties the events at
                              // hand without holding up the server's frames.
                              while (enet_host_service(bare, &event, 0) > 0)
                              {
                                  if (event.type == ENET_EVENT_TYPE_CONNECT)
                                  {
                                      const uint8_t cut[] = {'V', 'X', 'H', '1', 0, 0};
                                      // ENet owns the packet once the send has queued it, so it is
                                      // not destroyed here, unlike a received one, which belongs
                                      // to the receiver.
                                      enet_peer_send(
                                          event.peer, 0,
                                          enet_packet_create(cut, sizeof(cut), ENET_PACKET_FLAG_RELIABLE));
                                  }
                                  else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                                      closed = true;
                                  else if (event.type == ENET_EVENT_TYPE_RECEIVE)
                                      enet_packet_destroy(event.packet);
                              }
                              return closed;
                          }));
    enet_host_destroy(bare);

    // The first byte of each packet is its message number. 201 has no handler and is logged as
    // unhandled; the others are known messages with contents that do not fit.
    const std::vector<std::vector<uint8_t>> bad = {
        {201}, {kIdUnconnectedPong, 1}, {kIdTimestamp, 0, 0}, {131, 0}, {130, 1}, {129, 0, 0, 0, 1}};
    for (const std::vector<uint8_t>& packet : bad)
        client.peer->Send(packet.data(), packet.size(), NetPriority::kHigh, NetReliability::kReliableOrdered,
                          0, client.manager->GetServerAddress(), false);
    // Sent last on the same reliable, ordered channel. Once its line is in the log, the earlier
    // packets have been handled too, so their lines can be checked without further waits.
    const std::vector<uint8_t> rpc = {kIdRpc, 0, 4, 'E'};
    client.peer->Send(rpc.data(), rpc.size(), NetPriority::kHigh, NetReliability::kReliableOrdered, 0,
                      client.manager->GetServerAddress(), false);
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return log.Has("Malformed message 11 from " + from); }));
    EXPECT_TRUE(log.Has("Unhandled message 201 from " + from));
    EXPECT_TRUE(log.Has("Malformed message 28 from " + from));
    EXPECT_TRUE(log.Has("Malformed message 27 from " + from));
    for (const int id : {129, 130, 131})
        EXPECT_TRUE(log.Has("Malformed message " + std::to_string(id) + " from " + from)) << id;
    // Still one: the good client was not dropped for its bad packets, and the bare host left no
    // entry behind.
    EXPECT_EQ(1, server.manager->GetConnectionCount());

    // A number not used before, so its line can only come from this packet and shows that the
    // connection still carries data.
    const std::vector<uint8_t> later = {202};
    client.peer->Send(later.data(), later.size(), NetPriority::kHigh, NetReliability::kReliableOrdered, 0,
                      client.manager->GetServerAddress(), false);
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return log.Has("Unhandled message 202 from " + from); }));
    EXPECT_EQ(std::vector{Sent("OnConnectedToServer")}, client.services.messages);
}

TEST_F(NetworkLoopbackTest, ABufferedCallReachesTheOtherClientAndOneWhoJoinsLater)
{
    Side server, first, second;
    // Shared by all three sides, so it records the order across them, with a letter for the side
    // that ran the call.
    std::vector<std::string> ran;
    server.manager->SetRPCHooks(RecordingRPCHooks(ran, "S"));
    first.manager->SetRPCHooks(RecordingRPCHooks(ran, "A"));
    second.manager->SetRPCHooks(RecordingRPCHooks(ran, "B"));
    for (Side* side : {&server, &first, &second})
        side->manager->RegisterRPC("Hit");
    const uint16_t port = StartServer(server);
    ASSERT_TRUE(Connect(first, server, port));
    BitStream argument;
    argument.WriteUInt32(42);
    first.manager->CallRPC("Hit", NetworkViewID::Allocated(60), 0, kRPCAll | kRPCBuffered, argument);
    // Waiting for both A and S makes sure the server has handled the call before the second client
    // joins; otherwise B might get it live instead of from the buffer.
    ASSERT_TRUE(PumpUntil({&server, &first}, [&] { return ran.size() == 2; }));
    ASSERT_TRUE(Connect(second, server, port));
    ASSERT_TRUE(PumpUntil({&server, &first, &second}, [&] { return ran.size() == 3; }));
    // A runs its own call at once, S when it arrives, and B on joining. Three entries also show
    // that the buffered call was not run again on A or S.
    EXPECT_EQ((std::vector<std::string>{"A Hit 42", "S Hit 42", "B Hit 42"}), ran);
    EXPECT_EQ(2, second.manager->GetPlayerID());
    ASSERT_EQ(1u, server.manager->GetRPCBuffer().size());
    EXPECT_EQ(1, server.manager->GetRPCBuffer()[0].sender);
}
} // namespace
