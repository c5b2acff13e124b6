// The network manager's remote procedure calls: routing by mode and peer type, the server's
// relay of what clients send, and the buffer replayed to players who join later.
#include "Runtime/Network/Internal/NetworkManagerLog.h"
#include "Runtime/Network/Internal/NetworkRPCDefaults.h"
#include "Runtime/Network/Internal/NetworkRPCStream.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/Peer/BitStream.h"

#include <algorithm>

// Streams fill each byte from the high bit down, while WriteBits takes its value from the low end,
// hence the shift. For 11 bits, one whole byte is copied and 3 bits remain: a last byte of
// 10100000 shifted right by 5 gives 101. The data must hold the bit count rounded up to whole
// bytes.
BitStream StreamOfBits(const uint8_t* data, uint64_t bitCount)
{
    BitStream stream;
    const size_t whole = static_cast<size_t>(bitCount / 8);
    stream.WriteBytes(data, whole);
    const uint32_t rest = static_cast<uint32_t>(bitCount % 8);
    // With no bits left over, data[whole] would lie just past the end, so it must not be read.
    if (rest != 0)
        stream.WriteBits(data[whole] >> (8 - rest), rest);
    return stream;
}

// Copying by value lets the two streams stand at different bit positions, as they do after a
// header of odd length. 70 unread bits go over as 32, 32 and 6. The source is left read to its
// end, so pass a copy if it is needed again.
void CopyUnreadBits(BitStream& from, BitStream& to)
{
    uint64_t value = 0;
    while (from.GetNumberOfUnreadBits() >= 32 && from.ReadBits(value, 32))
        to.WriteBits(value, 32);
    const uint32_t rest = static_cast<uint32_t>(from.GetNumberOfUnreadBits());
    if (rest != 0 && from.ReadBits(value, rest))
        to.WriteBits(value, rest);
}

// The static is made on first use, so the hooks can be set from other files' static initializers
// regardless of their order. The reference lets SetDefaultNetworkRPCHooks replace them in place.
NetworkRPCHooks& DefaultNetworkRPCHooks()
{
    static NetworkRPCHooks hooks;
    return hooks;
}

void SetDefaultNetworkRPCHooks(NetworkRPCHooks hooks)
{
    DefaultNetworkRPCHooks() = std::move(hooks);
}

// Kept outside the manager, so names can be registered before one exists.
std::vector<std::string>& ScriptRPCNames()
{
    static std::vector<std::string> names;
    return names;
}

// Registering a name twice does no harm: the list is searched first, and RegisterRPC makes the
// same test on its own list.
void NetworkManager::RegisterScriptRPCName(const char* name)
{
    std::vector<std::string>& names = ScriptRPCNames();
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.emplace_back(name);
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->RegisterRPC(name);
}

void NetworkManager::RegisterRPC(const std::string& name)
{
    for (const auto& registered : m_RegisteredRPCs)
    {
        if (registered->name == name)
            return;
    }
    // Each entry is allocated on its own because the peer is given a raw pointer to it. Stored by
    // value, the entries would move when the vector grows, and that pointer would dangle.
    m_RegisteredRPCs.push_back(std::make_unique<RegisteredRPC>(RegisteredRPC{this, name}));
    RegisterWithPeer(*m_RegisteredRPCs.back());
}

void NetworkManager::RegisterWithPeer(RegisteredRPC& registered)
{
    // The callback captures nothing; the user pointer leads it back to the manager and the name.
    // The entry must therefore outlive its registration with the peer.
    m_Peer->RegisterRpc(
        registered.name.c_str(),
        [](const NetRpcCall& call, void* user)
        {
            const auto* entry = static_cast<const RegisteredRPC*>(user);
            entry->manager->ReceiveRPC(entry->name, call);
        },
        &registered);
}

