// The handshake, the routing of remote procedure calls by mode, the server's buffer and the
// view-ID batches, over a server and two clients on scripted peers.
#include "Runtime/Network/Tests/Manager/FakeNetwork.h"

namespace
{
// The first plain packet from the node with this identifier is returned. Named calls are skipped,
// and the empty check protects the read of the first byte. When nothing matches the result is
// empty, so a comparison with the expected bytes fails instead of crashing.
std::vector<uint8_t> SentBytes(const std::vector<WireSend>& wire, const std::string& from, uint8_t id)
{
    for (const auto& send : wire)
    {
        if (send.from == from && send.send.rpcName.empty() && !send.send.data.empty() &&
            send.send.data[0] == id)
            return send.send.data;
    }
    return {};
}

TEST_F(FakeNetworkTest, HelloAndWelcomeCarryTheirBytesAndTheBufferReplaysBeforeTheConnectMessage)
{
    S.manager->InitializeServer(8, 25000, false);
    Connect(A);
    EXPECT_EQ("8300000001", Hex(SentBytes(wire, "A", 131)));
    // After identifier 129 (81 in hex) come big-endian words. The last five are player 1, batch
    // size 50 (32 in hex), two batches, and the batch numbers 1 and 2. A therefore starts with the
    // view IDs 50 to 149.
    EXPECT_EQ("81000000010000000000000001000000320000000200000001"
              "00000002",
              Hex(SentBytes(wire, "S", 129)));
    EXPECT_EQ(1, A.manager->GetPlayerID());
    EXPECT_EQ(2, A.manager->GetPeerType());
    EXPECT_EQ(std::vector{Sent("OnConnectedToServer")}, A.services.messages);

    // A buffered call from the server waits for B; B's welcome goes first, the replay next,
    // and the connect message only after both.
    S.manager->CallRPC("Hit", NetworkViewID::Allocated(7), 0, kRPCAll | kRPCBuffered, Argument(5));
    Pump();
    std::vector<size_t> sentAtConnect;
    // The hook notes how many packets the server's peer had been given when a message is raised.
    // It is set after A has joined, so it sees B's connection alone.
    S.services.onMessage = [&](const RecordedNetworkMessage&)
    { sentAtConnect.push_back(S.peer->sent.size()); };
    wire.clear();
    // B's connection is played step by step after the hook is in place and the wire is cleared, so
    // what is recorded belongs to B.
    B.manager->ConnectToSingleIP("10.0.0.1", 25000, 0, "");
    B.peer->Push({kIdConnectionRequestAccepted}, S.address);
    B.manager->NetworkUpdate();
    Pump();
    const std::string welcome = Hex(SentBytes(wire, "S", 129));
    // The last 40 hex digits are 20 bytes, or five words: player 2, batch size 50, two batches,
    // numbers 3 and 4. Batches 1 and 2 already belong to A, so no view ID is handed out twice.
    EXPECT_EQ("00000002000000320000000200000003"
              "00000004",
              welcome.substr(welcome.size() - 40));
    EXPECT_EQ(2, B.manager->GetPlayerID());
    // Two packets had gone out by then, the welcome and the replayed call. A value of 1 would mean
    // that scripts heard of the player before the replay was sent.
    EXPECT_EQ(std::vector<size_t>{2}, sentAtConnect);
    EXPECT_EQ((std::vector{Sent("OnServerInitialized", 0), Sent("OnPlayerConnected", 1),
                           Sent("OnPlayerConnected", 2)}),
              S.services.messages);
    // S and A ran the call when it was made; B's run comes from the buffer and so is last.
    EXPECT_EQ((std::vector{RanCall{"S", "Hit", 6, 5}, RanCall{"A", "Hit", 6, 5}, RanCall{"B", "Hit", 6, 5}}),
              ran);
}

TEST_F(FakeNetworkTest, EachModeRunsWhereItShouldAndIsBufferedUnderItsCaller)
{
    struct Case
    {
        const char* sender;
        // The low values pick the receivers: 0 the server, 1 the others, 2 everyone, 3 one player.
        // Adding 4 asks for buffering, so 5 is "others, buffered" and 6 is "everyone, buffered".
        int32_t mode;
        // The order counts, as the lists are compared whole. A caller that is included runs the
        // call first, before it reaches the other nodes.
        std::vector<std::string> runsOn;
        // The player the call is buffered under, -1 when it is not.
        int32_t bufferedUnder;
    };
    // Mode 3 goes to B from A (relayed by S) and to A from S.
    const std::vector<Case> cases = {
        {"A", 0, {"S"}, -1},
        {"A", 1, {"S", "B"}, -1},
        {"A", 2, {"A", "S", "B"}, -1},
        {"A", 5, {"S", "B"}, 1},
        {"A", 6, {"A", "S", "B"}, 1},
        {"A", 3, {"B"}, -1},
        {"S", 1, {"A", "B"}, -1},
        {"S", 2, {"S", "A", "B"}, -1},
        {"S", 6, {"S", "A", "B"}, 0},
        {"S", 3, {"A"}, -1},
        // A server's call goes to every client whatever its mode, and a call for the server
        // alone does not run on it.
        {"S", 0, {"A", "B"}, -1},
    };
    StartAll();
    for (const Case& c : cases)
    {
        ran.clear();
        // Player -1, the unassigned view ID and a full mask each match anything, so the buffer
        // starts empty for each case.
        S.manager->RemoveRPCs(-1, NetworkViewID::Unassigned(), 0xFFFFFFFFu);
        FakeNode& from = std::string(c.sender) == "S" ? S : A;
        if (c.mode == kRPCOnePlayer)
            from.manager->CallRPCToPlayer("Hit", NetworkViewID::Allocated(7), 0, &from == &S ? 1 : 2,
                                          Argument(9));
        else
            from.manager->CallRPC("Hit", NetworkViewID::Allocated(7), 0, c.mode, Argument(9));
        Pump();
        std::vector<std::string> nodes;
        for (const RanCall& call : ran)
        {
            nodes.push_back(call.node);
            EXPECT_EQ(9, call.argument) << c.sender << " " << c.mode;
        }
        EXPECT_EQ(c.runsOn, nodes) << c.sender << " " << c.mode;
        std::vector<int32_t> bufferedUnder;
        for (const RPCBufferEntry& entry : S.manager->GetRPCBuffer())
            bufferedUnder.push_back(entry.sender);
        EXPECT_EQ(c.bufferedUnder < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.bufferedUnder},
                  bufferedUnder)
            << c.sender << " " << c.mode;
        // A client keeps no buffer of its own, not even for a buffered call that it made itself.
        EXPECT_TRUE(A.manager->GetRPCBuffer().empty());
    }
}

