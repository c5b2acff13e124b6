// NAT punch-through through the facilitator: the client's connect by the server's GUID, the
// punch request once the facilitator accepts, and the outcomes the punch-through reports.
#include <cerrno>
#include <cstdlib>

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Network/Internal/NetworkConnectSettings.h"
#include "Runtime/Network/Internal/NetworkManagerLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/Peer/BitStream.h"

namespace
{
constexpr int kStartDisconnectMs = 200;

// The test of the first character is needed because strtoull itself skips leading blanks and
// accepts a sign: "-1" would otherwise come back as 18446744073709551615. With it, "42" gives 42,
// "42x" gives 0 because parsing stops before the end, and "18446744073709551616" gives 0 through
// ERANGE.
uint64_t ParseNetworkGUID(const std::string& text)
{
    // Text that is no unsigned decimal in range is GUID 0, which no peer has.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return 0;
    // strtoull sets errno on overflow but never clears it, so an ERANGE left by an earlier call
    // would turn a good GUID into 0.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    return errno == ERANGE || *end != '\0' ? 0 : static_cast<uint64_t>(value);
}
} // namespace

// Only the first step is taken here: a connect to the facilitator, with the target GUID and the
// password left in members. FacilitatorConnected then sends the punch request, MsgNatPunchTarget
// punches, and MsgNatOutcome connects to the server itself. A return of kConnectionNoError
// therefore means that the chain has started, not that the server was reached.
int32_t NetworkManager::ConnectToGuid(const std::string& guid, int32_t listenPort,
                                      const std::string& password)
{
    Disconnect(kStartDisconnectMs, true);
    // Both FacilitatorConnected and MsgNatPunchTarget do nothing for a client without this flag,
    // so the chain would end at the facilitator.
    m_UseNat = true;
    if (!StartPeer(2, listenPort))
    {
        NetworkLogError("Failed to initialize network connection before connecting.");
        return kConnectionCreateSocketOrThreadFailure;
    }
    // The resolved address is stored back in the member because MsgNatPunchTarget accepts a target
    // only from exactly this address.
    m_FacilitatorAddress = ResolveDefaultAddress(m_FacilitatorAddress, kDefaultFacilitatorHost,
                                                 "Cannot resolve facilitator address, make sure you are "
                                                 "connected to the internet before connecting to a "
                                                 "server with NAT punchthrough enabled");
    const std::string facilitator = SystemAddressToString(m_FacilitatorAddress);
    const std::string ip = SystemAddressIP(m_FacilitatorAddress);
    if (!m_Peer->Connect(ip.c_str(), m_FacilitatorAddress.port, "", kConnectAttempts, kConnectIntervalMs))
    {
        NetworkLogError("Failed to connect to NAT facilitator at %s\n", facilitator.c_str());
        return kConnectionCreateSocketOrThreadFailure;
    }
    NetworkLogLevel(m_DebugLevel, 1, "Sent connect request to facilitator at %s\n", facilitator.c_str());
    // The password is meant for the server, so it waits here for the connect in MsgNatOutcome; the
    // facilitator was given an empty one above.
    if (!password.empty())
        m_ConnectPassword = password;
    // FacilitatorConnected writes this into the punch request, so it has to be set before the
    // facilitator's acceptance is handled.
    m_NatTargetGUID = ParseNetworkGUID(guid);
    return kConnectionNoError;
}

// True says that the attempt was started; the acceptance is handled in FacilitatorConnected.
// Unlike ConnectToGuid, this sets neither m_UseNat nor a target, so it asks for no punch by
// itself.
bool NetworkManager::ConnectToFacilitator()
{
    const SystemAddress facilitator = GetFacilitatorAddress(true);
    const std::string ip = SystemAddressIP(facilitator);
    if (m_Peer->Connect(ip.c_str(), facilitator.port, "", kConnectAttempts, kConnectIntervalMs))
        return true;
    NetworkLogError("Failed to connect to NAT facilitator at %s\n",
                    SystemAddressToString(facilitator).c_str());
    return false;
}

// A new connect is made only if the old facilitator was connected. Otherwise just the addresses
// change, and the next connect to a facilitator picks up the new one.
void NetworkManager::ChangeFacilitator(SystemAddress address)
{
    // Whether the old one was connected is asked before the close: a closed connection is
    // gone at once.
    const bool wasConnected = m_Peer->IsActive() && m_Peer->IsConnected(m_FacilitatorAddress);
    if (wasConnected)
        m_Peer->CloseConnection(m_FacilitatorAddress, true);
    // The old address has to be saved before the next line overwrites it.
    m_OldFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    if (!wasConnected)
        return;
    // A connect that fails to start is only logged; the new address stays in place.
    const std::string ip = SystemAddressIP(address);
    if (!m_Peer->Connect(ip.c_str(), address.port, "", kConnectAttempts, kConnectIntervalMs))
        NetworkLogError("Internal problem connecting to new facilitator address");
}

