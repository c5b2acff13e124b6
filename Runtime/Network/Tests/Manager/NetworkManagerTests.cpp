/*
 * Drives a NetworkManager over the fixture's FakePeer, with no real connection, and checks what
 * comes out: answer codes, script messages, log texts and the calls the peer recorded. Packets are
 * queued on the peer and handled by NetworkUpdate; Receive does both in one step. The clock stands
 * still until a case moves services.now, so intervals can be tried at their exact edges. Message
 * and log lists are mostly compared whole, so an extra entry fails a case just as a missing one
 * does, and cases clear them between steps where earlier entries would get in the way.
 */
#include <climits>
#include <cmath>
#include <limits>

#include <netdb.h>
#include <netinet/in.h>

#include "Runtime/Network/Tests/Manager/NetworkManagerTestSupport.h"
#include "Runtime/Network/Tests/ScopedNetworkSystemCalls.h"

namespace
{
// The refused server starts compare the whole log with this one line, so the text must match to
// the letter and no second line may appear beside it.
const char* const kServerStartFailure =
    "Failed to initialize network interface. Is the listen port already in use?";
const char* const kConnectRefused = "Failed to connect. This is caused by an incorrect parameters, internal "
                                    "error or too many existing connections.";

// A start for 4 connections asks the peer for 4 + 2 = 6 slots, yet the incoming limit stays at 4:
// the two extra slots do not raise the number of players that may join.
TEST_F(FakePeerManagerTest, AServerStartsWithTwoSpareSlotsAndTellsTheScripts)
{
    manager->SetDebugLevel(1);
    EXPECT_EQ(0, manager->InitializeServer(4, 0, false));
    EXPECT_EQ(std::vector<int>{6}, peer->startupSlots);
    EXPECT_EQ(4, peer->GetMaximumIncomingConnections());
    EXPECT_EQ(4, manager->GetMaxConnections());
    EXPECT_EQ(1, manager->GetPeerType());
    EXPECT_EQ(0, manager->GetPlayerID());
    // A start sets all 32 group bits; the empty state after Disconnect has none of them.
    EXPECT_EQ(0xFFFFFFFFu, manager->GetSendingGroups());
    EXPECT_EQ(std::vector{Sent("OnServerInitialized", 0)}, services.messages);
    EXPECT_EQ(1, log.Count("Running as server. Player ID is 0."));

    // A second start on a running server ends the first one before it begins: scripts get
    // OnDisconnectedFromServer with 19, the code a plain Disconnect also gives, and then a new
    // OnServerInitialized.
    EXPECT_EQ(0, manager->InitializeServer(4, 0, false));
    EXPECT_EQ((std::vector{Sent("OnServerInitialized", 0), Sent("OnDisconnectedFromServer", 19),
                           Sent("OnServerInitialized", 0)}),
              services.messages);
    // The restart shuts the peer down with a wait of 200, where the quit hook uses 100.
    EXPECT_EQ(200, peer->shutdownTimeouts.back());
}

// One manager goes through every case in turn, so each refusal must also leave it stopped, with
// peer type 0, or the next case would start from a different state.
TEST_F(FakePeerManagerTest, RefusedStartsAndConnectsAnswerTheirCodes)
{
    struct Case
    {
        const char* what;
        std::function<int32_t(NetworkManager&)> call;
        int32_t result;
        // The one line the refusal may log. It is compared with the full log, so it also proves
        // that the refusal is reported once.
        const char* error;
    };
    // The code tells which step refused: -2 for starting the local peer, -3 for the connect
    // itself, -4 for a list with no address. INT_MAX - 1 is a legal int, but adding the two spare
    // slots would pass INT_MAX, so it has to be turned down before the sum is used. Port 0 is fine
    // for listening, as the other starts here show, but not as a remote port.
    const std::vector<Case> cases = {
        {"negative connections", [](NetworkManager& m) { return m.InitializeServer(-1, 0, false); }, -2,
         kServerStartFailure},
        {"connections + 2 overflows",
         [](NetworkManager& m) { return m.InitializeServer(INT_MAX - 1, 0, false); }, -2,
         kServerStartFailure},
        {"listen port above 65535", [](NetworkManager& m) { return m.InitializeServer(4, 65536, false); }, -2,
         kServerStartFailure},
        {"negative listen port", [](NetworkManager& m) { return m.InitializeServer(4, -1, false); }, -2,
         kServerStartFailure},
        {"client listen port",
         [](NetworkManager& m) { return m.ConnectToSingleIP("127.0.0.1", 25000, 70000, ""); }, -2,
         "Failed to initialize network connection before connecting."},
        {"remote port 0", [](NetworkManager& m) { return m.ConnectToSingleIP("127.0.0.1", 0, 0, ""); }, -3,
         kConnectRefused},
        {"remote port above 65535",
         [](NetworkManager& m) { return m.ConnectToSingleIP("127.0.0.1", 65536, 0, ""); }, -3,
         kConnectRefused},
        {"empty list", [](NetworkManager& m) { return m.ConnectToIPs({}, 25000, 0, ""); }, -4,
         "Empty host IP list given in Connect\n"},
    };
    for (const Case& c : cases)
    {
        log.Clear();
        EXPECT_EQ(c.result, c.call(*manager)) << c.what;
        EXPECT_EQ(std::vector<std::string>{c.error}, log.Texts()) << c.what;
        EXPECT_EQ(0, manager->GetPeerType()) << c.what;
    }
    EXPECT_TRUE(services.messages.empty());

    // Now the arguments are good and the peer itself refuses to start. The caller sees the same -2
    // and the same text as for bad arguments, and scripts hear nothing.
    peer->startupSucceeds = false;
    log.Clear();
    EXPECT_EQ(-2, manager->InitializeServer(4, 0, false));
    EXPECT_EQ(std::vector<std::string>{kServerStartFailure}, log.Texts());
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(FakePeerManagerTest, ARefusedConnectCallAnswersMinusThree)
{
    peer->connectSucceeds = false;
    EXPECT_EQ(-3, manager->ConnectToSingleIP("127.0.0.1", 25000, 0, "secret"));
    EXPECT_TRUE(log.Has(kConnectRefused));
    // The attempt did reach the peer, with its password, so this -3 comes from the peer's refusal
    // and not from the port checks.
    ASSERT_EQ(1u, peer->connects.size());
    EXPECT_EQ("secret", peer->connects[0].password);
}

TEST_F(FakePeerManagerTest, SeveralAddressesRaceAndNoAnswerFailsAfterFiveSeconds)
{
    EXPECT_EQ(0, manager->ConnectToIPs({"127.0.0.2", "", "127.0.0.3"}, 25000, 0, "pw"));
    ASSERT_EQ(2u, peer->pinged.size());
    EXPECT_EQ("127.0.0.3", peer->pinged[1].host);
    EXPECT_EQ(200, peer->shutdownTimeouts.back());

    // Exactly 5.0 seconds is still in time; the failure comes once the wait is longer than that,
    // here at 5.01.
    services.now += 5.0;
    manager->NetworkUpdate();
    EXPECT_TRUE(services.messages.empty());
    services.now += 0.01;
    manager->NetworkUpdate();
    EXPECT_EQ(std::vector{Sent("OnFailedToConnect", -5)}, services.messages);
    EXPECT_TRUE(log.Has("Unable to connect internally to NAT target(s), no response."));
    // The race is over after its failure, so a further update must not report it again.
    manager->NetworkUpdate();
    EXPECT_EQ(1u, services.messages.size());
}

TEST_F(FakePeerManagerTest, TheFirstPongConnectsWithTheStoredPassword)
{
    manager->ConnectToIPs({"127.0.0.2", "127.0.0.3"}, 25000, 0, "pw");
    // The ID is followed by eight more bytes. A pong cut short after two of them is reported as
    // malformed in TruncatedAndTimestampedPackets.
    const std::vector<uint8_t> pong = {kIdUnconnectedPong, 0, 0, 0, 0, 0, 0, 0, 1};
    Receive(pong, Loopback(25000, 3));
    // The late pong is still logged, but must not open a second connection.
    Receive(pong, Loopback(25000, 2));
    ASSERT_EQ(1u, peer->connects.size());
    EXPECT_EQ("127.0.0.3", peer->connects[0].host);
    EXPECT_EQ(25000, peer->connects[0].port);
    EXPECT_EQ("pw", peer->connects[0].password);
    EXPECT_EQ(1, log.Count("Received pong from 127.0.0.3|25000"));
    EXPECT_EQ(1, log.Count("Received pong from 127.0.0.2|25000"));
    // Six seconds is past the five second limit, so a race left running after the winning pong
    // would send OnFailedToConnect here.
    services.now += 6.0;
    manager->NetworkUpdate();
    EXPECT_TRUE(services.messages.empty());
}

// A connection failure reaches scripts as OnFailedToConnect with the packet's own ID as the code,
// so 15 arrives as 15. Packets 26 and 200 are only logged, and an internal ping leaves no trace at
// all.
TEST_F(FakePeerManagerTest, FailurePacketsBecomeTheirMessagesAndTexts)
{
    struct Case
    {
        uint8_t id;
        // Empty when scripts must hear nothing; the loop then expects no message of any kind.
        std::optional<int32_t> failure;
        std::string text;
        // Compared only when a text is expected. An empty text means that the log must stay empty.
        int logType;
    };
    const std::vector<Case> cases = {
        {15, 15,
         "The connection request to 127.0.0.1|25001 failed. Are you sure the server can be connected to?", 0},
        {16, 16,
         "Failed to connect to 127.0.0.1|25001 because this system is already connected. This can occur when "
         "the "
         "network connection is disconnected too quickly for the remote system to receive the disconnect "
         "notification, for example when using Network.Disconnect(0).",
         0},
        {18, 18, "The system we attempted to connect to is not accepting new connections.", 0},
        {21, 21, "We preset an RSA public key which does not match what the system we connected to is using.",
         0},
        {22, 22, "We are banned from the system we attempted to connect to.", 0},
        {23, 23,
         "The remote system is using a password and has refused our connection because we did not set the "
         "correct "
         "password.",
         0},
        {26, std::nullopt, "A packet has been tampered with in transit.", 0},
        {200, std::nullopt, "Unhandled message 200 from 127.0.0.1|25001", 0},
        {kIdInternalPing, std::nullopt, "", 0},
    };
    // Connecting first makes the manager a client with a running peer. The same client then takes
    // every packet, so a failure must not stop it from receiving the next one.
    manager->ConnectToSingleIP("127.0.0.1", 25001, 0, "");
    for (const Case& c : cases)
    {
        services.messages.clear();
        log.Clear();
        Receive({c.id});
        if (c.failure.has_value())
            EXPECT_EQ(std::vector{Sent("OnFailedToConnect", *c.failure)}, services.messages) << int(c.id);
        else
            EXPECT_TRUE(services.messages.empty()) << int(c.id);
        if (c.text.empty())
            EXPECT_TRUE(log.Empty()) << int(c.id);
        else
        {
            ASSERT_EQ(1u, log.Messages().size()) << int(c.id);
            EXPECT_EQ(c.text, log.Messages()[0].message);
            EXPECT_EQ(c.logType, log.Messages()[0].logType) << int(c.id);
        }
    }
}

// A timestamp packet is an ID, eight bytes of time and then the real message. Three bytes of time
// are too few, so the first packet is malformed; the third is complete, and its inner ID 201 is
// what gets reported.
TEST_F(FakePeerManagerTest, TruncatedAndTimestampedPackets)
{
    manager->ConnectToSingleIP("127.0.0.1", 25001, 0, "");
    Receive({kIdTimestamp, 0, 0, 0});
    Receive({kIdUnconnectedPong, 1, 2});
    Receive({kIdTimestamp, 0, 0, 0, 0, 0, 0, 0, 5, 201});
    EXPECT_EQ((std::vector<std::string>{"Malformed message 27 from 127.0.0.1|25001",
                                        "Malformed message 28 from 127.0.0.1|25001",
                                        "Unhandled message 201 from 127.0.0.1|25001"}),
              log.Texts());
    // The peer supplies the reason an RPC was refused, and the manager has to log that text
    // unchanged.
    peer->rpcError = "Remote procedure Missing is not registered";
    log.Clear();
    Receive({kIdRpc, 0});
    EXPECT_EQ(std::vector<std::string>{"Remote procedure Missing is not registered"}, log.Texts());
}

// The setup moves each checked value away from its empty state first: player ID 0 must become -1,
// peer type 1 and prefix 3 must become 0, and the state time 200.0 must become -1.0. A reset that
// forgets one field therefore shows.
TEST_F(FakePeerManagerTest, DisconnectLeavesTheConnectionStateEmpty)
{
    manager->InitializeServer(4, 0, false);
    manager->AddPlayer(Player(1));
    manager->SetLevelPrefix(3);
    manager->SetIncomingPassword("pw");
    services.now = 200.0;
    // With a player in the table this update makes a state pass, which stamps the time 200.0 that
    // Disconnect must clear.
    manager->NetworkUpdate();
    EXPECT_EQ(200.0, manager->GetLastStateSendTime());
    manager->SetMessageQueueRunning(false);

    manager->Disconnect(200, true);
    EXPECT_EQ(-1, manager->GetPlayerID());
    EXPECT_EQ(0, manager->GetPeerType());
    EXPECT_EQ(0, manager->GetLevelPrefix());
    EXPECT_EQ(-1.0, manager->GetLastStateSendTime());
    EXPECT_EQ(0u, manager->GetSendingGroups());
    EXPECT_EQ(0, manager->GetConnectionCount());
    // This one returns to true, not to false: a queue left stopped would keep the next connection
    // from receiving anything.
    EXPECT_TRUE(manager->GetMessageQueueRunning());
    EXPECT_FALSE(manager->IsPasswordProtected());
    EXPECT_EQ(Sent("OnDisconnectedFromServer", 19), services.messages.back());
}

TEST_F(FakePeerManagerTest, AStoppedQueueKeepsTheRestInOrder)
{
    manager->ConnectToSingleIP("127.0.0.1", 25001, 0, "");
    // All three packets wait on the peer before a single update, so that update would handle all
    // of them if nothing stopped it.
    for (uint8_t id : {15, 18, 23})
        peer->Push({id}, Loopback(25001));
    // The handler stops the queue from inside the first message. The receive loop must look at the
    // flag after each packet, not just when the update begins, or 18 and 23 would be delivered as
    // well.
    services.onMessage = [this](const RecordedNetworkMessage&) { manager->SetMessageQueueRunning(false); };
    manager->NetworkUpdate();
    EXPECT_EQ(std::vector{Sent("OnFailedToConnect", 15)}, services.messages);
    EXPECT_EQ(2u, peer->Pending());
    // The counter shows that a stopped manager does not even ask the peer for a packet. Taking one
    // and holding it back would risk losing it or changing the order.
    const int receives = peer->receives;
    manager->NetworkUpdate();
    EXPECT_EQ(receives, peer->receives);
    // The handler has to go before the queue runs again, or it would stop the queue after the next
    // message.
    services.onMessage = nullptr;
    manager->SetMessageQueueRunning(true);
    manager->NetworkUpdate();
    EXPECT_EQ((std::vector{Sent("OnFailedToConnect", 15), Sent("OnFailedToConnect", 18),
                           Sent("OnFailedToConnect", 23)}),
              services.messages);
}

// The clock starts at 100 and the default rate is 15 passes a second, so after the pass at 100 the
// next is due at about 100.0667. One millisecond before that nothing happens; one millisecond
// after it a pass is made and stamped with the current time.
TEST_F(FakePeerManagerTest, StatePassesFollowTheSendRate)
{
    manager->InitializeServer(4, 0, false);
    manager->NetworkUpdate();
    EXPECT_EQ(-1.0, manager->GetLastStateSendTime()) << "no player, no pass";

    manager->AddPlayer(Player(1));
    manager->NetworkUpdate();
    EXPECT_EQ(100.0, manager->GetLastStateSendTime());
    services.now = 100.0 + 1.0 / 15.0 - 0.001;
    manager->NetworkUpdate();
    EXPECT_EQ(100.0, manager->GetLastStateSendTime());
    services.now = 100.0 + 1.0 / 15.0 + 0.001;
    manager->NetworkUpdate();
    EXPECT_EQ(services.now, manager->GetLastStateSendTime());

    // Zero, a negative rate and NaN all mean no state passes, even after ten seconds. NaN needs
    // care in the manager, as every ordered comparison with it is false and 1 / NaN is NaN again.
    for (const float rate : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        manager->SetSendRate(rate);
        const double last = manager->GetLastStateSendTime();
        services.now += 10.0;
        manager->NetworkUpdate();
        EXPECT_EQ(last, manager->GetLastStateSendTime()) << rate;
        // The odd rate is stored as given, not corrected. NaN differs from itself, so it needs
        // isnan where the others use ==.
        EXPECT_TRUE(std::isnan(rate) ? std::isnan(manager->GetSendRate()) : manager->GetSendRate() == rate);
    }
}

TEST_F(FakePeerManagerTest, MaximumConnections)
{
    manager->InitializeServer(8, 0, false);
    for (int32_t id : {1, 2, 3})
        manager->AddPlayer(Player(id));
    // -1 stands for the number of players connected now: with three in the table the limit drops
    // from 8 to 3, in the manager and in the peer alike.
    manager->SetMaxConnections(-1);
    EXPECT_EQ(3, manager->GetMaxConnections());
    EXPECT_EQ(3, peer->GetMaximumIncomingConnections());
    // Anything below -1 is refused with a line in the log, and the earlier limit of 3 stays.
    manager->SetMaxConnections(-2);
    EXPECT_EQ(3, manager->GetMaxConnections());
    EXPECT_EQ(std::vector<std::string>{"The maximum number of connections must be -1 or more; -2 was given."},
              log.Texts());
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), manager->GetConnections());
}

