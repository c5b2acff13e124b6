// The connection tester on scripted peers: the manager's and the tester's own.
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/RPCBufferEntry.h"
#include "Runtime/Network/Tests/Manager/NetworkManagerTestSupport.h"

namespace
{
// The sender of the packets FromTester pushes; its port is the one the manager is given for the
// tester.
const SystemAddress kTester = Loopback(10737, 9);

class ConnectionTesterTest : public FakePeerManagerTest
{
protected:
    ConnectionTesterTest() { manager->SetConnectionTesterAddress("127.0.0.9", kTester.port); }

    // The tester's peer hands out the packet; the manager's update takes it.
    void FromTester(std::vector<uint8_t> data)
    {
        // testerPeer is null until the manager has had the services make that peer.
        services.testerPeer->Push(std::move(data), kTester);
        manager->NetworkUpdate();
    }
    // A NAT test that reached the tester and asked for the type.
    void StartNatTest()
    {
        // -1 is the status of a test without a result yet.
        ASSERT_EQ(-1, manager->TestConnection(true, true));
        FromTester({kIdConnectionRequestAccepted});
        // Guards the back() below against an empty list. A failed assertion leaves only this
        // helper, not the test that called it.
        ASSERT_FALSE(services.testerPeer->sent.empty());
        ASSERT_EQ(std::vector<uint8_t>{kIdNatTypeDetectionRequest}, services.testerPeer->sent.back().data);
    }
};
} // namespace

TEST_F(ConnectionTesterTest, EachAnswerBecomesItsResult)
{
    struct Case
    {
        std::vector<uint8_t> answer;
        int32_t result;
        const char* text;
    };
    const char* invalid = "Connection Tester returned invalid NAT type.";
    // The type byte does not map in order: 0 to 4 become 2, 7, 8, 5 and 6. A type of 5 and a
    // missing type byte both end as the error -2.
    const std::vector<Case> cases = {
        {{kIdNatTypeDetectionResult, 0}, 2, nullptr},
        {{kIdNatTypeDetectionResult, 1}, 7, nullptr},
        {{kIdNatTypeDetectionResult, 2}, 8, nullptr},
        {{kIdNatTypeDetectionResult, 3}, 5, nullptr},
        {{kIdNatTypeDetectionResult, 4}, 6, nullptr},
        {{kIdNatTypeDetectionResult, 5}, -2, invalid},
        {{kIdNatTypeDetectionResult}, -2, invalid},
        {{kIdConnectionTestFailed}, 3, nullptr},
        {{kIdNoFreeIncomingConnections},
         -2,
         "The connection tester is not accepting new connections, test finished."},
        {{kIdConnectionLost}, -2, "Lost connection to connection tester."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.answer));
        // Without this, a text logged by an earlier case could satisfy a later one.
        log.Clear();
        // Setting the address again drops the previous case's result, so the status is back at -1
        // before the next test starts.
        manager->SetConnectionTesterAddress("127.0.0.9", kTester.port);
        EXPECT_EQ(-1, manager->GetTesterStatus());
        StartNatTest();
        FromTester(c.answer);
        EXPECT_EQ(c.result, manager->GetTesterStatus());
        EXPECT_EQ(0, manager->GetConnectionTester()->GetMode());
        EXPECT_FALSE(services.testerPeer->IsActive());
        EXPECT_EQ(200, services.testerPeer->shutdownTimeouts.back());
        if (c.text != nullptr)
            EXPECT_TRUE(log.Has(c.text));
        // A further update after the end must neither change the result nor start anything.
        manager->NetworkUpdate();
        EXPECT_EQ(c.result, manager->GetTesterStatus());
    }
}

// With a public address and no server running there is nothing to connect back to, so the result 4
// comes without contacting the tester.
TEST_F(ConnectionTesterTest, APublicAddressWithoutAServerAnswersAtOnce)
{
    services.publicAddress = true;
    EXPECT_EQ(4, manager->TestConnection(false, false));
    EXPECT_TRUE(services.testerPeer->connects.empty());
    EXPECT_FALSE(services.testerPeer->IsActive());
}

