// The network manager's per-frame pump and what each of the peer's packets does.
#include <thread>

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/Internal/NetworkManagerLog.h"
#include "Runtime/Network/NetworkManager.h"

namespace
{
constexpr double kInternalPingTimeout = 5.0;
// An unconnected pong: its identifier and the ping's 8-byte time.
constexpr size_t kPongSize = 9;

// The fewest bytes a packet of a handled identifier has; 1 for those with no fields.
size_t MinimumPacketSize(uint8_t id)
{
    return id == kIdUnconnectedPong ? kPongSize : 1;
}
} // namespace

void NetworkManager::FailedToConnect(int32_t error)
{
    SendToAll(kOnFailedToConnect, error);
}

// The first packet is taken before the internal ping's timeout is checked; pings and the tester
// are updated next, then packets are handled until the peer has none. View states go out last, so
// they follow whatever this frame's packets changed.
void NetworkManager::NetworkUpdate()
{
    m_CurrentPacket = nullptr;
    // With the queue stopped nothing is received and packets stay in the peer; the timeout, the
    // pings and state sending below still run.
    NetPacketPtr packet = m_MessageQueueRunning ? m_Peer->Receive() : nullptr;
    if (m_InternalPingPending && m_Services.realtime() - m_InternalPingStart > kInternalPingTimeout)
    {
        // Cleared before the failure is announced, so one ping fails once. A pong already taken
        // above but handled later in this call then finds nothing pending and starts no
        // connection.
        m_InternalPingPending = false;
        NetworkReport(m_DebugLevel, "Unable to connect internally to NAT target(s), no response.");
        FailedToConnect(kConnectionInternalDirectConnectFailed);
    }
    m_Pings.Update();
    if (m_ConnectionTester != nullptr)
        m_TesterStatus = m_ConnectionTester->Update();

    while (packet != nullptr)
    {
        const std::vector<uint8_t>& data = packet->data;
        // A stamped packet starts with the timestamp identifier and its time, and the message's
        // own identifier follows, as NetworkView::PackState writes it. The size must exceed
        // kTimestampedIdOffset before that byte is read.
        const bool stamped = !data.empty() && data[0] == kIdTimestamp;
        if (data.empty() || (stamped && data.size() <= kTimestampedIdOffset))
            NetworkLogError("Malformed message %d from %s", data.empty() ? -1 : data[0],
                            SystemAddressToString(packet->sender).c_str());
        else
        {
            // Points at the packet only while its handler runs; it is cleared before the packet is
            // released, so it never dangles.
            m_CurrentPacket = packet.get();
            ProcessPacket(*packet, stamped ? data[kTimestampedIdOffset] : data[0]);
            m_CurrentPacket = nullptr;
        }
        packet.reset();
        // A handler may have stopped the queue or the peer; what is left waits in the peer.
        if (!m_MessageQueueRunning || !m_Peer->IsActive())
            break;
        packet = m_Peer->Receive();
    }

    if (!m_Peer->IsActive())
        return;
    const double now = m_Services.realtime();
    // A rate at or below 0, or NaN, sends no state at all.
    if (m_SendRate > 0.0f && now > m_LastStateSendTime + 1.0 / static_cast<double>(m_SendRate) &&
        !m_Players.empty())
    {
        // Set to now rather than advanced by the interval, so a long frame is followed by no burst
        // of catch-up sends. At a rate of 20 the interval is 0.05 s: after a send at 10.00, an
        // update at 10.04 sends nothing and one at 10.06 does.
        m_LastStateSendTime = now;
        SendStates();
    }
    std::this_thread::yield();
}

