/*
 * Relays messages between game servers and their clients, which each hold one connection to this
 * peer. Handle sorts packets by their first byte: a server must register before a client's hello
 * can name it, and that hello must be accepted before the client's 133 messages go anywhere.
 * m_Servers and m_ClientServer hold this state, keyed by the endpoint as the proxy sees it.
 * RelayToServer wraps what goes to a server, and FromServer unwraps what comes back. The tables
 * have no lock, so Serve and Stop must not overlap.
 */
#include "Tools/NetServices/ProxyService.h"

#include <vector>

#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Peer/RelayAddress.h"
#include "Runtime/Network/Peer/VexelPeer.h"
#include "Tools/NetServices/ServiceLog.h"

namespace
{
constexpr uint8_t kProxiedClientHello = 132;
constexpr uint8_t kToServerViaProxy = 133;
constexpr uint8_t kToClientViaProxy = 134;
constexpr uint8_t kRelayedByProxy = 135;
constexpr uint8_t kProxyServerInit = 136;
constexpr uint8_t kClientHello = 131;
constexpr uint32_t kProxyVersion = 1;
constexpr uint32_t kClientProtocolVersion = 1;
constexpr int kProxySlots = 64;
// A relay address: four complemented IP bytes and the port.
constexpr size_t kAddressSize = 6;

uint64_t Key(SystemAddress address)
{
    // Port in the low 16 bits, address above it, so two systems on one IP stay apart: 0x0100007F
    // with port 25000 (0x61A8) gives 0x0100007F61A8. Widening before the shift keeps the address's
    // upper half.
    return (uint64_t{address.binaryAddress} << 16) | address.port;
}
} // namespace

ProxyService::ProxyService(const std::string& password)
    : m_Password(password), m_Peer(std::make_unique<VexelPeer>())
{
}

ProxyService::~ProxyService()
{
    Stop();
}

bool ProxyService::Start(uint16_t port)
{
    if (!m_Peer->Startup(kProxySlots, 1, port))
        return false;
    m_Peer->SetMaximumIncomingConnections(kProxySlots);
    m_Peer->SetIncomingPassword(m_Password);
    return true;
}

void ProxyService::Stop()
{
    m_Peer->Shutdown(0);
    m_Servers.clear();
    m_ClientServer.clear();
}

uint16_t ProxyService::GetPort() const
{
    return m_Peer->GetInternalAddress().port;
}

void ProxyService::Serve()
{
    for (NetPacketPtr packet = m_Peer->Receive(); packet != nullptr; packet = m_Peer->Receive())
        if (!packet->data.empty())
            Handle(*packet);
}

void ProxyService::Send(const uint8_t* data, size_t length, SystemAddress target)
{
    m_Peer->Send(data, length, NetPriority::kHigh, NetReliability::kReliableOrdered, 0, target, false);
}

void ProxyService::RelayToServer(SystemAddress client, const uint8_t* data, size_t length)
{
    // A sender without an accepted hello has no route, and its bytes are dropped without a log
    // line.
    const auto server = m_ClientServer.find(Key(client));
    if (server == m_ClientServer.end())
        return;
    BitStream relayed;
    relayed.WriteUInt8(kRelayedByProxy);
    // The server learns the client's endpoint from this prefix and names it the same way in its
    // 134 replies.
    WriteRelayAddress(relayed, client);
    relayed.WriteBytes(data, length);
    Send(relayed.GetData(), relayed.GetNumberOfBytesUsed(), server->second);
}