TEST_F(FakePeerManagerTest, PlayerQueriesAndUnknownPlayers)
{
    manager->InitializeServer(4, 0, false);
    const PlayerTableEntry player = Player(2);
    manager->AddPlayer(player);
    peer->pings[{player.systemAddress.binaryAddress, player.systemAddress.port}] = 37;
    EXPECT_EQ("127.0.0.1", manager->GetIPAddress(2));
    EXPECT_EQ(30002, manager->GetPort(2));
    EXPECT_EQ("1002", manager->GetGUID(2));
    EXPECT_EQ(37, manager->GetLastPing(2));
    EXPECT_EQ(37, manager->GetAveragePing(2));
    EXPECT_EQ(2, manager->GetPlayerIDForAddress(player.systemAddress));
    EXPECT_EQ(25000, manager->GetListenPort());
    EXPECT_EQ("1234567", manager->GetLocalGUID());

    // Player 9 is not in the table. Each query has its own answer for that, such as port 0 but
    // ping -1, and the exact log below shows that these queries add no line.
    EXPECT_EQ("", manager->GetIPAddress(9));
    EXPECT_EQ(0, manager->GetPort(9));
    EXPECT_EQ("0", manager->GetGUID(9));
    EXPECT_EQ(-1, manager->GetLastPing(9));
    EXPECT_EQ(-1, manager->GetPlayerIDForAddress(Loopback(1)));
    // Changes for an unknown player, unlike the queries, do log, and must not reach the peer.
    // InitializeSecurity is refused for another reason: the server is already running.
    manager->CloseConnection(9, true);
    manager->SetReceivingEnabled(9, 1, false);
    manager->SetSendingEnabled(9, 1, false);
    manager->InitializeSecurity();
    EXPECT_FALSE(manager->MaySendGroupTo(Loopback(1), 0));
    EXPECT_EQ(
        (std::vector<std::string>{"Couldn't close connection because the player is not connected.",
                                  "SetReceivingEnabled failed because the player is not connected.",
                                  "SetSendingEnabled failed because the player is not connected.",
                                  "You may not be connected when initializing security layer.",
                                  "NetworkPlayer instance not found for address 127.0.0.1|1, probably not "
                                  "connected"}),
        log.Texts());
    EXPECT_TRUE(peer->closed.empty());
    EXPECT_FALSE(peer->IsSecure());

    // A known player is closed through the peer, and the caller's false is passed on as it is.
    manager->CloseConnection(2, false);
    ASSERT_EQ(1u, peer->closed.size());
    EXPECT_FALSE(peer->closed[0].second);
}