// The identifier is passed in because a stamped packet's first byte is not its message identifier.
// The size is checked only as far as MinimumPacketSize goes; the Msg handlers get the whole
// packet.
void NetworkManager::ProcessPacket(const NetPacket& packet, uint8_t id)
{
    const std::string sender = SystemAddressToString(packet.sender);
    if (packet.data.size() < MinimumPacketSize(id))
    {
        NetworkLogError("Malformed message %d from %s", id, sender.c_str());
        return;
    }
    switch (id)
    {
    case kIdInternalPing:
        break;
    case kIdRpc:
    {
        const std::string error =
            m_Peer->HandleRpcPacket(packet.data.data(), packet.data.size(), packet.sender);
        if (!error.empty())
            NetworkReport(m_DebugLevel, "%s", error.c_str());
        break;
    }
    case kIdConnectionRequestAccepted:
        // The facilitator is matched first and leaves early: it gets no hello. For the rest, a
        // server sends its proxy the server init, a peer using the proxy sends it a proxied hello,
        // and an address other than the proxy's gets the plain client hello.
        if (packet.sender == m_FacilitatorAddress)
        {
            FacilitatorConnected(packet.sender);
            break;
        }
        if (IsServer() && packet.sender == m_ProxyAddress)
            SendProxyServerInit(packet.sender);
        else if (m_UseProxy && packet.sender == m_ProxyAddress)
            SendProxiedClientHello(packet.sender);
        else if (packet.sender != m_ProxyAddress)
            SendClientHello(packet.sender);
        NetworkLogLevel(m_DebugLevel, 1, "Connected to %s\n", sender.c_str());
        break;
    case kIdConnectionAttemptFailed:
        NetworkLogError("The connection request to %s failed. Are you sure the server can be connected to?",
                        sender.c_str());
        FailedToConnect(kConnectionFailed);
        break;
    case kIdAlreadyConnected:
        NetworkReport(
            m_DebugLevel,
            "Failed to connect to %s because this system is already connected. This can occur when the "
            "network connection is disconnected too quickly for the remote system to receive the "
            "disconnect notification, for example when using Network.Disconnect(0).",
            sender.c_str());
        FailedToConnect(kConnectionAlreadyConnected);
        break;
    case kIdNewIncomingConnection:
        // Tested before the server case, since the tester's connection would otherwise be logged
        // as an ordinary one on a server and closed on a peer that is no server.
        if (IsTesterConnectingBack(packet.sender))
        {
            // The public-address test passed; the connection stays open, its end is ignored.
            NetworkLogLevel(m_DebugLevel, 1, "Connection tester connected back from %s", sender.c_str());
            m_TesterStatus = 2;
            m_TesterConnectBack = packet.sender;
            m_ConnectionTester->ConnectedBack();
        }
        else if (IsServer())
            NetworkLogLevel(m_DebugLevel, 1, "New connection established (%s)", sender.c_str());
        else
        {
            m_Peer->CloseConnection(packet.sender, true);
            NetworkReport(m_DebugLevel, "New incoming connection but not a server.");
        }
        break;
    case kIdNoFreeIncomingConnections:
        NetworkLogError("The system we attempted to connect to is not accepting new connections.");
        FailedToConnect(kConnectionTooManyConnectedPlayers);
        break;
    case kIdDisconnectionNotification:
    case kIdConnectionLost:
        // Both endings share one path; the identifier goes along because it becomes the reason
        // scripts receive.
        ConnectionEnded(packet, id);
        break;
    case kIdRsaPublicKeyMismatch:
        NetworkLogError(
            "We preset an RSA public key which does not match what the system we connected to is using.");
        FailedToConnect(kConnectionRSAPublicKeyMismatch);
        break;
    case kIdConnectionBanned:
        NetworkLogError("We are banned from the system we attempted to connect to.");
        FailedToConnect(kConnectionBanned);
        break;
    case kIdInvalidPassword:
        // Only the text differs between proxy and server; scripts get the same error code for
        // both.
        if (packet.sender == m_ProxyAddress)
            NetworkLogError(
                "The proxy server is using a password and has refused our connection because we did not "
                "set it correctly.");
        else
            NetworkLogError(
                "The remote system is using a password and has refused our connection because we did "
                "not set the correct password.");
        FailedToConnect(kConnectionInvalidPassword);
        break;
    case kIdModifiedPacket:
        NetworkLogError("A packet has been tampered with in transit.");
        break;
    case kIdUnconnectedPong:
        NetworkLogLevel(m_DebugLevel, 0, "Received pong from %s", sender.c_str());
        if (m_InternalPingPending)
        {
            // Cleared before connecting: if several targets answer, the first pong decides the
            // address and port, and later ones are only logged.
            m_InternalPingPending = false;
            ConnectAfterStartup(SystemAddressIP(packet.sender), packet.sender.port, m_ConnectPassword);
        }
        break;
    case kIdStateUpdate:
    case kIdInitialState:
        MsgStateUpdate(packet);
        break;
    case kIdServerWelcome:
        MsgServerWelcome(packet);
        break;
    case kIdRemoveRPCs:
        // Only a server acts on this request; elsewhere it is logged as malformed and dropped.
        if (IsServer())
            MsgRemoveBufferedRPCs(packet);
        else
            NetworkLogError("Malformed message %d from %s", id, sender.c_str());
        break;
    case kIdClientHello:
        MsgClientHello(packet);
        break;
    case kIdNatTargetNotConnected:
    case kIdNatTargetUnresponsive:
    case kIdNatPunchthroughFailed:
    case kIdNatPunchthroughSucceeded:
        MsgNatOutcome(packet, id);
        break;
    case kIdNatPunchTarget:
        MsgNatPunchTarget(packet);
        break;
    case kIdProxyServerInit:
        MsgProxyServerInit(packet);
        break;
    case kIdRelayedByProxy:
        MsgRelayedByProxy(packet);
        break;
    default:
        NetworkReport(m_DebugLevel, "Unhandled message %d from %s", id, sender.c_str());
        break;
    }
}

