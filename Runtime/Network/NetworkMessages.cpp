// The network manager's own handshake (the client's hello, the server's welcome) and the
// view-ID batches handed out by the server.
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Network/Internal/NetworkManagerLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/Peer/BitStream.h"

namespace
{
// Written into both the hello and the welcome right after the message ID, so the two readers below
// expect it at that position.
constexpr uint32_t kProtocolVersion = 1;
// Client to server, without arguments; the server answers with the call named below, whose payload
// is one 32-bit batch number. Both ends register and send by these strings, so they have to match
// between peers.
constexpr const char* kRequestViewIDBatch = "__RPCRequestViewIDBatch";
constexpr const char* kReceiveViewIDBatch = "__RPCReceiveViewIDBatch";

// Callers pass the ID of the message they handle rather than the byte they read, since that read
// may be what failed.
void MalformedMessage(uint8_t id, SystemAddress sender)
{
    NetworkLogError("Malformed message %d from %s", id, SystemAddressToString(sender).c_str());
}
} // namespace

// Each callback gets this manager back through the user pointer and forwards to a member function,
// so the manager must outlive its registrations with the peer.
void NetworkManager::RegisterBuiltInRPCs()
{
    m_Peer->RegisterRpc(
        kRequestViewIDBatch,
        [](const NetRpcCall& call, void* user)
        { static_cast<NetworkManager*>(user)->RequestViewIDBatch(call); },
        this);
    m_Peer->RegisterRpc(
        kReceiveViewIDBatch,
        [](const NetRpcCall& call, void* user)
        { static_cast<NetworkManager*>(user)->ReceiveViewIDBatch(call); },
        this);
    m_Peer->RegisterRpc(
        kNetworkInstantiateRPC,
        [](const NetRpcCall& call, void* user)
        { static_cast<NetworkManager*>(user)->ReceiveNetworkInstantiate(call); },
        this);
    m_Peer->RegisterRpc(
        kNetworkDestroyRPC,
        [](const NetRpcCall& call, void* user)
        { static_cast<NetworkManager*>(user)->ReceiveNetworkDestroy(call); },
        this);
    // User calls live in the manager's own list, which lets a peer that has none of them yet be
    // given the whole set here.
    for (const auto& registered : m_RegisteredRPCs)
        RegisterWithPeer(*registered);
}

// Hands out the lowest free slot and marks it taken: with slots {true, false, true} the result is
// 1, and with all three taken the list grows and the result is 3.
int32_t NetworkManager::AllocateInitIndex()
{
    size_t index = 0;
    while (index < m_InitIndices.size() && m_InitIndices[index])
        ++index;
    if (index == m_InitIndices.size())
        m_InitIndices.push_back(true);
    m_InitIndices[index] = true;
    // A slot can have belonged to an earlier player, so every view drops what it holds for that
    // index before the new player uses it.
    for (NetworkView* view : m_AllViews)
        view->ResetForPlayer(static_cast<int32_t>(index));
    return static_cast<int32_t>(index);
}

void NetworkManager::SendClientHello(SystemAddress server)
{
    // MsgServerWelcome compares the sender with this address; without it, a direct server's
    // welcome would be refused.
    m_ServerAddress = server;
    // The scratch stream is shared by the manager's messages, so whatever the last one left must
    // go first.
    m_Scratch->Reset();
    m_Scratch->WriteUInt8(kIdClientHello);
    m_Scratch->WriteUInt32(kProtocolVersion);
    if (!SendScratch(server))
        NetworkLogError("Failed to send client init to server.");
}