// The payload must already start with the view ID and mode bits that ReceiveRPC expects, as
// CallRPC builds it. When the manager is neither server nor client, nothing is sent.
void NetworkManager::SendRPC(const std::string& name, int32_t mode, const BitStream& payload,
                             const NetworkViewID& viewID, int32_t group)
{
    if (IsServer())
    {
        // Whatever the mode, a server's call goes to every client; a call for all has already
        // run here.
        BroadcastRPC(name, payload, SystemAddress{}, true, group);
        NetworkLogLevel(m_DebugLevel, 1, "Sent RPC call '%s' to all connected clients\n", name.c_str());
        // Kept under the server's own player ID, so RemoveRPCs can select it by sender. This
        // happens even with no client connected, since the buffer is for those who join later.
        if ((mode & kRPCBuffered) != 0)
            AddRPCToBuffer(name, m_PlayerID, viewID, group, payload);
    }
    else if (IsClient())
    {
        // The server buffers what it receives; a client never does.
        if (!SendCall(name, payload, true, m_ServerAddress))
            NetworkReport(m_DebugLevel, "Couldn't send RPC function '%s' to server\n", name.c_str());
    }
}

// The excluded address is the sender of a relayed call, who must not get it back; an empty address
// leaves out no connected player. A failed send is reported and the loop goes on to the remaining
// players.
void NetworkManager::BroadcastRPC(const std::string& name, const BitStream& payload, SystemAddress excluded,
                                  bool timestamp, int32_t group)
{
    for (const PlayerTableEntry& entry : m_Players)
    {
        if (entry.systemAddress == excluded || entry.isDisconnected ||
            !MaySendGroupTo(entry.systemAddress, group))
            continue;
        if (!SendCall(name, payload, timestamp, entry.systemAddress))
            NetworkReport(m_DebugLevel, "Couldn't send RPC function '%s'\n", name.c_str());
    }
}

void NetworkManager::SendRPCToPlayer(const std::string& name, const PlayerTableEntry& entry,
                                     const BitStream& payload, int32_t group)
{
    // A call in a group that is switched off for this player is dropped without a message.
    if (!HasGroupBit(entry.sendGroups, group))
        return;
    if (!SendCall(name, payload, true, entry.systemAddress))
        NetworkReport(m_DebugLevel, "Couldn't send RPC function '%s'\n", name.c_str());
}

// The payload has to be the complete call with its header, because each receiver parses it again
// in ReceiveRPC.
void NetworkManager::ForwardReceivedRPC(const std::string& name, int32_t mode, const NetworkViewID& viewID,
                                        int32_t group, SystemAddress sender, const BitStream& payload)
{
    // The low two bits name the receivers; the buffered flag is tested on the full mode further
    // down.
    const int32_t receivers = mode & 3;
    if (m_DebugLevel >= kNetworkFullLevel)
        NetworkLogLevel(m_DebugLevel, kNetworkFullLevel, "Relay RPC - name: %s - mode %d - sender %s",
                        name.c_str(), receivers, SystemAddressToString(sender).c_str());
    // Only calls for others or all travel on and are kept; a call for the server alone or for
    // one player is done once it has arrived.
    if (!IsServer() || (receivers != kRPCOthers && receivers != kRPCAll))
        return;
    BroadcastRPC(name, payload, sender, true, group);
    // Stored under the player who made the call, not the server, so that player's calls can be
    // removed later by ID.
    if ((mode & kRPCBuffered) != 0)
        AddRPCToBuffer(name, GetPlayerIDForAddress(sender), viewID, group, payload);
}

// The payload is the one ReceiveRPC rebuilt with the relay bit cleared, so the target runs the
// call instead of trying to pass it on.
void NetworkManager::RelayTargetedRPC(const std::string& name, const BitStream& payload,
                                      int32_t targetPlayerID)
{
    const PlayerTableEntry* target = FindPlayer(targetPlayerID);
    if (target == nullptr)
    {
        NetworkReport(m_DebugLevel, "Couldn't relay RPC call '%s' because the player %d is not connected",
                      name.c_str(), targetPlayerID);
        return;
    }
    if (!SendCall(name, payload, true, target->systemAddress))
        NetworkReport(m_DebugLevel, "Couldn't relay RPC call '%s'", name.c_str());
}