// A group number is first cut to its low eight bits, and then just 0 to 31 name a group. So 259
// becomes 3 and works, while 288 becomes 32 and -1 becomes 255, which change nothing and read as
// disabled.
TEST_F(FakePeerManagerTest, GroupNumbersWrapAt256AndStopAt32)
{
    manager->SetSendingEnabled(3, true);
    EXPECT_EQ(1u << 3, manager->GetSendingGroups());
    manager->SetSendingEnabled(3, false);
    manager->SetSendingEnabled(259, true);
    EXPECT_EQ(1u << 3, manager->GetSendingGroups());
    for (const int32_t group : {32, 255, 288, -1})
    {
        manager->SetSendingEnabled(group, true);
        EXPECT_EQ(1u << 3, manager->GetSendingGroups()) << group;
        EXPECT_FALSE(manager->IsSendingGroupEnabled(group)) << group;
    }
    EXPECT_TRUE(manager->IsSendingGroupEnabled(259));

    manager->InitializeServer(4, 0, false);
    const PlayerTableEntry player = Player(1);
    manager->AddPlayer(player);
    // Group 32 has no bit in a 32-bit mask. Shifting by 32 is undefined in C++, and on common
    // processors it lands on bit 0, so group 0 must still be open afterwards. The call with 288
    // meets the same limit after wrapping to 32.
    manager->SetReceivingEnabled(1, 32, false);
    manager->SetSendingEnabled(1, 288, false);
    EXPECT_TRUE(manager->MayReceiveGroupFrom(player.systemAddress, 0));
    EXPECT_FALSE(manager->MayReceiveGroupFrom(player.systemAddress, 32));
    EXPECT_TRUE(manager->MaySendGroupTo(player.systemAddress, 31));
    // 287 - 256 = 31, the last real group, so this call does close it.
    manager->SetSendingEnabled(1, 287, false);
    EXPECT_FALSE(manager->MaySendGroupTo(player.systemAddress, 31));
}

