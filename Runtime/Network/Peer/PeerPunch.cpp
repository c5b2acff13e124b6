/*
 * Tracks hole-punching attempts without touching a socket. Begin files an attempt, Due is polled
 * with the current time and fills one list with the addresses to punch and another with failure
 * packets, and Heard turns a punch from an awaited address into a success packet. An attempt
 * leaves m_Attempts with its outcome, so it reports at most one. The caller supplies the clock and
 * does the sending.
 */
#include "Runtime/Network/Peer/Internal/PeerPunch.h"

#include <algorithm>

#include "Runtime/Network/Peer/BitStream.h"

namespace
{
// The program's identifiers of the two outcomes.
constexpr uint8_t kIdPunchFailed = 73;
constexpr uint8_t kIdPunchSucceeded = 74;

NetPacketPtr Outcome(SystemAddress sender, uint64_t guid, std::vector<uint8_t> data)
{
    auto packet = std::make_unique<NetPacket>();
    packet->sender = sender;
    packet->senderGuid = guid;
    packet->data = std::move(data);
    return packet;
}
} // namespace

void PeerPunches::Begin(SystemAddress target, uint64_t guid, bool initiator, uint64_t nowMs)
{
    // A new attempt replaces an older one for the same address, so Heard has at most one match.
    std::erase_if(m_Attempts, [target](const Attempt& attempt) { return attempt.target == target; });
    m_Attempts.push_back(Attempt{target, guid, initiator, kSends, nowMs});
}

void PeerPunches::Due(uint64_t nowMs, std::vector<SystemAddress>& punchNow,
                      std::vector<NetPacketPtr>& outcomes)
{
    for (size_t i = 0; i < m_Attempts.size();)
    {
        Attempt& attempt = m_Attempts[i];
        if (nowMs < attempt.nextSendMs)
        {
            ++i;
            continue;
        }
        // The last punch also sets nextSendMs, so failure comes one full kSendIntervalMs after it
        // and a late answer still counts.
        if (attempt.sendsLeft == 0)
        {
            BitStream failed;
            failed.WriteUInt8(kIdPunchFailed);
            failed.WriteBit(attempt.initiator);
            outcomes.push_back(Outcome(
                attempt.target, attempt.guid,
                std::vector<uint8_t>(failed.GetData(), failed.GetData() + failed.GetNumberOfBytesUsed())));
            // The next attempt moves into index i, so i stays.
            m_Attempts.erase(m_Attempts.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        punchNow.push_back(attempt.target);
        --attempt.sendsLeft;
        attempt.nextSendMs = nowMs + kSendIntervalMs;
        ++i;
    }
}

NetPacketPtr PeerPunches::Heard(SystemAddress from)
{
    const auto found = std::find_if(m_Attempts.begin(), m_Attempts.end(),
                                    [from](const Attempt& attempt) { return attempt.target == from; });
    if (found == m_Attempts.end())
        return nullptr;
    // Here the initiator flag is a whole byte, 1 or 0; the failure packet carries it as the top
    // bit, 0x80.
    NetPacketPtr success =
        Outcome(from, found->guid, {kIdPunchSucceeded, static_cast<uint8_t>(found->initiator ? 1 : 0)});
    m_Attempts.erase(found);
    return success;
}