// The header is the view ID, three mode bits and, for a call to one player, a relay bit with
// perhaps a target ID; what remains unread is the arguments. Relaying and buffering come before
// the local call, and a malformed call, an unknown view or a disabled group ends it before either.
void NetworkManager::ReceiveRPC(const std::string& name, const NetRpcCall& call)
{
    // This copy is read forward as the header is parsed, while call.payload stays whole for the
    // relay below.
    BitStream payload = StreamOfBits(call.payload, call.bitCount);
    NetworkViewID viewID;
    uint64_t mode = 0;
    if (!viewID.ReadPacked(payload) || !payload.ReadBits(mode, 3))
    {
        NetworkLogError("Malformed message %d from %s", kIdRpc, SystemAddressToString(call.sender).c_str());
        return;
    }
    const int32_t modeValue = static_cast<int32_t>(mode);
    // The sender's text is made only when the line is logged: every call passes here.
    if (m_DebugLevel >= kNetworkFullLevel)
        NetworkLogLevel(m_DebugLevel, kNetworkFullLevel, "Received RPC '%s'- mode %d - sender %s",
                        name.c_str(), modeValue & 3, SystemAddressToString(call.sender).c_str());
    if ((modeValue & 3) == kRPCOnePlayer)
    {
        bool relay = false;
        if (!payload.ReadBit(relay))
        {
            NetworkLogError("Malformed message %d from %s", kIdRpc,
                            SystemAddressToString(call.sender).c_str());
            return;
        }
        if (relay)
        {
            uint32_t target = 0;
            if (!payload.ReadUInt32(target))
            {
                NetworkLogError("Malformed message %d from %s", kIdRpc,
                                SystemAddressToString(call.sender).c_str());
                return;
            }
            NetworkLogLevel(m_DebugLevel, kNetworkFullLevel, "%d", static_cast<int32_t>(target));
            // Only the server passes a call on; a client asked to is being lied to.
            if (!IsServer())
            {
                NetworkReport(m_DebugLevel, "Couldn't relay RPC call '%s'", name.c_str());
                return;
            }
            // The header is written anew instead of copied: a relay bit of 1 and the 32-bit target
            // become a single 0, so the relayed call is 32 bits shorter. The arguments follow from
            // where reading stopped.
            BitStream relayed;
            viewID.WritePacked(relayed);
            relayed.WriteBits(mode, 3);
            relayed.Write0();
            CopyUnreadBits(payload, relayed);
            RelayTargetedRPC(name, relayed, static_cast<int32_t>(target));
            return;
        }
    }
    // If the viewGroup hook is set, it alone decides, and FindNetworkView is not asked. A group
    // without a value means that the view is unknown.
    std::optional<int32_t> group;
    if (m_RPCHooks.viewGroup)
        group = m_RPCHooks.viewGroup(viewID);
    else if (const NetworkView* view = FindNetworkView(viewID))
        group = static_cast<int32_t>(view->GetGroup());
    if (!group.has_value())
    {
        NetworkLogError("Could't invoke RPC function '%s' because the networkView '%s' doesn't exist",
                        name.c_str(), viewID.ToString().c_str());
        return;
    }
    // Tested before anything travels on, so a call refused here is neither run, relayed nor
    // buffered.
    if (!MayReceiveGroupFrom(call.sender, *group))
    {
        NetworkLogLevel(m_DebugLevel, 1, "RPC %s is ignored since the group of the network view is disabled.",
                        name.c_str());
        return;
    }
    // The whole call is copied only when it travels on.
    const int32_t receivers = modeValue & 3;
    // This is the same test as in ForwardReceivedRPC, made early to spare the copy. The two must
    // change together, or calls would be copied for nothing or not forwarded at all.
    const bool travels = IsServer() && (receivers == kRPCOthers || receivers == kRPCAll);
    if (travels)
        ForwardReceivedRPC(name, modeValue, viewID, *group, call.sender,
                           StreamOfBits(call.payload, call.bitCount));
    else if (m_DebugLevel >= kNetworkFullLevel)
        NetworkLogLevel(m_DebugLevel, kNetworkFullLevel, "Relay RPC - name: %s - mode %d - sender %s",
                        name.c_str(), receivers, SystemAddressToString(call.sender).c_str());
    // A server without an invoke hook has still relayed and buffered the call by this point.
    if (!m_RPCHooks.invoke)
        return;
    ReceivedRPC received;
    received.name = name.c_str();
    received.viewID = viewID;
    received.mode = modeValue;
    received.sender = call.sender;
    // Milliseconds become seconds, so 2500 gives 2.5. A call without a timestamp gets the present
    // time.
    received.timestamp = static_cast<double>(call.hasTimestamp ? call.timestamp : GetTimestamp()) / 1000.0;
    // Points at the local stream, already read up to the first argument, so the hook may use it
    // only while it runs.
    received.arguments = &payload;
    received.manager = this;
    m_RPCHooks.invoke(received);
}

