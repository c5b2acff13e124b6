#include "Runtime/Network/Testing/FakePeer.h"

void FakePeer::Push(std::vector<uint8_t> data, SystemAddress sender)
{
    auto packet = std::make_unique<NetPacket>();
    packet->sender = sender;
    packet->data = std::move(data);
    m_Queue.push_back(std::move(packet));
}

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
