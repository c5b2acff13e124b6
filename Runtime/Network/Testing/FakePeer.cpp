/*
 * Stands in for the network with a packet queue, records of the calls made on it and a table of
 * named functions. Push feeds the queue that Receive empties in order, and raw sends and remote
 * procedure calls both end in Record, which needs a successful Startup first. RpcPacket turns a
 * recorded call into bytes that HandleRpcPacket reads back, so the two must keep the same layout.
 */
#include "Runtime/Network/Testing/FakePeer.h"

void FakePeer::Push(std::vector<uint8_t> data, SystemAddress sender)
{
    auto packet = std::make_unique<NetPacket>();
    packet->sender = sender;
    packet->data = std::move(data);
    m_Queue.push_back(std::move(packet));
}

// The attempt is recorded before it is judged, so refused ones are listed too. Starting again
// without a Shutdown in between is refused and keeps the old slot count.
bool FakePeer::Startup(int slots, int, uint16_t port)
{
    startupSlots.push_back(slots);
    startupPorts.push_back(port);
    if (!startupSucceeds || m_Active)
        return false;
    m_Active = true;
    m_Slots = slots;
    return true;
}

void FakePeer::Shutdown(int timeoutMs)
{
    shutdownTimeouts.push_back(timeoutMs);
    m_Active = false;
    m_Slots = 0;
}

bool FakePeer::Connect(const char* host, uint16_t port, const std::string& password, int, int)
{
    connects.push_back(FakeConnect{host, port, password});
    return m_Active && connectSucceeds;
}

bool FakePeer::Ping(const char* host, uint16_t port)
{
    pinged.push_back(FakeConnect{host, port, std::string()});
    return m_Active;
}

bool FakePeer::Punch(SystemAddress target, uint64_t targetGuid, bool initiator)
{
    punches.push_back(FakePunch{target, targetGuid, initiator});
    return m_Active;
}

int FakePeer::GetLastPing(SystemAddress target) const
{
    const auto found = pings.find({target.binaryAddress, target.port});
    return found != pings.end() ? found->second : -1;
}

NetPacketPtr FakePeer::Receive()
{
    ++receives;
    if (m_Queue.empty())
        return nullptr;
    NetPacketPtr packet = std::move(m_Queue.front());
    m_Queue.pop_front();
    return packet;
}

bool FakePeer::Record(FakeSend send, const uint8_t* data, size_t length)
{
    if (!m_Active)
        return false;
    // Counted before recordSends and sendsSucceed are looked at, so unrecorded and refused sends
    // are included; sends of an inactive peer are not.
    ++sendCount;
    if (!recordSends)
        return sendsSucceed;
    send.data.assign(data, data + length);
    sent.push_back(std::move(send));
    return sendsSucceed;
}

bool FakePeer::Send(const uint8_t* data, size_t length, NetPriority, NetReliability, int,
                    SystemAddress target, bool broadcast)
{
    return Record(FakeSend{target, broadcast, std::string(), false, {}, static_cast<uint32_t>(length * 8)},
                  data, length);
}

void FakePeer::RegisterRpc(const char* name, NetRpcFunction function, void* user)
{
    m_Rpcs[name] = {function, user};
}

bool FakePeer::SendRpc(const char* name, const uint8_t* payload, uint32_t bitCount, bool timestamp,
                       SystemAddress target, bool broadcast)
{
    // Partial bytes round up: 9 bits take (9 + 7) / 8 = 2 bytes, while bitCount stays 9.
    return Record(FakeSend{target, broadcast, name, timestamp, {}, bitCount}, payload, (bitCount + 7) / 8);
}

bool FakePeer::SendWrappedRpc(const std::vector<uint8_t>& prefix, const char* name, const uint8_t* payload,
                              uint32_t bitCount, bool timestamp, SystemAddress target)
{
    return Record(FakeSend{target, false, name, timestamp, {}, bitCount, prefix}, payload,
                  (bitCount + 7) / 8);
}

// kIdRpc, the stamp flag, 8 bytes of time, the name's length and bytes, 4 bytes of bit
// count, the payload.
std::vector<uint8_t> FakePeer::RpcPacket(const FakeSend& call, uint64_t senderTime)
{
    std::vector<uint8_t> packet{kIdRpc, static_cast<uint8_t>(call.timestamp ? 1 : 0)};
    for (int shift = 56; shift >= 0; shift -= 8)
        packet.push_back(static_cast<uint8_t>(senderTime >> shift));
    // The length has a single byte, so a name may have at most 255 bytes for the reader to find
    // what follows it.
    packet.push_back(static_cast<uint8_t>(call.rpcName.size()));
    packet.insert(packet.end(), call.rpcName.begin(), call.rpcName.end());
    for (int shift = 24; shift >= 0; shift -= 8)
        packet.push_back(static_cast<uint8_t>(call.bitCount >> shift));
    packet.insert(packet.end(), call.data.begin(), call.data.end());
    return packet;
}

std::string FakePeer::HandleRpcPacket(const uint8_t* data, size_t length, SystemAddress sender)
{
    if (!rpcError.empty())
        return rpcError;
    // The identifier, the flag and 8 bytes of time come first, which puts the name's length at 10.
    // With the name "Hit" the payload starts at 10 + 1 + 3 + 4 = 18.
    constexpr size_t kNameAt = 10;
    if (length <= kNameAt)
        return "Malformed RPC packet";
    const size_t nameLength = data[kNameAt];
    const size_t payloadAt = kNameAt + 1 + nameLength + 4;
    // Must precede the reads of the name and the bit count, and keeps the subtraction below from
    // wrapping.
    if (length < payloadAt)
        return "Malformed RPC packet";
    const std::string name(reinterpret_cast<const char*>(data + kNameAt + 1), nameLength);
    uint32_t bitCount = 0;
    for (size_t i = 0; i < 4; ++i)
        bitCount = (bitCount << 8) | data[kNameAt + 1 + nameLength + i];
    // One payload byte offers 8 bits, too few for a bit count of 9.
    if ((length - payloadAt) * 8 < bitCount)
        return "Malformed RPC packet";
    const auto found = m_Rpcs.find(name);
    if (found == m_Rpcs.end())
        return "Unregistered RPC " + name;
    NetRpcCall call;
    // Points into the caller's packet, so the function can use it only while those bytes live.
    call.payload = data + payloadAt;
    call.bitCount = bitCount;
    call.sender = sender;
    call.hasTimestamp = data[1] == 1;
    for (size_t i = 0; i < 8; ++i)
        call.timestamp = (call.timestamp << 8) | data[2 + i];
    found->second.first(call, found->second.second);
    return std::string();
}