// The entry owns a copy of the bytes, as the caller's stream may be gone when it is replayed. The
// bit count is kept beside them because the bytes are rounded up: 11 bits take two bytes. Equal
// calls are not merged; each is kept and replayed.
void NetworkManager::AddRPCToBuffer(const std::string& name, int32_t sender, const NetworkViewID& viewID,
                                    int32_t group, const BitStream& payload)
{
    RPCBufferEntry entry;
    entry.name = name;
    entry.viewID = viewID;
    entry.sender = sender;
    entry.group = group;
    entry.payload.assign(payload.GetData(), payload.GetData() + payload.GetNumberOfBytesUsed());
    entry.bitCount = static_cast<uint32_t>(payload.GetNumberOfBitsUsed());
    m_RPCBuffer.push_back(std::move(entry));
    NetworkLogLevel(m_DebugLevel, 1, "Added RPC '%s' to buffer.", name.c_str());
}

// Calls go out oldest first, in the order they were buffered, with their original headers, so
// ReceiveRPC treats them like live ones. The buffer is not emptied, since the next player to join
// needs it too. A failed send is logged and the rest are still tried.
void NetworkManager::SendRPCBuffer(const PlayerTableEntry& player)
{
    for (const RPCBufferEntry& entry : m_RPCBuffer)
    {
        if (!m_Peer->SendRpc(entry.name.c_str(), entry.payload.data(), entry.bitCount, true,
                             player.systemAddress, false))
            NetworkLogError("Couldn't send buffered RPCs to client");
    }
}

// A client only sends the request; the buffer is the server's. There an entry must match group,
// view and player all at once. An unassigned view stands for any view and player -1 for any
// player, so player 3 with an unassigned view removes what player 3 buffered in the groups of the
// mask.
void NetworkManager::RemoveRPCs(int32_t playerID, const NetworkViewID& viewID, uint32_t groupMask)
{
    if (IsClient())
    {
        m_Scratch->Reset();
        m_Scratch->WriteUInt8(kIdRemoveRPCs);
        // A player ID of -1 travels as 4294967295 and turns back into -1 through the cast in
        // MsgRemoveBufferedRPCs.
        m_Scratch->WriteUInt32(static_cast<uint32_t>(playerID));
        viewID.WritePacked(*m_Scratch);
        m_Scratch->WriteUInt32(groupMask);
        if (SendScratch(m_ServerAddress))
            NetworkLogLevel(m_DebugLevel, 1, "Sent remove RPCs player command to server");
        else
            NetworkReport(m_DebugLevel, "Failed to send remove RPCs command to network");
        return;
    }
    const bool anyView = viewID == NetworkViewID::Unassigned();
    int32_t removed = 0;
    // The loop head has no increment, because erase already returns the next entry; stepping again
    // would skip one.
    for (auto entry = m_RPCBuffer.begin(); entry != m_RPCBuffer.end();)
    {
        if (HasGroupBit(groupMask, entry->group) && (anyView || entry->viewID == viewID) &&
            (playerID == -1 || playerID == entry->sender))
        {
            // Logged before the erase, which destroys the name and view ID being printed.
            NetworkLogLevel(
                m_DebugLevel, 1, "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.",
                entry->name.c_str(), entry->viewID.ToString().c_str(), entry->sender, entry->group);
            entry = m_RPCBuffer.erase(entry);
            ++removed;
        }
        else
            ++entry;
    }
    NetworkLogLevel(m_DebugLevel, 1, "%d RPC function were removed with RemoveRPC", removed);
}

