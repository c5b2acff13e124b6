// The manager's connection tester against the stand-in tester on its own thread, over
// 127.0.0.1 on ports the system picks.
#include <chrono>
#include <thread>

#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/Peer/VexelPeer.h"
#include "Runtime/Network/Tests/Manager/NetworkManagerTestSupport.h"
#include "Tools/NetServices/ConnectionTesterService.h"
#include "Tools/NetServices/ServiceThread.h"

namespace
{
VexelPeerSettings ShortTimeouts()
{
    VexelPeerSettings settings;
    settings.connectionTimeoutMs = 1000;
    settings.attemptTimeoutMs = 600;
    return settings;
}

class TesterServiceTest : public testing::Test
{
protected:
    TesterServiceTest()
    {
        services.makeTesterPeer = [] { return std::make_unique<VexelPeer>(ShortTimeouts()); };
        manager->SetServices(services.Make());
        manager->SetPeer(std::make_unique<VexelPeer>(ShortTimeouts()));
        manager->SetDebugLevel(1);
    }
    ~TesterServiceTest() override { thread.Stop(); }

    // The tester runs with the settings; the manager is pointed at it.
    void StartTester(const ConnectionTesterSettings& settings)
    {
        tester = std::make_unique<ConnectionTesterService>(settings);
        ASSERT_TRUE(tester->Start(0));
        thread.Start([this] { tester->Serve(); });
        manager->SetConnectionTesterAddress("127.0.0.1", tester->GetPort());
    }
    // Frames until the result is no longer -1; false after 10 s of real time.
    bool PumpUntilResult()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end)
        {
            manager->NetworkUpdate();
            if (manager->GetTesterStatus() != -1)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    NetworkTestServices services;
    ScopedManager<NetworkManager> manager{ClassID::NetworkManager};
    std::unique_ptr<ConnectionTesterService> tester;
    ServiceThread thread;
    LogCapture log;
};
} // namespace

TEST_F(TesterServiceTest, TheNatTypeAnswerBecomesTheResult)
{
    StartTester({TesterBehaviour::kAnswer, 1});
    EXPECT_EQ(-1, manager->TestConnection(true, false));
    ASSERT_TRUE(PumpUntilResult());
    EXPECT_EQ(7, manager->GetTesterStatus());
    EXPECT_TRUE(log.Has("Starting NAT connection test."));
}

TEST_F(TesterServiceTest, ARefusingTesterEndsTheTest)
{
    StartTester({TesterBehaviour::kRefuse, 0});
    EXPECT_EQ(-1, manager->TestConnection(true, false));
    ASSERT_TRUE(PumpUntilResult());
    EXPECT_EQ(-2, manager->GetTesterStatus());
    EXPECT_TRUE(log.Has("The connection tester is not accepting new connections, test finished."));
}

TEST_F(TesterServiceTest, ASilentTesterTimesOutOnTheClock)
{
    StartTester({TesterBehaviour::kSilent, 0});
    EXPECT_EQ(-1, manager->TestConnection(true, false));
    for (int frame = 0; frame < 50; ++frame)
        manager->NetworkUpdate();
    EXPECT_EQ(-1, manager->GetTesterStatus());
    services.now += 61.0;
    manager->NetworkUpdate();
    EXPECT_EQ(-2, manager->GetTesterStatus());
    EXPECT_TRUE(log.Has("Timeout during connection test"));
}

TEST_F(TesterServiceTest, TheTesterConnectsBackToAPublicServer)
{
    services.publicAddress = true;
    StartTester({TesterBehaviour::kAnswer, 0});
    ASSERT_EQ(0, manager->InitializeServer(4, 0, false));
    EXPECT_EQ(-1, manager->TestConnection(false, false));
    ASSERT_TRUE(PumpUntilResult());
    EXPECT_EQ(2, manager->GetTesterStatus());
    EXPECT_EQ(2, manager->GetConnectionTester()->GetStatus());
    EXPECT_FALSE(log.Has("New incoming connection but not a server."));
    // The tester's connection stays open: no player joins, none leaves.
    for (int frame = 0; frame < 50; ++frame)
        manager->NetworkUpdate();
    EXPECT_EQ(std::vector{Sent("OnServerInitialized", 0)}, services.messages);
}