TEST_F(FakeNetworkTest, RemovingFromTheBufferMatchesPlayerViewAndGroup)
{
    StartAll();
    S.manager->SetDebugLevel(1);
    viewGroups = {{7, 0}, {8, 3}, {9, 3}};
    BitStream call = Argument(1);
    const auto fill = [&]
    {
        // Emptying the buffer writes a removal line to the log too, which is why the log is
        // cleared at the end of the refill and not before it.
        S.manager->RemoveRPCs(-1, NetworkViewID::Unassigned(), 0xFFFFFFFFu);
        S.manager->AddRPCToBuffer("__RPCNetworkInstantiate", 1, NetworkViewID::Unassigned(), 0, call);
        S.manager->AddRPCToBuffer("Hit", 1, NetworkViewID::Allocated(8), 3, call);
        // This call is stored under group 2 although view 8 is listed in group 3. Removing view 8
        // with the mask of group 3 leaves it in place, so the group kept with the call is what is
        // matched.
        S.manager->AddRPCToBuffer("Hit", 0, NetworkViewID::Allocated(8), 2, call);
        S.manager->AddRPCToBuffer("Hit", 2, NetworkViewID::Allocated(9), 3, call);
        log.Clear();
    };
    struct Case
    {
        int32_t player;
        NetworkViewID viewID;
        uint32_t mask;
        size_t left;
    };
    // All conditions must hold for an entry to go. The first case empties the buffer; player 1
    // alone matches the first two entries; view 8 with group 3 matches one; player 1 with group 0
    // matches just the instantiation.
    const std::vector<Case> cases = {
        {-1, NetworkViewID::Unassigned(), 0xFFFFFFFFu, 0},
        {1, NetworkViewID::Unassigned(), 0xFFFFFFFFu, 2},
        {-1, NetworkViewID::Allocated(8), 1u << 3, 3},
        {1, NetworkViewID::Unassigned(), 1u << 0, 3},
    };
    for (const Case& c : cases)
    {
        fill();
        S.manager->RemoveRPCs(c.player, c.viewID, c.mask);
        EXPECT_EQ(c.left, S.manager->GetRPCBuffer().size()) << c.player << " " << c.mask;
        EXPECT_EQ(1, log.Count(std::to_string(4 - c.left) + " RPC function were removed with RemoveRPC"));
    }
    // The last case removed the instantiation, which was first, so a "Hit" has moved to the front.
    EXPECT_EQ("Hit", S.manager->GetRPCBuffer()[0].name);
    EXPECT_EQ(
        1, log.Count("RPC __RPCNetworkInstantiate with AllocatedID: 0, player ID 1 and group 0, removed from "
                     "RPC buffer."));

    // A client asks the server: 82, the player, the packed view ID, the mask.
    fill();
    wire.clear();
    A.manager->RemoveRPCs(2, NetworkViewID::Allocated(9), 0xFFFFFFFFu);
    Pump();
    const std::vector<uint8_t> bytes = SentBytes(wire, "A", 130);
    BitStream id;
    NetworkViewID::Allocated(9).WritePacked(id);
    EXPECT_EQ("8200000002" + Hex({id.GetData(), id.GetData() + id.GetNumberOfBytesUsed()}) + "ffffffff",
              Hex(bytes));
    // Player 2 together with view 9 matches the fourth entry alone, so 3 of the 4 remain on the
    // server.
    EXPECT_EQ(3u, S.manager->GetRPCBuffer().size());
}