// The fields are read in the order in which a client's RemoveRPCs writes them. A short message
// removes nothing.
void NetworkManager::MsgRemoveBufferedRPCs(const NetPacket& packet)
{
    BitStream stream(packet.data.data(), packet.data.size());
    uint8_t id = 0;
    uint32_t playerID = 0;
    NetworkViewID viewID;
    uint32_t mask = 0;
    if (!stream.ReadUInt8(id) || !stream.ReadUInt32(playerID) || !viewID.ReadPacked(stream) ||
        !stream.ReadUInt32(mask))
    {
        NetworkLogError("Malformed message %d from %s", kIdRemoveRPCs,
                        SystemAddressToString(packet.sender).c_str());
        return;
    }
    RemoveRPCs(static_cast<int32_t>(playerID), viewID, mask);
}

// A call for all runs here first, through the hook, and is then sent. On a client it still runs
// only once, because the server leaves the sender out when it relays.
void NetworkManager::CallRPC(const std::string& name, const NetworkViewID& viewID, int32_t group,
                             int32_t mode, const BitStream& arguments)
{
    BitStream payload;
    viewID.WritePacked(payload);
    payload.WriteBits(static_cast<uint64_t>(mode), 3);
    // Measured rather than assumed, since it includes the packed view ID; the local run needs it
    // to find the first argument.
    const uint64_t headerBits = payload.GetNumberOfBitsUsed();
    // Reading moves a stream's position and the caller's arguments are const, so a copy is read
    // instead.
    BitStream args = StreamOfBits(arguments.GetData(), arguments.GetNumberOfBitsUsed());
    CopyUnreadBits(args, payload);
    if ((mode & 3) == kRPCAll && m_RPCHooks.invoke)
    {
        BitStream local = StreamOfBits(payload.GetData(), payload.GetNumberOfBitsUsed());
        uint64_t skipped = 0;
        // The header is read past in steps of at most 32 bits; one of 35 bits takes 32 and then 3.
        // The hook then sees the arguments just as it would for a received call.
        for (uint64_t bits = headerBits; bits > 0;)
        {
            const uint32_t count = bits > 32 ? 32 : static_cast<uint32_t>(bits);
            local.ReadBits(skipped, count);
            bits -= count;
        }
        ReceivedRPC received;
        received.name = name.c_str();
        received.viewID = viewID;
        received.mode = mode;
        received.sender = GetOwnAddress();
        received.timestamp = static_cast<double>(GetTimestamp()) / 1000.0;
        received.arguments = &local;
        received.manager = this;
        m_RPCHooks.invoke(received);
    }
    SendRPC(name, mode, payload, viewID, group);
}

// A target in the player table gets the call directly, with a relay bit of 0. A client that does
// not know the target sends a bit of 1 and the ID to player 0, the server, which passes it on in
// RelayTargetedRPC.
void NetworkManager::CallRPCToPlayer(const std::string& name, const NetworkViewID& viewID, int32_t group,
                                     int32_t targetPlayerID, const BitStream& arguments)
{
    BitStream payload;
    viewID.WritePacked(payload);
    payload.WriteBits(kRPCOnePlayer, 3);
    const PlayerTableEntry* target = FindPlayer(targetPlayerID);
    if (target != nullptr)
        payload.Write0();
    else if (IsClient())
    {
        payload.Write1();
        payload.WriteUInt32(static_cast<uint32_t>(targetPlayerID));
        target = FindPlayer(0);
    }
    // Reached by a server whose target is not in its table, and by a client that has no entry for
    // player 0 either.
    if (target == nullptr)
    {
        NetworkLogError("Can't send RPC function because the target is not connected to the server.");
        return;
    }
    BitStream args = StreamOfBits(arguments.GetData(), arguments.GetNumberOfBitsUsed());
    CopyUnreadBits(args, payload);
    // The group is checked against the entry the packet goes to, which for a relayed call is
    // player 0 and not the final target.
    SendRPCToPlayer(name, *target, payload, group);
}