// A server stops after the log line, because the request is the client's part. The request is nine
// bytes, the message id and the 64-bit GUID, and its results come back through MsgNatPunchTarget
// and MsgNatOutcome.
void NetworkManager::FacilitatorConnected(SystemAddress facilitator)
{
    const std::string address = SystemAddressToString(facilitator);
    NetworkLogLevel(m_DebugLevel, 1, "Connected to facilitator at %s\n", address.c_str());
    if (IsServer() || !m_UseNat)
        return;
    NetworkLogLevel(m_DebugLevel, 1, "Doing NAT punch through to %s using %s\n",
                    std::to_string(m_NatTargetGUID).c_str(), address.c_str());
    BitStream request;
    request.WriteUInt8(kIdNatPunchthroughRequest);
    request.WriteUInt64(m_NatTargetGUID);
    m_Peer->Send(request.GetData(), request.GetNumberOfBytesUsed(), NetPriority::kHigh,
                 NetReliability::kReliableOrdered, 0, facilitator, false);
}

void NetworkManager::MsgNatPunchTarget(const NetPacket& packet)
{
    const std::string sender = SystemAddressToString(packet.sender);
    // Only the facilitator names whom to punch to.
    if (packet.sender != m_FacilitatorAddress || !m_UseNat)
    {
        NetworkReport(m_DebugLevel, "Unhandled message %d from %s", kIdNatPunchTarget, sender.c_str());
        return;
    }
    // The fields are read in wire order, and the chain of || stops at the first one that is short,
    // so a truncated packet never reaches Punch. An unset address or port 0 is refused the same
    // way, as neither can be punched to.
    BitStream stream(packet.data.data(), packet.data.size());
    uint8_t id = 0;
    uint64_t guid = 0;
    SystemAddress target;
    bool initiator = false;
    if (!stream.ReadUInt8(id) || !stream.ReadUInt64(guid) || !stream.ReadUInt32(target.binaryAddress) ||
        !stream.ReadUInt16(target.port) || !stream.ReadBit(initiator) || !target.IsIPSet() ||
        target.port == 0)
    {
        NetworkLogError("Malformed message %d from %s", kIdNatPunchTarget, sender.c_str());
        return;
    }
    NetworkLogLevel(m_DebugLevel, 2, "Punching through to %s\n", SystemAddressToString(target).c_str());
    m_Peer->Punch(target, guid, initiator);
}

// The switch goes by the id argument. Failures of this side's own attempt end in FailedToConnect,
// while a success of its own attempt goes on to the real connect to the server.
void NetworkManager::MsgNatOutcome(const NetPacket& packet, uint8_t id)
{
    const std::string sender = SystemAddressToString(packet.sender);
    BitStream stream(packet.data.data(), packet.data.size());
    uint8_t read = 0;
    // The value is dropped; the read only moves the stream past the id byte to the fields behind
    // it.
    stream.ReadUInt8(read);
    switch (id)
    {
    case kIdNatTargetNotConnected:
    case kIdNatTargetUnresponsive:
    {
        uint64_t guid = 0;
        if (!stream.ReadUInt64(guid))
        {
            NetworkLogError("Malformed message %d from %s", id, sender.c_str());
            return;
        }
        // Both messages carry the target's GUID and both end the connect; they differ only in the
        // text logged.
        if (id == kIdNatTargetNotConnected)
            NetworkLogError("NAT target %s not connected to NAT facilitator %s\n",
                            std::to_string(guid).c_str(),
                            SystemAddressToString(m_FacilitatorAddress).c_str());
        else
            NetworkLogError("Connection to target %s lost\n", std::to_string(guid).c_str());
        FailedToConnect(id);
        return;
    }
    case kIdNatPunchthroughFailed:
    {
        // No bit counts as the other side's attempt.
        bool initiated = false;
        // The result may be ignored because a failed read is meant to leave the bit false.
        stream.ReadBit(initiated);
        const std::string guid = std::to_string(packet.senderGuid);
        // Only the side that initiated has a connect of its own to give up. The receiving side,
        // such as a server some client tried to reach, just logs.
        if (initiated)
        {
            NetworkLogError("Initiating NAT punchthrough attempt to target %s failed\n", guid.c_str());
            FailedToConnect(id);
        }
        else
            NetworkLogError("Receiving NAT punchthrough attempt from target %s failed\n", guid.c_str());
        return;
    }
    default:
    {
        // Succeeded; a packet without byte 1 counts as the other side's attempt.
        if (packet.data.size() < 2 || packet.data[1] == 0)
        {
            NetworkLogLevel(m_DebugLevel, 1, "Successfully accepted NAT punchthrough connection from %s\n",
                            sender.c_str());
            return;
        }
        // A packet of {id, 1} gets here, while {id} or {id, 0} has returned above and leaves the
        // connecting to the other side.
        NetworkLogLevel(m_DebugLevel, 1, "Successfully performed NAT punchthrough to %s\n", sender.c_str());
        // ConnectToGuid knew only a GUID, so this is where the client learns the server's address,
        // which its later calls are sent to.
        m_ServerAddress = packet.sender;
        const std::string ip = SystemAddressIP(packet.sender);
        if (!m_Peer->Connect(ip.c_str(), packet.sender.port, m_ConnectPassword, kConnectAttempts,
                             kConnectIntervalMs))
            NetworkLogError("Failed to connect. This is caused by an incorrect parameters, internal error or "
                            "too many existing "
                            "connections.");
        return;
    }
    }
}
