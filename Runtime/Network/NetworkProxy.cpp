// The server's side of the proxy relay: the init request and its grant of a relay port, the
// messages the proxy relays from its clients, and the wrap of messages to those clients.
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Network/Internal/NetworkManagerLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Peer/RelayAddress.h"

namespace
{
// Sent in both the server's init and the proxied client's hello. The version the proxy reports in
// return is only logged, never compared with this one.
constexpr uint32_t kProxyProtocolVersion = 1;
// 135, the client's address (four complemented IP bytes, the port), then its message.
constexpr size_t kRelayedIdOffset = 1 + 4 + 2;
} // namespace

// The message is the id and the 32-bit version, five bytes. The proxy's answer arrives in
// MsgProxyServerInit, which is where the server is announced as initialized.
void NetworkManager::SendProxyServerInit(SystemAddress proxy)
{
    if (!m_UseProxy)
    {
        NetworkLogError("Connected to proxy server but proxy support not enabled.");
        return;
    }
    // The scratch stream is shared by several senders, so without the reset the bytes of an
    // earlier message would go out in front of this one.
    m_Scratch->Reset();
    m_Scratch->WriteUInt8(kIdProxyServerInit);
    m_Scratch->WriteUInt32(kProxyProtocolVersion);
    if (!m_Peer->Send(m_Scratch->GetData(), m_Scratch->GetNumberOfBytesUsed(), NetPriority::kHigh,
                      NetReliability::kReliableOrdered, 0, proxy, false))
        NetworkLogError("Failed to send server init to proxy server.");
    else
        NetworkLogLevel(m_DebugLevel, 1, "Sending init req. to proxy server at %s",
                        SystemAddressToString(proxy).c_str());
}

// Both a grant and a refusal end in kOnServerInitialized, told apart by the argument: -2 when a
// relay port was granted, -1 when the proxy had none. On a refusal m_RelayPort is left as it was.
void NetworkManager::MsgProxyServerInit(const NetPacket& packet)
{
    BitStream stream(packet.data.data(), packet.data.size());
    uint8_t id = 0;
    uint32_t version = 0;
    uint16_t port = 0;
    // The sender is compared by IP address alone, so a different port of the proxy is accepted.
    // The reads come last in the chain and run only when role and sender fit; a wrong role or
    // sender is logged as malformed too.
    if (!IsServer() || !m_UseProxy || packet.sender.binaryAddress != m_ProxyAddress.binaryAddress ||
        !stream.ReadUInt8(id) || !stream.ReadUInt32(version) || !stream.ReadUInt16(port))
    {
        NetworkLogError("Malformed message %d from %s", kIdProxyServerInit,
                        SystemAddressToString(packet.sender).c_str());
        return;
    }
    NetworkLogLevel(m_DebugLevel, 2, "Proxy version %d", static_cast<int32_t>(version));
    if (port == 0)
    {
        NetworkLogLevel(m_DebugLevel, 2,
                        "Failed to initialize relay service from proxy server. No available ports reported.");
        SendToAll(kOnServerInitialized, -1);
        return;
    }
    // Stored before the announcement, so that whoever handles kOnServerInitialized can already see
    // the port.
    m_RelayPort = port;
    NetworkLogLevel(m_DebugLevel, 2,
                    "Successfully initialized relay service from proxy server. Using port %u.",
                    static_cast<unsigned>(port));
    SendToAll(kOnServerInitialized, -2);
}

