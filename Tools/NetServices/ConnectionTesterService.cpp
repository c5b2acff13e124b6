/*
 * Answers clients that ask about their NAT type or whether a port of theirs can be reached.
 * Requests arrive at one peer on the known port; a second peer, on a port of its own, makes the
 * connection back to the client. Serve() drives both by polling: a request starts an attempt and
 * records it in m_Pending, and a later packet at the second peer settles it. Only failure is
 * reported to the requester in a message; success shows as the connection itself.
 */
#include "Tools/NetServices/ConnectionTesterService.h"

#include <algorithm>

#include "Runtime/Network/Peer/VexelPeer.h"
#include "Tools/NetServices/ServiceLog.h"

namespace
{
// The identifiers of the tester's protocol.
constexpr uint8_t kNatTypeRequest = 107;
constexpr uint8_t kNatTypeResult = 108;
constexpr uint8_t kTestRequest = 253;
constexpr uint8_t kTestFailed = 254;
constexpr int kSlots = 64;

void SendTo(INetPeer& peer, const std::vector<uint8_t>& bytes, SystemAddress target)
{
    peer.Send(bytes.data(), bytes.size(), NetPriority::kHigh, NetReliability::kReliableOrdered, 0, target,
              false);
}
} // namespace

ConnectionTesterService::ConnectionTesterService(const ConnectionTesterSettings& settings)
    : m_Settings(settings), m_Peer(std::make_unique<VexelPeer>()), m_BackPeer(std::make_unique<VexelPeer>())
{
}

// Stop() also runs here after an explicit Stop() or a failed Start(), so it has to cope with peers
// that are already shut down.
ConnectionTesterService::~ConnectionTesterService()
{
    Stop();
}

bool ConnectionTesterService::Start(uint16_t port)
{
    if (!m_Peer->Startup(kSlots, 1, port))
        return false;
    // A refusing tester still holds its port but accepts no incoming connection.
    m_Peer->SetMaximumIncomingConnections(m_Settings.behaviour == TesterBehaviour::kRefuse ? 0 : kSlots);
    // Port 0 lets the system choose, so the test connection comes from a port other than the one
    // the client contacted. If this fails, the first peer is shut down again and nothing stays
    // half started.
    if (!m_BackPeer->Startup(kSlots, 1, 0))
    {
        m_Peer->Shutdown(0);
        return false;
    }
    return true;
}

// Open attempts are forgotten, since their outcome can no longer arrive.
void ConnectionTesterService::Stop()
{
    m_Peer->Shutdown(0);
    m_BackPeer->Shutdown(0);
    m_Pending.clear();
}

uint16_t ConnectionTesterService::GetPort() const
{
    return m_Peer->GetInternalAddress().port;
}

// Handles what has queued up and returns, so it must be called repeatedly. Requests go first, so
// attempts they start are already in m_Pending when the second peer's packets are read.
void ConnectionTesterService::Serve()
{
    // Identifiers below the tester's first one are not requests and are dropped. A silent tester
    // still empties the queue, but answers nothing.
    for (NetPacketPtr packet = m_Peer->Receive(); packet != nullptr; packet = m_Peer->Receive())
        if (!packet->data.empty() && packet->data[0] >= kNatTypeRequest &&
            m_Settings.behaviour != TesterBehaviour::kSilent)
            HandleRequest(*packet);
    for (NetPacketPtr packet = m_BackPeer->Receive(); packet != nullptr; packet = m_BackPeer->Receive())
    {
        // Each entry pairs the address being tried with the requester's address. The packet's
        // sender is the former, the reply goes to the latter.
        const auto found = std::find_if(m_Pending.begin(), m_Pending.end(),
                                        [&](const auto& pending) { return pending.first == packet->sender; });
        if (found == m_Pending.end() || packet->data.empty())
            continue;
        // Reached: the connection stays open. Failed: the requester hears of it.
        if (packet->data[0] == kIdConnectionAttemptFailed)
            SendTo(*m_Peer, {kTestFailed}, found->second);
        // Erased last, because the reply above still reads the entry. Other messages from that
        // address leave the attempt pending.
        if (packet->data[0] == kIdConnectionRequestAccepted || packet->data[0] == kIdConnectionAttemptFailed)
            m_Pending.erase(found);
    }
}

// The packet must not be empty, as data[0] is read at once; Serve() checks that.
void ConnectionTesterService::HandleRequest(const NetPacket& packet)
{
    const std::vector<uint8_t>& data = packet.data;
    switch (data[0])
    {
    case kNatTypeRequest:
        // Every requester is on this machine: no probe from other ports can tell more.
        SendTo(*m_Peer, {kNatTypeResult, m_Settings.natType}, packet.sender);
        break;
    case kTestRequest:
    {
        // One identifier byte and a four-byte port.
        if (data.size() != 5)
        {
            ServiceLogMalformed(data[0], packet.sender);
            break;
        }
        // Most significant byte first: 0, 0, 30, 97 gives 30 * 256 + 97 = 7777. A set top bit
        // turns the value negative, which the range check below refuses along with 0.
        const int32_t port = static_cast<int32_t>((uint32_t{data[1]} << 24) | (uint32_t{data[2]} << 16) |
                                                  (uint32_t{data[3]} << 8) | data[4]);
        if (port <= 0 || port > 65535)
        {
            ServiceLogMalformed(data[0], packet.sender);
            break;
        }
        // Only the port comes from the message; the address is the sender's own, so a client can
        // have only its own address tried.
        const SystemAddress target{packet.sender.binaryAddress, static_cast<uint16_t>(port)};
        const std::string ip = SystemAddressIP(target);
        // True means only that the attempt has begun; its outcome reaches Serve() later. If it
        // cannot even begin, no such packet will come, so the failure is sent right away.
        if (m_BackPeer->Connect(ip.c_str(), target.port, "", 4, 250))
            m_Pending.emplace_back(target, packet.sender);
        else
            SendTo(*m_Peer, {kTestFailed}, packet.sender);
        break;
    }
    default:
        break;
    }
}