void ProxyService::Handle(const NetPacket& packet)
{
    const std::vector<uint8_t>& data = packet.data;
    switch (data[0])
    {
    case kProxyServerInit:
    {
        // The id and four more bytes, whose value is not looked at.
        if (data.size() != 5)
        {
            ServiceLogMalformed(data[0], packet.sender);
            break;
        }
        m_Servers[Key(packet.sender)] = true;
        // Clients reach every server through the proxy's own port.
        BitStream answer;
        answer.WriteUInt8(kProxyServerInit);
        answer.WriteUInt32(kProxyVersion);
        answer.WriteUInt16(GetPort());
        Send(answer.GetData(), answer.GetNumberOfBytesUsed(), packet.sender);
        break;
    }
    case kProxiedClientHello:
        ClientHello(packet);
        break;
    case kToServerViaProxy:
        if (data.size() < 2)
            ServiceLogMalformed(data[0], packet.sender);
        else
            RelayToServer(packet.sender, data.data() + 1, data.size() - 1);
        break;
    case kToClientViaProxy:
        FromServer(packet);
        break;
    case kIdDisconnectionNotification:
    case kIdConnectionLost:
    {
        // The notice has to go out before the erase below, because RelayToServer finds the server
        // through the client's entry. A lost connection is passed on as a disconnection too, so
        // the server handles a single kind of leaving.
        const uint8_t notice = kIdDisconnectionNotification;
        RelayToServer(packet.sender, &notice, 1);
        m_ClientServer.erase(Key(packet.sender));
        // When the sender was a registered server, the routes of its clients go with it, and their
        // later 133 messages find no entry. Taking the iterator that erase returns keeps the walk
        // valid.
        if (m_Servers.erase(Key(packet.sender)) != 0)
            for (auto client = m_ClientServer.begin(); client != m_ClientServer.end();)
                client = client->second == packet.sender ? m_ClientServer.erase(client) : std::next(client);
        break;
    }
    default:
        break;
    }
}

void ProxyService::ClientHello(const NetPacket& packet)
{
    BitStream stream(packet.data.data(), packet.data.size());
    uint8_t id = 0;
    uint32_t version = 0;
    SystemAddress server;
    bool hasPassword = false;
    uint32_t passwordLength = 0;
    bool useNat = false;
    uint32_t last = 0;
    // The chain stops at the first field that cannot be read, and the fields after it keep their
    // initial values.
    bool read = stream.ReadUInt8(id) && stream.ReadUInt32(version) && ReadRelayAddress(stream, server) &&
                stream.ReadBit(hasPassword);
    if (read && hasPassword)
    {
        // A length past what remains is a lie, not a reason to allocate.
        read = stream.ReadUInt32(passwordLength) && passwordLength <= stream.GetNumberOfUnreadBits() / 8;
        // The password bytes are read to reach the two fields behind them. After a failed length
        // check the vector stays empty, so a huge claimed length costs no memory.
        std::vector<uint8_t> password(read ? passwordLength : 0);
        read = read && stream.ReadBytes(password.data(), password.size());
    }
    read = read && stream.ReadBit(useNat) && stream.ReadUInt32(last);
    if (!read)
    {
        ServiceLogMalformed(kProxiedClientHello, packet.sender);
        return;
    }
    // A well-formed hello for an unregistered server costs the client its connection, whereas a
    // malformed one is just logged.
    if (m_Servers.count(Key(server)) == 0)
    {
        ServiceLogError("No server registered at %s for %s", SystemAddressToString(server).c_str(),
                        SystemAddressToString(packet.sender).c_str());
        m_Peer->CloseConnection(packet.sender, true);
        return;
    }
    // Stored before the relay below, which looks the route up. A second hello from the same client
    // replaces its server.
    m_ClientServer[Key(packet.sender)] = server;
    // The server gets a new hello built here, wrapped in 135 like the client's other messages; the
    // client's password and NAT flag are not passed on.
    BitStream hello;
    hello.WriteUInt8(kClientHello);
    hello.WriteUInt32(kProxyVersion);
    hello.WriteUInt32(kClientProtocolVersion);
    RelayToServer(packet.sender, hello.GetData(), hello.GetNumberOfBytesUsed());
}

void ProxyService::FromServer(const NetPacket& packet)
{
    BitStream stream(packet.data.data(), packet.data.size());
    uint8_t id = 0;
    SystemAddress client;
    // Senders that are not registered servers are turned away. The header is 1 + 6 = 7 bytes, so a
    // message needs at least 8: one that wraps nothing is malformed.
    if (m_Servers.count(Key(packet.sender)) == 0 || !stream.ReadUInt8(id) ||
        !ReadRelayAddress(stream, client) || packet.data.size() <= 1 + kAddressSize)
    {
        ServiceLogMalformed(kToClientViaProxy, packet.sender);
        return;
    }
    Send(packet.data.data() + 1 + kAddressSize, packet.data.size() - 1 - kAddressSize, client);
}