TEST_F(FakeNetworkTest, AClientsViewIDsComeFromItsBatchesAndItAsksForMore)
{
    StartAll();
    // The welcome gave A two batches of 50, or 100 IDs. The 101st succeeds only because A asked
    // for another batch in time and the pump in the loop delivered the answer.
    for (int i = 0; i < 101; ++i)
    {
        EXPECT_NE(NetworkViewID::Unassigned(), A.manager->AllocateViewID()) << i;
        Pump();
    }
    // The owner follows from the batch, the number divided by 50. 50 and 99 are the ends of batch
    // 1, which is A's, and 250 opens batch 5, granted to A after B had received 3 and 4.
    EXPECT_EQ(1, A.manager->GetOwner(NetworkViewID::Allocated(50)));
    EXPECT_TRUE(A.manager->IsMine(NetworkViewID::Allocated(99)));
    EXPECT_EQ(1, S.manager->GetOwner(NetworkViewID::Allocated(250)));

    // With the server's answers held back the client runs dry.
    held = true;
    log.Clear();
    // B's two batches cover exactly these 100 calls, so nothing is logged until the next one. That
    // one returns the unassigned ID and an error instead of waiting for the server.
    for (int i = 0; i < 100; ++i)
        B.manager->AllocateViewID();
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(NetworkViewID::Unassigned(), B.manager->AllocateViewID());
    EXPECT_EQ(
        1, log.Count("Failed to allocate view id because no NetworkView's were available to allocate from. "
                     "You should increase the minimum client NetworkViewID count."));
}