// The envelope is stripped and the rest becomes a packet whose sender is the client, not the
// proxy. The handlers used below can then treat a proxied client by its own address.
void NetworkManager::MsgRelayedByProxy(const NetPacket& packet)
{
    const std::string sender = SystemAddressToString(packet.sender);
    const std::vector<uint8_t>& data = packet.data;
    // Only the proxy relays, and only to a server that uses it (its port may change).
    if (!IsServer() || !m_UseProxy || packet.sender.binaryAddress != m_ProxyAddress.binaryAddress)
    {
        NetworkReport(m_DebugLevel, "Unhandled message %d from %s", kIdRelayedByProxy, sender.c_str());
        return;
    }
    // At least eight bytes are needed: seven of envelope and the id at index 7. The size test must
    // stand first, since the second half reads that byte; a timestamped message must also be long
    // enough to hold the id behind its timestamp.
    if (data.size() <= kRelayedIdOffset ||
        (data[kRelayedIdOffset] == kIdTimestamp && data.size() <= kRelayedIdOffset + kTimestampedIdOffset))
    {
        NetworkLogError("Malformed message %d from %s", kIdRelayedByProxy, sender.c_str());
        return;
    }
    // The port the proxy is using now is taken over, because wrapped replies from SendScratch,
    // SendCall and SendState all go to m_ProxyAddress.
    m_ProxyAddress = packet.sender;
    BitStream stream(data.data(), data.size());
    uint8_t id = 0;
    NetPacket inner;
    // These reads need no check, as the size test above has already proved the whole envelope
    // present.
    stream.ReadUInt8(id);
    ReadRelayAddress(stream, inner.sender);
    // This is the GUID of the connection to the proxy, so clients behind the same proxy share it;
    // only inner.sender tells them apart.
    inner.senderGuid = packet.senderGuid;
    inner.data.assign(data.begin() + kRelayedIdOffset, data.end());
    // A timestamp stands in front of the real id, and inner.data keeps it for the handler.
    const uint8_t innerId = inner.data[0] == kIdTimestamp ? inner.data[kTimestampedIdOffset] : inner.data[0];
    const std::string client = SystemAddressToString(inner.sender);
    switch (innerId)
    {
    case kIdRpc:
    {
        // An empty string means that the call was handled; other text is the reason it was not.
        const std::string error = m_Peer->HandleRpcPacket(inner.data.data(), inner.data.size(), inner.sender);
        if (!error.empty())
            NetworkReport(m_DebugLevel, "Error receiving proxy RPC: %s", error.c_str());
        break;
    }
    case kIdDisconnectionNotification:
        NetworkLogLevel(m_DebugLevel, 1,
                        "A proxied client has disconnected from this server. Player ID %d, IP %s",
                        GetPlayerIDForAddress(inner.sender), client.c_str());
        ClientDisconnected(inner.sender);
        break;
    case kIdStateUpdate:
    case kIdInitialState:
        NetworkLogLevel(m_DebugLevel, 2, "State update from client %s, through proxy", client.c_str());
        MsgStateUpdate(inner);
        break;
    case kIdClientHello:
    {
        BitStream hello(inner.data.data(), inner.data.size());
        uint8_t helloId = 0;
        uint32_t proxyVersion = 0;
        // A successful read also proves that bytes 1 to 4 exist, which the erase below depends on:
        // {id, v, v, v, v, rest} becomes {id, rest}.
        if (!hello.ReadUInt8(helloId) || !hello.ReadUInt32(proxyVersion))
        {
            NetworkLogError("Malformed message %d from %s", kIdRelayedByProxy, sender.c_str());
            break;
        }
        NetworkLogLevel(m_DebugLevel, 2, "Proxy version %d", static_cast<int32_t>(proxyVersion));
        // The hello goes on as the client sent it, without the proxy's version.
        inner.data.erase(inner.data.begin() + 1, inner.data.begin() + 5);
        // MsgClientHello takes only the packet, so the flag tells it how the hello came. It must
        // be lowered right after, or a later direct hello would count as proxied.
        m_HelloThroughProxy = true;
        MsgClientHello(inner);
        m_HelloThroughProxy = false;
        break;
    }
    default:
        NetworkReport(m_DebugLevel, "Unhandled relayed message %d from %s", innerId, client.c_str());
        break;
    }
}

// The caller fills m_Scratch first and gets false if the send failed. A target that is not in the
// player table is sent to directly. The scratch stream is only read, so the same message can be
// sent to several targets in turn.
bool NetworkManager::SendScratch(SystemAddress target)
{
    const PlayerTableEntry* entry = FindPlayerByAddress(target);
    if (entry == nullptr || !entry->relayedByProxy)
        return m_Peer->Send(m_Scratch->GetData(), m_Scratch->GetNumberOfBytesUsed(), NetPriority::kHigh,
                            NetReliability::kReliableOrdered, 0, target, false);
    // The wrap mirrors the one MsgRelayedByProxy takes apart: one id byte, six bytes of client
    // address, then the message. It goes to the proxy, which needs the address to pass it on.
    BitStream wrapped;
    wrapped.WriteUInt8(kIdToClientViaProxy);
    WriteRelayAddress(wrapped, target);
    wrapped.WriteBytes(m_Scratch->GetData(), m_Scratch->GetNumberOfBytesUsed());
    return m_Peer->Send(wrapped.GetData(), wrapped.GetNumberOfBytesUsed(), NetPriority::kHigh,
                        NetReliability::kReliableOrdered, 0, m_ProxyAddress, false);
}

