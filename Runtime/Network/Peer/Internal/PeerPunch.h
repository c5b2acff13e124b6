#pragma once
// The punch attempts of one peer: datagrams sent from the game socket to an endpoint the
// facilitator named until a punch from that endpoint arrives (the holes are open both ways)
// or the sends run out. Each attempt ends in one packet for the program: the punch-through
// succeeded (byte 1: this side initiated) or failed (a bit: this side initiated).
#include <cstdint>
#include <vector>

#include "Runtime/Network/Peer/NetPeer.h"

class PeerPunches
{
public:
    static constexpr int kSends = 10;
    static constexpr uint64_t kSendIntervalMs = 100;

    // A second attempt to the same endpoint replaces the first.
    void Begin(SystemAddress target, uint64_t guid, bool initiator, uint64_t nowMs);
    // The endpoints a punch goes to now; attempts out of sends end as failures in outcomes.
    void Due(uint64_t nowMs, std::vector<SystemAddress>& punchNow, std::vector<NetPacketPtr>& outcomes);
    // A punch arrived: the success when an attempt to that endpoint was under way (it ends, and
    // the caller punches back once so the other side hears too), null otherwise.
    NetPacketPtr Heard(SystemAddress from);
    void Clear() { m_Attempts.clear(); }

private:
    struct Attempt
    {
        SystemAddress target;
        uint64_t guid;
        bool initiator;
        int sendsLeft;
        uint64_t nextSendMs;
    };
    std::vector<Attempt> m_Attempts;
};