TEST_F(FakeNetworkTest, BadHandshakeAndBatchMessagesChangeNothing)
{
    StartAll();
    const auto malformed = [](int id)
    { return "Malformed message " + std::to_string(id) + " from 10.0.0.3|25002"; };
    struct Case
    {
        FakeNode* to;
        std::vector<uint8_t> data;
        std::string error;
    };
    const std::vector<Case> cases = {
        {&S, {131, 0, 0}, malformed(131)},
        {&S, {130, 0, 0, 0, 0}, malformed(130)},
        {&A, {130, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, malformed(130)},
        // A welcome that was not awaited, or not from the server.
        {&A, {129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 50, 0, 0, 0, 0}, malformed(129)},
        {&S, {131, 0, 0, 0, 1}, "Ignored a repeated hello from 10.0.0.3|25002"},
    };
    for (const Case& c : cases)
    {
        log.Clear();
        c.to->peer->Push(c.data, B.address);
        c.to->manager->NetworkUpdate();
        // The whole log is compared, so each bad message must give exactly one line and no side
        // report.
        EXPECT_EQ(std::vector<std::string>{c.error}, log.Texts()) << Hex(c.data);
    }
    EXPECT_EQ(2, S.manager->GetConnectionCount());
    EXPECT_EQ(1, A.manager->GetPlayerID());
    // The repeated hello did not use up a player number: the last one assigned is still B's 2.
    EXPECT_EQ(2, S.manager->GetLastAssignedPlayerID());

    // A batch from anyone but the server is dropped.
    FakeSend batch;
    // The first batch message is well formed, index 9 in 32 bits, but comes from B. The second
    // comes from the server but is cut to 16 bits. Both end in the same error, which is why the
    // count is 2.
    batch.rpcName = "__RPCReceiveViewIDBatch";
    batch.data = {0, 0, 0, 9};
    batch.bitCount = 32;
    log.Clear();
    A.peer->Push(FakePeer::RpcPacket(batch, 0), B.address);
    A.manager->NetworkUpdate();
    batch.data.resize(2);
    batch.bitCount = 16;
    A.peer->Push(FakePeer::RpcPacket(batch, 0), S.address);
    A.manager->NetworkUpdate();
    EXPECT_EQ(2, log.Count("Failed receiving RPC batch index"));
    // 450 is the first ID that batch 9 would have brought.
    EXPECT_FALSE(A.manager->IsMine(NetworkViewID::Allocated(9 * 50)));
}

TEST(NetworkWelcome, ABatchSizeOfZeroOrALyingCountIsHandled)
{
    struct Case
    {
        std::vector<uint8_t> data;
        int32_t peerType;
        bool error;
    };
    // A batch size of 0 ends the attempt, leaving peer type 0 and an error. With the false count
    // the client still connects, keeps the one batch that is there and logs nothing.
    const std::vector<Case> cases = {
        {{129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1}, 0, true},
        // Five batches claimed, one there.
        {{129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 50, 0, 0, 0, 5, 0, 0, 0, 1}, 2, false},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        FakeNode client("A", SystemAddress{0x0200000Au, 25001});
        const SystemAddress server{0x0100000Au, 25000};
        client.manager->ConnectToSingleIP("10.0.0.1", 25000, 0, "");
        client.peer->Push({kIdConnectionRequestAccepted}, server);
        // The welcome is queued behind the acceptance, so a single update handles both in order.
        // Without the acceptance first, the welcome would not be awaited.
        client.peer->Push(c.data, server);
        client.manager->NetworkUpdate();
        EXPECT_EQ(c.peerType, client.manager->GetPeerType());
        EXPECT_EQ(c.error, !log.Texts().empty());
        if (c.peerType == 2)
        {
            EXPECT_EQ(4, client.manager->GetPlayerID());
            // 60 lies in batch 1, which covers 50 to 99.
            EXPECT_TRUE(client.manager->IsMine(NetworkViewID::Allocated(60)));
        }
    }
}
} // namespace
