// The network manager's starts, connects and disconnects.
#include <arpa/inet.h>
#include <limits>

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Network/Internal/NetworkConnectSettings.h"
#include "Runtime/Network/Internal/NetworkManagerLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"

namespace
{
constexpr int kStartDisconnectMs = 200;
constexpr uint32_t kViewIDBatchSize = 50;
constexpr const char* kClientStartFailure = "Failed to initialize network connection before connecting.";

// Ports arrive as 32-bit values and are checked before they are narrowed: 65536 would otherwise
// wrap to 0. Port 0 is allowed for listening, but not as a remote port.
bool IsListenPort(int32_t port)
{
    return port >= 0 && port <= 65535;
}

bool IsRemotePort(int32_t port)
{
    return port >= 1 && port <= 65535;
}
} // namespace

bool NetworkManager::StartPeer(int slots, int32_t listenPort)
{
    // The range test comes first, so the cast never loses bits and a bad port fails just like a
    // peer that does not start.
    return IsListenPort(listenPort) && m_Peer->Startup(slots, 1, static_cast<uint16_t>(listenPort));
}

int32_t NetworkManager::InitializeServer(int32_t connections, int32_t listenPort, bool useNat)
{
    // The false keeps the security layer and incoming password that were set up before the start;
    // the client paths pass true and drop them.
    Disconnect(kStartDisconnectMs, false);
    // The peer holds two slots more than the clients it admits.
    if (connections < 0 || connections > std::numeric_limits<int32_t>::max() - 2 ||
        !StartPeer(connections + 2, listenPort))
    {
        NetworkLogError("Failed to initialize network interface. Is the listen port already in use?");
        return kConnectionCreateSocketOrThreadFailure;
    }
    // State is filled in only after the peer has started, so a failed start leaves the manager as
    // Disconnect left it.
    m_MaxConnections = connections;
    SetUseNat(useNat);
    m_Peer->SetMaximumIncomingConnections(connections);
    m_PlayerID = 0;
    m_LastAssignedPlayerID = 0;
    m_SendingGroups = 0xFFFFFFFFu;
    m_ViewIDAllocator.Reset(kViewIDBatchSize, static_cast<uint32_t>(m_MinimumAllocatableViewIDs), 0, -1);
    // The server, player 0, takes a first batch of view IDs for itself. A negative result is
    // skipped, since the cast would turn it into a huge batch number.
    const int32_t batch = m_ViewIDAllocator.AddBatchOwner(0);
    if (batch >= 0)
        m_ViewIDAllocator.AddServerBatch(static_cast<uint32_t>(batch));
    m_PeerType = 1;
    NetworkLogLevel(m_DebugLevel, 1, "Running as server. Player ID is 0.");
    if (m_UseNat)
        ConnectToFacilitator();
    if (m_UseProxy)
    {
        const std::string proxy = SystemAddressIP(m_ProxyAddress);
        // A failed proxy connect is logged but does not undo the start: the server keeps running
        // and the call still returns no error.
        if (!m_Peer->Connect(proxy.c_str(), m_ProxyAddress.port, m_ProxyPassword, kConnectAttempts,
                             kConnectIntervalMs))
            NetworkLogError("Failed to connect to proxy server at %s",
                            SystemAddressToString(m_ProxyAddress).c_str());
    }
    // Sent last, so that handlers already find the peer type and player ID of a running server.
    SendToAll(kOnServerInitialized, 0);
    return kConnectionNoError;
}

int32_t NetworkManager::ConnectToSingleIP(const std::string& ip, int32_t remotePort, int32_t listenPort,
                                          const std::string& password)
{
    Disconnect(kStartDisconnectMs, true);
    if (!StartPeer(2, listenPort))
    {
        NetworkLogError("%s", kClientStartFailure);
        return kConnectionCreateSocketOrThreadFailure;
    }
    return ConnectAfterStartup(ip, remotePort, password);
}