// Server side of the handshake: checks the hello, enters the player in the table, answers with IDs
// and view-ID batches, then sends the buffered calls and tells the scripts.
void NetworkManager::MsgClientHello(const NetPacket& packet)
{
    BitStream stream(packet.data.data(), packet.data.size());
    uint8_t id = 0;
    uint32_t version = 0;
    if (!IsServer() || !stream.ReadUInt8(id) || !stream.ReadUInt32(version))
    {
        MalformedMessage(kIdClientHello, packet.sender);
        return;
    }
    // A second hello from a connected system would make it a second player.
    if (FindPlayerByAddress(packet.sender) != nullptr)
    {
        NetworkReport(m_DebugLevel, "Ignored a repeated hello from %s",
                      SystemAddressToString(packet.sender).c_str());
        return;
    }
    // Raised only after both checks, so a refused hello uses up no ID. From 0, the next accepted
    // client gets 1.
    const int32_t playerID = ++m_LastAssignedPlayerID;
    NetworkLogLevel(m_DebugLevel, kNetworkFullLevel, "Network protocol version %d connected",
                    static_cast<int32_t>(version));

    PlayerTableEntry entry;
    entry.playerID = playerID;
    entry.initIndex = AllocateInitIndex();
    entry.systemAddress = packet.sender;
    entry.guid = std::to_string(packet.senderGuid);
    entry.relayedByProxy = m_HelloThroughProxy;
    // The player is in the table before the welcome, the buffered calls and the script message, so
    // lookups made during those steps find it.
    m_Players.push_back(entry);

    m_Scratch->Reset();
    m_Scratch->WriteUInt8(kIdServerWelcome);
    m_Scratch->WriteUInt32(kProtocolVersion);
    // Signed IDs travel as their 32-bit pattern and are cast back by the client. The order of
    // fields from here on must match the reads in MsgServerWelcome.
    m_Scratch->WriteUInt32(static_cast<uint32_t>(m_PlayerID));
    m_Scratch->WriteUInt32(static_cast<uint32_t>(playerID));
    const uint32_t batchSize = m_ViewIDAllocator.GetBatchSize();
    m_Scratch->WriteUInt32(batchSize);
    // A minimum below 1 still hands out one batch rather than wrapping the count.
    const uint32_t minimum =
        m_MinimumAllocatableViewIDs < 1 ? 1u : static_cast<uint32_t>(m_MinimumAllocatableViewIDs);
    // Rounds up to whole batches: a minimum of 100 with batches of 30 gives 99 / 30 + 1 = 4, and
    // with batches of 50 gives 99 / 50 + 1 = 2.
    const uint32_t count = (minimum - 1) / batchSize + 1;
    std::vector<uint32_t> batches;
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t batch = m_ViewIDAllocator.AddBatchOwner(playerID);
        if (batch < 0)
            break;
        batches.push_back(static_cast<uint32_t>(batch));
    }
    // Written after the loop because the allocator may run out early; the number sent is that of
    // the batches really assigned.
    m_Scratch->WriteUInt32(static_cast<uint32_t>(batches.size()));
    for (uint32_t batch : batches)
        m_Scratch->WriteUInt32(batch);
    NetworkLogLevel(m_DebugLevel, kNetworkFullLevel, "Allocated %d batches of size %d for player %d",
                    static_cast<int32_t>(batches.size()), static_cast<int32_t>(batchSize), playerID);
    if (SendScratch(packet.sender))
        NetworkLogLevel(m_DebugLevel, 1, "Sent initalization to player %d", playerID);
    else
        NetworkLogError("Failed to send initialization message to new client");

    SendRPCBuffer(entry);
    SendToAll(kOnPlayerConnected, playerID);
}

// Client side of the handshake. All fixed fields are read before any member changes, so a refused
// welcome leaves the manager as it was. Taking one sets the peer type to 2, which makes a second
// welcome fail the first test.
void NetworkManager::MsgServerWelcome(const NetPacket& packet)
{
    // Only a client waiting for its server's welcome takes one.
    const bool awaited =
        m_PeerType == 0 && m_Peer->IsActive() &&
        (packet.sender == m_ServerAddress || (m_UseProxy && packet.sender == m_ProxyAddress));
    BitStream stream(packet.data.data(), packet.data.size());
    uint8_t id = 0;
    uint32_t version = 0;
    uint32_t serverID = 0;
    uint32_t ownID = 0;
    uint32_t batchSize = 0;
    uint32_t count = 0;
    if (!awaited || !stream.ReadUInt8(id) || !stream.ReadUInt32(version) || !stream.ReadUInt32(serverID) ||
        !stream.ReadUInt32(ownID) || !stream.ReadUInt32(batchSize) || !stream.ReadUInt32(count))
    {
        MalformedMessage(kIdServerWelcome, packet.sender);
        return;
    }
    if (batchSize == 0)
    {
        NetworkLogError("The server's welcome from %s has a view ID batch size of 0",
                        SystemAddressToString(packet.sender).c_str());
        return;
    }
    m_PlayerID = static_cast<int32_t>(ownID);
    m_ViewIDAllocator.Reset(batchSize, static_cast<uint32_t>(m_MinimumAllocatableViewIDs),
                            static_cast<int32_t>(serverID), m_PlayerID);
    // A count that lies about the batches that follow takes those that are there.
    uint32_t batch = 0;
    for (uint32_t i = 0; i < count && stream.ReadUInt32(batch); ++i)
        m_ViewIDAllocator.AddOwnBatch(batch);

    // The server is entered as a player in the client's own table, so it can be looked up by ID or
    // address like any other.
    PlayerTableEntry server;
    server.playerID = static_cast<int32_t>(serverID);
    server.systemAddress = packet.sender;
    m_Players.push_back(server);
    m_PeerType = 2;
    // One bit per group: sending starts enabled for all 32.
    m_SendingGroups = 0xFFFFFFFFu;
    // From here on the proxy stands in for the server: batch requests go to its address, and
    // ReceiveViewIDBatch accepts answers only from it.
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    SendToAll(kOnConnectedToServer, std::nullopt);
    NetworkLogLevel(m_DebugLevel, 1, "Set player ID to %d\n", m_PlayerID);
}