TEST_F(FakePeerManagerTest, LinesFollowTheDebugLevel)
{
    manager->InitializeServer(4, 0, false);
    manager->AddPlayer(Player(1));
    struct Case
    {
        int32_t level;
        bool levelOne, levelTwo;
    };
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}})
    {
        manager->SetDebugLevel(c.level);
        // The manager tells a lost proxy from a lost client by the sender's address, so the proxy
        // must be set to the address that the second packet comes from.
        manager->SetProxyAddress(Loopback(25002));
        log.Clear();
        Receive({kIdNewIncomingConnection});
        Receive({kIdConnectionLost}, Loopback(25002));
        // This report comes last on purpose: messages.back() below must be its line, whatever the
        // level lets through before it.
        Receive({kIdAlreadyConnected});
        EXPECT_EQ(c.levelOne ? 1 : 0, log.Count("New connection established (127.0.0.1|25001)")) << c.level;
        EXPECT_EQ(c.levelTwo ? 1 : 0, log.Count("Lost connection to proxy server at 127.0.0.1|25002"))
            << c.level;
        const std::vector<CapturedMessage> messages = log.Messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(0, messages.back().logType) << "a report is an error at every level";
    }
}

TEST_F(FakePeerManagerTest, AServerLosesAClientByItsPlayerID)
{
    manager->InitializeServer(4, 0, false);
    manager->SetDebugLevel(1);
    for (int32_t id : {1, 2})
        manager->AddPlayer(Player(id));
    // The script's handler grows the table, which may move every entry.
    services.onMessage = [this](const RecordedNetworkMessage& message)
    {
        // Adding thirty players while the loss is being handled can make the table reallocate. The
        // manager must therefore find the lost player again by ID after the message; a reference
        // or index taken before it could point at the wrong entry or at freed memory.
        if (message.name == "OnPlayerDisconnected")
            for (int32_t id = 10; id < 40; ++id)
                manager->AddPlayer(Player(id));
    };
    Receive({kIdDisconnectionNotification}, Player(1).systemAddress);
    EXPECT_EQ((std::vector{Sent("OnServerInitialized", 0), Sent("OnPlayerDisconnected", 1)}),
              services.messages);
    EXPECT_EQ(nullptr, manager->FindPlayer(1));
    // Two players, less the lost one, plus the thirty with IDs 10 to 39, make 31.
    EXPECT_EQ(31, manager->GetConnectionCount());
    EXPECT_EQ(2, manager->GetConnections()[0]);
    EXPECT_TRUE(log.Has("A client has disconnected from this server. Player ID 1, IP 127.0.0.1|30001"));

    log.Clear();
    // No player has this address. The loss is logged with ID -1, and a second line says that the
    // sender was not in the list.
    Receive({kIdConnectionLost}, Loopback(9));
    EXPECT_EQ(
        (std::vector<std::string>{"A client has disconnected from this server. Player ID -1, IP 127.0.0.1|9",
                                  "A client which was not in the connected player list disconnected. ???"}),
        log.Texts());
}