// Needs a started peer. No error means that the attempt is under way, not that the connection
// stands.
int32_t NetworkManager::ConnectAfterStartup(const std::string& ip, int32_t port, const std::string& password)
{
    m_UseNat = false;
    // inet_pton accepts numeric IPv4 addresses only, so a host name skips the proxy and is
    // connected to directly. A proxy connect that fails also falls through to the direct one.
    in_addr server{};
    // Through the proxy: the real server is remembered for the proxied hello.
    if (m_UseProxy && IsRemotePort(port) && inet_pton(AF_INET, ip.c_str(), &server) == 1)
    {
        // The address stays in network byte order as inet_pton wrote it, while the port is in host
        // order.
        m_ServerAddress = SystemAddress{server.s_addr, static_cast<uint16_t>(port)};
        m_ConnectPassword = password;
        const std::string proxy = SystemAddressIP(m_ProxyAddress);
        if (m_Peer->Connect(proxy.c_str(), m_ProxyAddress.port, m_ProxyPassword, kConnectAttempts,
                            kConnectIntervalMs))
        {
            NetworkLogLevel(m_DebugLevel, 1, "Running as client. No player ID set yet.");
            return kConnectionNoError;
        }
    }
    if (!IsRemotePort(port) || !m_Peer->Connect(ip.c_str(), static_cast<uint16_t>(port), password,
                                                kConnectAttempts, kConnectIntervalMs))
    {
        NetworkLogError(
            "Failed to connect. This is caused by an incorrect parameters, internal error or too many "
            "existing connections.");
        return kConnectionIncorrectParameters;
    }
    NetworkLogLevel(m_DebugLevel, 1, "Running as client. No player ID set yet.");
    return kConnectionNoError;
}

int32_t NetworkManager::ConnectToIPs(const std::vector<std::string>& ips, int32_t remotePort,
                                     int32_t listenPort, const std::string& password)
{
    if (ips.empty())
    {
        NetworkLogError("Empty host IP list given in Connect\n");
        return kConnectionEmptyConnectTarget;
    }
    // A single address needs no ping round to choose between hosts.
    if (ips.size() == 1)
        return ConnectToSingleIP(ips[0], remotePort, listenPort, password);

    Disconnect(kStartDisconnectMs, true);
    if (!IsRemotePort(remotePort))
    {
        NetworkLogError(
            "Failed to connect. This is caused by an incorrect parameters, internal error or too many "
            "existing connections.");
        return kConnectionIncorrectParameters;
    }
    // Has to follow Disconnect, which clears the stored password.
    if (!password.empty())
        m_ConnectPassword = password;
    for (const std::string& ip : ips)
    {
        if (ip.empty())
            continue;
        // The first address that is not empty starts the peer; the later ones reuse it.
        if (!m_Peer->IsActive() && !StartPeer(2, listenPort))
        {
            NetworkLogError("%s", kClientStartFailure);
            return kConnectionCreateSocketOrThreadFailure;
        }
        m_Peer->Ping(ip.c_str(), static_cast<uint16_t>(remotePort));
        // Nothing is connected here: the password and the pending flag are kept for after the
        // pings. Each ping moves the start time, so the wait counts from the last one.
        m_InternalPingPending = true;
        m_InternalPingStart = m_Services.realtime();
    }
    return kConnectionNoError;
}

// Returns the manager to its idle state. Every start and connect that gets past its argument
// checks runs this first, so it must also work when nothing is connected.
void NetworkManager::Disconnect(int32_t timeoutMs, bool resetSecurity)
{
    m_Peer->Shutdown(timeoutMs < 0 ? 0 : timeoutMs);
    // Sent only if a server or client was running, and before the reset below, so that handlers
    // still see the old players and player ID.
    if (m_PeerType == 1 || m_PeerType == 2)
        SendToAll(kOnDisconnectedFromServer, kDisconnectionClosed);
    if (resetSecurity)
    {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword(std::string());
    }
    m_Players.clear();
    m_PeerType = 0;
    // Undoes a pause of the message queue, which would otherwise carry over into the next session.
    m_MessageQueueRunning = true;
    m_SendingGroups = 0;
    m_LevelPrefix = 0;
    m_ServerAddress = SystemAddress{};
    m_RelayPort = 0;
    m_ConnectPassword.clear();
    m_PlayerID = -1;
    m_LastAssignedPlayerID = 0;
    m_LastStateSendTime = -1.0;
    m_InternalPingPending = false;
    m_InitIndices.clear();
    m_RPCBuffer.clear();
    // Views outlive the connection, so their record of initial state already sent has to be
    // cleared for the next session.
    for (NetworkView* view : m_AllViews)
        view->ClearInitialStateSent();
}

void NetworkManager::CloseConnection(int32_t playerID, bool notify)
{
    const PlayerTableEntry* entry = FindPlayer(playerID);
    if (entry == nullptr)
    {
        NetworkLogError("Couldn't close connection because the player is not connected.");
        return;
    }
    // Only the peer is told; the player table is not changed here.
    m_Peer->CloseConnection(entry->systemAddress, notify);
}

void NetworkManager::InitializeSecurity()
{
    // Has to come before the server start, whose Disconnect keeps this setting.
    if (m_Peer->IsActive())
    {
        NetworkLogError("You may not be connected when initializing security layer.");
        return;
    }
    m_Peer->InitializeSecurity();
}
