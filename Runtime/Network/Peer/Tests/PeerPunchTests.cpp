// The punch attempts on a clock of the test's own: the sends, the failure once they run out,
// the success when the awaited endpoint punches back.
#include <gtest/gtest.h>

#include "Runtime/Network/Peer/Internal/PeerPunch.h"

namespace
{
const SystemAddress kTarget{0x0900007Fu, 4000};
const SystemAddress kOther{0x0900007Fu, 4001};
} // namespace

TEST(PeerPunchesTest, AnUnansweredAttemptSendsItsPunchesThenFails)
{
    PeerPunches punches;
    punches.Begin(kTarget, 77, true, 0);
    std::vector<SystemAddress> sent;
    std::vector<NetPacketPtr> outcomes;
    for (uint64_t now = 0; now < PeerPunches::kSends * PeerPunches::kSendIntervalMs; now += 50)
        punches.Due(now, sent, outcomes);
    EXPECT_EQ(std::vector<SystemAddress>(PeerPunches::kSends, kTarget), sent);
    EXPECT_TRUE(outcomes.empty());
    punches.Due(PeerPunches::kSends * PeerPunches::kSendIntervalMs, sent, outcomes);
    ASSERT_EQ(1u, outcomes.size());
    // 73 and the set initiator bit.
    EXPECT_EQ((std::vector<uint8_t>{73, 0x80}), outcomes[0]->data);
    EXPECT_EQ(kTarget, outcomes[0]->sender);
    EXPECT_EQ(77u, outcomes[0]->senderGuid);
    EXPECT_EQ(nullptr, punches.Heard(kTarget));
}

TEST(PeerPunchesTest, OnlyTheAwaitedEndpointEndsAnAttempt)
{
    PeerPunches punches;
    punches.Begin(kTarget, 77, false, 0);
    EXPECT_EQ(nullptr, punches.Heard(kOther));
    const NetPacketPtr success = punches.Heard(kTarget);
    ASSERT_NE(nullptr, success);
    EXPECT_EQ((std::vector<uint8_t>{74, 0}), success->data);
    EXPECT_EQ(77u, success->senderGuid);
    EXPECT_EQ(nullptr, punches.Heard(kTarget));
    std::vector<SystemAddress> sent;
    std::vector<NetPacketPtr> outcomes;
    punches.Due(10000, sent, outcomes);
    EXPECT_TRUE(sent.empty() && outcomes.empty());
}
