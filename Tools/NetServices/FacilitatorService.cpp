/*
 * Introduces two connected systems to each other so that both can punch. Serve drains the peer's
 * queue, keeps m_Systems in step with connects and losses, and hands a punch request to Request,
 * which looks its target up in that table. The endpoints given out are those the packets arrived
 * from, not ones a system claims for itself. Nothing here locks, so Serve and Stop must not run at
 * the same time.
 */
#include "Tools/NetServices/FacilitatorService.h"

#include <vector>

#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Peer/VexelPeer.h"
#include "Tools/NetServices/ServiceLog.h"

namespace
{
constexpr uint8_t kPunchRequest = 68;
constexpr uint8_t kTargetNotConnected = 69;
constexpr uint8_t kPunchTarget = 72;
constexpr int kFacilitatorSlots = 64;
} // namespace

FacilitatorService::FacilitatorService() : m_Peer(std::make_unique<VexelPeer>()) {}

FacilitatorService::~FacilitatorService()
{
    Stop();
}

bool FacilitatorService::Start(uint16_t port)
{
    if (!m_Peer->Startup(kFacilitatorSlots, 1, port))
        return false;
    m_Peer->SetMaximumIncomingConnections(kFacilitatorSlots);
    return true;
}

void FacilitatorService::Stop()
{
    m_Peer->Shutdown(0);
    m_Systems.clear();
}

uint16_t FacilitatorService::GetPort() const
{
    return m_Peer->GetInternalAddress().port;
}

void FacilitatorService::Serve()
{
    for (NetPacketPtr packet = m_Peer->Receive(); packet != nullptr; packet = m_Peer->Receive())
    {
        if (packet->data.empty())
            continue;
        switch (packet->data[0])
        {
        case kIdNewIncomingConnection:
            // Assigning replaces the entry of a GUID that connects again, so its newest endpoint
            // is the one given out.
            m_Systems[m_Peer->GetGuidOf(packet->sender)] = packet->sender;
            break;
        case kIdDisconnectionNotification:
        case kIdConnectionLost:
            // Matched by endpoint, so a late loss notice for an old endpoint leaves the entry of a
            // system that has since reconnected from another port.
            std::erase_if(m_Systems, [&](const auto& system) { return system.second == packet->sender; });
            break;
        case kPunchRequest:
            Request(*packet);
            break;
        default:
            break;
        }
    }
}

void FacilitatorService::Request(const NetPacket& packet)
{
    BitStream stream(packet.data.data(), packet.data.size());
    uint8_t id = 0;
    uint64_t target = 0;
    // A request of 68, 1, 2 stops here: two of the GUID's eight bytes are there.
    if (!stream.ReadUInt8(id) || !stream.ReadUInt64(target))
        return ServiceLogMalformed(kPunchRequest, packet.sender);
    const auto found = m_Systems.find(target);
    // Zero and the requester's own GUID are answered like an unknown one. The end test must stay
    // ahead of found->second.
    if (target == 0 || found == m_Systems.end() || found->second == packet.sender)
    {
        BitStream answer;
        answer.WriteUInt8(kTargetNotConnected);
        answer.WriteUInt64(target);
        m_Peer->Send(answer.GetData(), answer.GetNumberOfBytesUsed(), NetPriority::kHigh,
                     NetReliability::kReliableOrdered, 0, packet.sender, false);
        return;
    }
    // Each side gets the other's GUID and endpoint, and exactly one of them is the initiator.
    SendPunchTarget(found->second, packet.sender, m_Peer->GetGuidOf(packet.sender), false);
    SendPunchTarget(packet.sender, found->second, target, true);
}

void FacilitatorService::SendPunchTarget(SystemAddress to, SystemAddress other, uint64_t otherGuid,
                                         bool initiator)
{
    BitStream message;
    message.WriteUInt8(kPunchTarget);
    message.WriteUInt64(otherGuid);
    message.WriteUInt32(other.binaryAddress);
    message.WriteUInt16(other.port);
    message.WriteBit(initiator);
    m_Peer->Send(message.GetData(), message.GetNumberOfBytesUsed(), NetPriority::kHigh,
                 NetReliability::kReliableOrdered, 0, to, false);
}