void NetworkManager::RequestViewIDBatch(const NetRpcCall& call)
{
    // -1 means the sender is not in the player table, so no batch can be given an owner.
    const int32_t playerID = GetPlayerIDForAddress(call.sender);
    if (!IsServer() || playerID == -1)
    {
        NetworkReport(m_DebugLevel, "Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    // A negative result means no batch was assigned, and the client then gets no answer.
    const int32_t batch = m_ViewIDAllocator.AddBatchOwner(playerID);
    if (batch < 0)
        return;
    BitStream answer;
    answer.WriteUInt32(static_cast<uint32_t>(batch));
    if (SendCall(kReceiveViewIDBatch, answer, false, call.sender))
        NetworkLogLevel(m_DebugLevel, kNetworkFullLevel, "Sent batch %d of size %d to %d\n", batch,
                        static_cast<int32_t>(m_ViewIDAllocator.GetBatchSize()), playerID);
    else
        NetworkReport(m_DebugLevel, "Failed to send RPC batch to client!");
}

void NetworkManager::ReceiveViewIDBatch(const NetRpcCall& call)
{
    // Bits are rounded up to whole bytes: 32 bits take 4 bytes, 33 take 5.
    BitStream payload(call.payload, (call.bitCount + 7) / 8);
    uint32_t batch = 0;
    if (call.bitCount < 32 || !payload.ReadUInt32(batch) || !IsClient() || call.sender != m_ServerAddress)
    {
        NetworkReport(m_DebugLevel, "Failed receiving RPC batch index");
        return;
    }
    // The outstanding request is settled only when the allocator took the batch.
    if (m_ViewIDAllocator.AddOwnBatch(batch))
        m_ViewIDAllocator.ReceivedRequestedBatch();
}

// Tops up the allocator, then takes an ID from it. A server gains its batches at once; a client's
// arrive with a later packet, so this call can only draw on those it already holds. Callers must
// be ready for the unassigned ID, which is returned after the error is logged.
NetworkViewID NetworkManager::AllocateViewID()
{
    const uint32_t needed = m_ViewIDAllocator.BatchesToRequest();
    if (IsClient())
    {
        // Noted before sending; ReceiveViewIDBatch reports the arrivals back to the allocator.
        m_ViewIDAllocator.AddRequestedBatches(needed);
        for (uint32_t i = 0; i < needed; ++i)
        {
            if (!SendCall(kRequestViewIDBatch, BitStream(), false, m_ServerAddress))
                NetworkLogError("Failed to request view id batch");
        }
    }
    else if (IsServer())
    {
        for (uint32_t i = 0; i < needed; ++i)
        {
            // Two steps: the server is recorded as the batch's owner, then the batch joins the IDs
            // it can allocate from. Failure of either ends the top-up, but the allocation below is
            // still tried.
            const int32_t batch = m_ViewIDAllocator.AddBatchOwner(m_PlayerID);
            if (batch < 0 || !m_ViewIDAllocator.AddServerBatch(static_cast<uint32_t>(batch)))
                break;
        }
    }
    const NetworkViewID viewID = m_ViewIDAllocator.AllocateViewID();
    if (viewID == NetworkViewID::Unassigned())
        NetworkLogError(
            "Failed to allocate view id because no NetworkView's were available to allocate from. "
            "You should increase the minimum client NetworkViewID count.");
    NetworkLogLevel(m_DebugLevel, 1, "Allocating view ID %s.\n", viewID.ToString().c_str());
    return viewID;
}