// Sorts the lost connection by its address, special peers first: tester, facilitator, proxy. What
// remains is a player on a server, or the server itself on a client. The order matters, since
// ClientDisconnected logs an error for an address outside the player table.
void NetworkManager::ConnectionEnded(const NetPacket& packet, uint8_t id)
{
    if (packet.sender == m_ConnectionTesterAddress || packet.sender == m_TesterConnectBack)
        return;
    const std::string sender = SystemAddressToString(packet.sender);
    if (packet.sender == m_FacilitatorAddress)
    {
        if (IsServer() && m_UseNat)
        {
            NetworkLogLevel(m_DebugLevel, 1, "Connection lost to NAT facilitator, reconnecting.\n");
            ConnectToFacilitator();
        }
        return;
    }
    if (packet.sender == m_ProxyAddress)
    {
        NetworkLogLevel(m_DebugLevel, 2, "Lost connection to proxy server at %s", sender.c_str());
        if (IsClient())
            SendToAll(kOnDisconnectedFromServer, id);
        return;
    }
    if (IsServer())
    {
        NetworkLogLevel(m_DebugLevel, 1, "A client has disconnected from this server. Player ID %d, IP %s",
                        GetPlayerIDForAddress(packet.sender), sender.c_str());
        ClientDisconnected(packet.sender);
        return;
    }
    NetworkLogLevel(m_DebugLevel, 0,
                    "The server has disconnected from the client. Most likely the server has shut down.");
    ServerDisconnected(id);
}

// Works in two steps around the script message: the entry is marked first and stays in the table
// while kOnPlayerDisconnected is sent, so the player can still be looked up, and is erased
// afterwards.
void NetworkManager::ClientDisconnected(SystemAddress address)
{
    const int32_t playerID = GetPlayerIDForAddress(address);
    if (playerID == -1)
    {
        NetworkLogError("A client which was not in the connected player list disconnected. ???");
        return;
    }
    FindEntry(playerID)->isDisconnected = true;
    SendToAll(kOnPlayerDisconnected, playerID);
    // The script may have changed the table: the entry is looked up again.
    for (auto entry = m_Players.begin(); entry != m_Players.end(); ++entry)
    {
        if (entry->playerID != playerID)
            continue;
        // Frees the init index for a later player. The range check also skips a player who never
        // got one, whose index is negative.
        if (entry->initIndex >= 0 && static_cast<size_t>(entry->initIndex) < m_InitIndices.size())
            m_InitIndices[static_cast<size_t>(entry->initIndex)] = false;
        m_Players.erase(entry);
        return;
    }
}

// Scripts are told while m_PeerType and the player table still describe the lost session; both are
// reset only after the message has been sent.
void NetworkManager::ServerDisconnected(int32_t reason)
{
    SendToAll(kOnDisconnectedFromServer, reason);
    m_PeerType = 0;
    m_Players.clear();
}
