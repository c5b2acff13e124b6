#pragma once
// The NAT facilitator as a small service of our own: every system connected to it is known
// by its GUID and the endpoint it connected from. A client's request (68 + the target GUID)
// is answered with 69 + the GUID when the target is not connected; otherwise both sides are
// told to punch to each other (72: the other's GUID, IP, port, whether it initiates), the
// requester as the initiator. One thread: Serve runs a pass.
#include <cstdint>
#include <map>
#include <memory>

#include "Runtime/Network/Peer/NetPeer.h"

class FacilitatorService
{
public:
    FacilitatorService();
    ~FacilitatorService();

    // Binds the port (0: the system's choice); false when it cannot.
    bool Start(uint16_t port);
    void Stop();
    uint16_t GetPort() const;
    // Handles what arrived; malformed requests are logged and dropped.
    void Serve();

private:
    void Request(const NetPacket& packet);
    void SendPunchTarget(SystemAddress to, SystemAddress other, uint64_t otherGuid, bool initiator);

    std::unique_ptr<INetPeer> m_Peer;
    // The connected systems' endpoints by GUID.
    std::map<uint64_t, SystemAddress> m_Systems;
};