// The packet goes to the proxy, so the server that is wanted has to be named inside it, from
// m_ServerAddress.
void NetworkManager::SendProxiedClientHello(SystemAddress proxy)
{
    m_Scratch->Reset();
    m_Scratch->WriteUInt8(kIdProxiedClientHello);
    m_Scratch->WriteUInt32(kProxyProtocolVersion);
    WriteRelayAddress(*m_Scratch, m_ServerAddress);
    // This bit tells the reader whether a length and the password bytes follow; with an empty
    // password the NAT bit comes next.
    m_Scratch->WriteBit(!m_ConnectPassword.empty());
    if (!m_ConnectPassword.empty())
    {
        m_Scratch->WriteUInt32(static_cast<uint32_t>(m_ConnectPassword.size()));
        m_Scratch->WriteBytes(m_ConnectPassword.data(), m_ConnectPassword.size());
    }
    m_Scratch->WriteBit(m_UseNat);
    m_Scratch->WriteUInt32(1);
    if (!m_Peer->Send(m_Scratch->GetData(), m_Scratch->GetNumberOfBytesUsed(), NetPriority::kHigh,
                      NetReliability::kReliableOrdered, 0, proxy, false))
        NetworkLogError("Failed to send client init to proxy server.");
}

// Calls sent through here are routed by the target's address, so callers need not know whether a
// proxy lies between. The client's wrap is a bare id, while the server's must also name the
// player.
bool NetworkManager::SendCall(const std::string& name, const BitStream& payload, bool timestamp,
                              SystemAddress target)
{
    // The length is passed in bits because arguments need not end on a byte boundary, and
    // ReceiveRPC rebuilds its stream from that exact count.
    const uint32_t bits = static_cast<uint32_t>(payload.GetNumberOfBitsUsed());
    // A proxied client's calls to its server, and a server's to a proxied player, go wrapped.
    if (IsClient() && m_UseProxy && target == m_ProxyAddress)
        return m_Peer->SendWrappedRpc({kIdToServerViaProxy}, name.c_str(), payload.GetData(), bits, timestamp,
                                      m_ProxyAddress);
    // Only a server looks the target up; on a client the entry stays null and the call goes out
    // directly.
    const PlayerTableEntry* entry = IsServer() ? FindPlayerByAddress(target) : nullptr;
    if (entry == nullptr || !entry->relayedByProxy)
        return m_Peer->SendRpc(name.c_str(), payload.GetData(), bits, timestamp, target, false);
    BitStream prefix;
    prefix.WriteUInt8(kIdToClientViaProxy);
    WriteRelayAddress(prefix, target);
    return m_Peer->SendWrappedRpc(
        std::vector<uint8_t>(prefix.GetData(), prefix.GetData() + prefix.GetNumberOfBytesUsed()),
        name.c_str(), payload.GetData(), bits, timestamp, m_ProxyAddress);
}

// Routing follows SendCall, but the caller already holds the player's entry, so no look-up is
// needed. The caller also picks the reliability, and the priority is medium where the other
// messages here use high.
bool NetworkManager::SendState(const BitStream& stream, NetReliability reliability,
                               const PlayerTableEntry& player)
{
    const bool toProxy = IsClient() && m_UseProxy && player.systemAddress == m_ProxyAddress;
    if (!toProxy && !player.relayedByProxy)
        return m_Peer->Send(stream.GetData(), stream.GetNumberOfBytesUsed(), NetPriority::kMedium,
                            reliability, 0, player.systemAddress, false);
    BitStream wrapped;
    wrapped.WriteUInt8(toProxy ? kIdToServerViaProxy : kIdToClientViaProxy);
    // Only the wrap to a client carries an address; a client's state has just the one server to go
    // to.
    if (!toProxy)
        WriteRelayAddress(wrapped, player.systemAddress);
    wrapped.WriteBytes(stream.GetData(), stream.GetNumberOfBytesUsed());
    return m_Peer->Send(wrapped.GetData(), wrapped.GetNumberOfBytesUsed(), NetPriority::kMedium, reliability,
                        0, m_ProxyAddress, false);
}