// Losing the server gives code 20, where the manager's own Disconnect gives 19, so scripts can
// tell the two apart. The table and the peer type are cleared just as after a Disconnect.
TEST_F(FakePeerManagerTest, AClientThatLosesItsServerEndsDisconnected)
{
    manager->ConnectToSingleIP("127.0.0.1", 25001, 0, "");
    Receive({kIdConnectionRequestAccepted});
    EXPECT_EQ(25001, manager->GetServerAddress().port);
    manager->AddPlayer(Player(0));
    Receive({kIdConnectionLost});
    EXPECT_EQ(std::vector{Sent("OnDisconnectedFromServer", 20)}, services.messages);
    EXPECT_EQ(0, manager->GetPeerType());
    EXPECT_EQ(0, manager->GetConnectionCount());
    EXPECT_TRUE(
        log.Has("The server has disconnected from the client. Most likely the server has shut down."));
    EXPECT_TRUE(peer->IsActive()) << "the peer itself keeps running";
}

TEST_F(FakePeerManagerTest, AClientClosesAnIncomingConnectionAtOnce)
{
    manager->ConnectToSingleIP("127.0.0.1", 25001, 0, "");
    Receive({kIdNewIncomingConnection}, Loopback(26000));
    ASSERT_EQ(1u, peer->closed.size());
    EXPECT_EQ(26000, peer->closed[0].first.port);
    // The flag is true here, and false when CloseConnection(2, false) asked for that.
    EXPECT_TRUE(peer->closed[0].second);
    EXPECT_EQ(std::vector<std::string>{"New incoming connection but not a server."}, log.Texts());
}