TEST_F(ConnectionTesterTest, ARunningTestAndACachedResultStartNoOther)
{
    StartNatTest();
    // Even a forced call leaves a running test alone, and the unforced one further down gets the
    // cached 7 although it asks for the other kind of test. The single connect proves both.
    EXPECT_EQ(-1, manager->TestConnection(false, true));
    FromTester({kIdNatTypeDetectionResult, 1});
    EXPECT_EQ(7, manager->TestConnection(false, false));
    EXPECT_EQ(1u, services.testerPeer->connects.size());
    EXPECT_EQ("127.0.0.9", services.testerPeer->connects[0].host);
    EXPECT_EQ(10737, services.testerPeer->connects[0].port);
}

TEST_F(ConnectionTesterTest, AFailureStandsForAMinuteThenAForcedTestStartsAfresh)
{
    StartNatTest();
    FromTester({kIdNoFreeIncomingConnections});
    // 30 seconds after the failure even a forced call gets the kept -2; at 61 seconds it connects
    // a second time.
    services.now += 30.0;
    EXPECT_EQ(-2, manager->TestConnection(true, true));
    EXPECT_EQ(1u, services.testerPeer->connects.size());
    services.now += 31.0;
    EXPECT_EQ(-1, manager->TestConnection(true, true));
    EXPECT_EQ(2u, services.testerPeer->connects.size());
}

TEST_F(ConnectionTesterTest, ASilentTesterTimesOutAndTheFailureIsKept)
{
    StartNatTest();
    // The limit is exclusive: at exactly 60 seconds the test still runs, at 60.5 it has timed out.
    services.now += 60.0;
    manager->NetworkUpdate();
    EXPECT_EQ(-1, manager->GetTesterStatus());
    services.now += 0.5;
    manager->NetworkUpdate();
    EXPECT_EQ(-2, manager->GetTesterStatus());
    EXPECT_EQ(1, log.Count("Timeout during connection test"));
    EXPECT_FALSE(services.testerPeer->IsActive());
    manager->NetworkUpdate();
    EXPECT_EQ(-2, manager->GetTesterStatus());
    // The minute counts from the failure, not from the start of the test: 59 seconds after it -2
    // still stands, at 61 a new test begins.
    services.now += 59.0;
    EXPECT_EQ(-2, manager->TestConnection(true, true));
    services.now += 2.0;
    EXPECT_EQ(-1, manager->TestConnection(true, true));
    EXPECT_EQ(1, log.Count("Timeout during connection test"));
}

TEST_F(ConnectionTesterTest, TheTesterConnectingBackToTheServerPassesThePublicTest)
{
    services.publicAddress = true;
    ASSERT_EQ(0, manager->InitializeServer(4, 25000, false));
    EXPECT_EQ(-1, manager->TestConnection(false, false));
    FromTester({kIdConnectionRequestAccepted});
    ASSERT_EQ(1u, services.testerPeer->sent.size());
    // The listen port as an int32, high byte first: 0x61A8 is 25000, the port the server was
    // started on.
    const std::vector<uint8_t> request = {kIdConnectionTestRequest, 0, 0, 0x61, 0xA8};
    EXPECT_EQ(request, services.testerPeer->sent[0].data);

    // Same host as kTester but another port, so the connection has to be recognized without
    // comparing ports.
    const SystemAddress back = Loopback(41000, 9);
    Receive({kIdNewIncomingConnection}, back);
    EXPECT_EQ(2, manager->GetTesterStatus());
    EXPECT_EQ(2, manager->GetConnectionTester()->GetStatus());
    EXPECT_TRUE(peer->closed.empty());
    Receive({kIdDisconnectionNotification}, back);
    EXPECT_FALSE(log.Has("A client which was not in the connected player list disconnected. ???"));
    // The tester's visit stays hidden from scripts: its coming and going add no message to the one
    // from the server's start.
    EXPECT_EQ(std::vector{Sent("OnServerInitialized", 0)}, services.messages);
}