TEST_F(FakePeerManagerTest, TheLoopStopsWhenAHandlerStopsThePeer)
{
    manager->InitializeServer(4, 0, false);
    for (uint8_t id : {15, 18})
        peer->Push({id}, Loopback(25001));
    // Disconnect sends OnDisconnectedFromServer and so enters this handler a second time. The
    // check of the name keeps it from disconnecting again.
    services.onMessage = [this](const RecordedNetworkMessage& message)
    {
        if (message.name == "OnFailedToConnect")
            manager->Disconnect(0, true);
    };
    manager->NetworkUpdate();
    EXPECT_EQ((std::vector{Sent("OnServerInitialized", 0), Sent("OnFailedToConnect", 15),
                           Sent("OnDisconnectedFromServer", 19)}),
              services.messages);
    // Packet 18 stays on the peer: after each message the loop must see that the connection has
    // ended and stop receiving.
    EXPECT_EQ(1u, peer->Pending());
}

TEST_F(FakePeerManagerTest, TheFacilitatorsDefaultHostIsResolvedOnlyWhenAsked)
{
    // Static storage lets the replacement functions use these without a capture, and keeps the
    // answer alive for as long as the manager may read it.
    static sockaddr_in resolved{};
    static addrinfo answer{};
    static std::string asked;
    resolved.sin_family = AF_INET;
    resolved.sin_addr.s_addr = 0x0200007Fu;
    answer.ai_family = AF_INET;
    answer.ai_addr = reinterpret_cast<sockaddr*>(&resolved);
    ScopedNetworkSystemCalls calls;
    calls.calls.getAddrInfo = [](const char* host, const char*, const addrinfo*, addrinfo** result)
    {
        asked = host;
        *result = &answer;
        return 0;
    };
    // The answer is a static object that no resolver allocated, so releasing it must do nothing.
    calls.calls.freeAddrInfo = [](addrinfo*) {};
    calls.Install();

    // A name lookup can block, so asking with false must not start one. The address is then still
    // unset.
    EXPECT_FALSE(manager->GetFacilitatorAddress(false).IsIPSet());
    EXPECT_EQ("", asked);
    const SystemAddress facilitator = manager->GetFacilitatorAddress(true);
    EXPECT_EQ("localhost", asked);
    EXPECT_EQ(0x0200007Fu, facilitator.binaryAddress);
    EXPECT_EQ(50005, facilitator.port);
    // The resolved address is kept, so this call gets it although it passes false.
    EXPECT_EQ(0x0200007Fu, manager->GetFacilitatorAddress(false).binaryAddress);
}

TEST_F(FakePeerManagerTest, TheQuitHookRestoresTheSettingsOnlyWhenQuitting)
{
    manager->InitializeServer(4, 0, false);
    manager->SetUseProxy(true);
    manager->SetProxyPassword("pw");
    manager->SetProxyAddress(Loopback(1));
    manager->SetMinimumAllocatableViewIDs(7);
    manager->SetUseNat(true);
    manager->SetMaxConnections(2);
    manager->SetSendRate(30.0f);
    // No quit has been requested yet, so the server must keep running and the settings must stay.
    manager->NetworkOnApplicationQuit();
    EXPECT_EQ(1, manager->GetPeerType());
    EXPECT_TRUE(manager->GetUseProxy());

    services.quitRequested = true;
    manager->PlayerShutdownHook();
    EXPECT_EQ(0, manager->GetPeerType());
    // Quitting shuts the peer down with 100 in place of the 200 used when a server restarts.
    EXPECT_EQ(100, peer->shutdownTimeouts.back());
    EXPECT_FALSE(manager->GetUseProxy());
    EXPECT_EQ("", manager->GetProxyPassword());
    EXPECT_FALSE(manager->GetProxyAddress().IsIPSet());
    // A reset address loses its IP but gets its default port back, so it still has to be given or
    // resolved before use.
    EXPECT_EQ(10746, manager->GetProxyAddress().port);
    EXPECT_EQ(50005, manager->GetFacilitatorAddress(false).port);
    EXPECT_EQ(10737, manager->GetConnectionTesterAddress().port);
    EXPECT_EQ(100, manager->GetMinimumAllocatableViewIDs());
    EXPECT_EQ(0, manager->GetMaxConnections());
    EXPECT_EQ(-1, manager->GetTesterStatus());
    EXPECT_FALSE(manager->GetUseNat());
    EXPECT_FALSE(manager->GetPingQueue().IsPinging());
    EXPECT_EQ(30.0f, manager->GetSendRate()) << "the stored settings stay";
}
} // namespace
