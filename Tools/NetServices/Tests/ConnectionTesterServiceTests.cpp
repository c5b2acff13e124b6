// The manager's connection tester against the stand-in tester on its own thread, over
// 127.0.0.1 on ports the system picks.
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/Peer/VexelPeer.h"
#include "Runtime/Network/Tests/Manager/NetworkManagerTestSupport.h"
#include "Tools/NetServices/ConnectionTesterService.h"
#include "Tools/NetServices/ServiceThread.h"

namespace
{
// The manager is driven by the test's own thread through NetworkUpdate while the tester serves on
// another, so results arrive after an unknown number of frames and have to be pumped for.
class TesterServiceTest : public testing::Test
{
protected:
    TesterServiceTest()
    {
        // The manager makes its tester connection through this factory; a real peer here puts the
        // test on actual sockets.
        services.makeTesterPeer = [] { return std::make_unique<VexelPeer>(ShortTimeouts()); };
        manager->SetServices(services.Make());
        manager->SetPeer(std::make_unique<VexelPeer>(ShortTimeouts()));
        manager->SetDebugLevel(1);
    }
    // Members are destroyed in reverse order, log first and thread after it, so the thread is
    // stopped here while everything a pass may use still exists.
    ~TesterServiceTest() override { thread.Stop(); }

    // The tester runs with the settings; the manager is pointed at it.
    void StartTester(const ConnectionTesterSettings& settings)
    {
        tester = std::make_unique<ConnectionTesterService>(settings);
        // The port has to be bound before the thread starts serving and before GetPort can give
        // the manager the one the system picked.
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
            // -1 means the test is still undecided. Looking after the update catches a result in
            // the very frame that produced it.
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
    // The status is not the answer's byte itself: type 1 is reported as 7 here, and type 3 as 5 in
    // the last test.
    EXPECT_EQ(7, manager->GetTesterStatus());
    EXPECT_TRUE(log.Has("Starting NAT connection test."));
}

TEST_F(TesterServiceTest, ARefusingTesterEndsTheTest)
{
    // The type plays no part here, as the refusal comes before any answer.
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
    // Fifty frames with services.now standing still show that the number of updates does not end
    // the test.
    for (int frame = 0; frame < 50; ++frame)
        manager->NetworkUpdate();
    EXPECT_EQ(-1, manager->GetTesterStatus());
    // The clock is moved rather than waited for. One update at 61 seconds is then enough to give
    // up, with -2 as after a refusal.
    services.now += 61.0;
    manager->NetworkUpdate();
    EXPECT_EQ(-2, manager->GetTesterStatus());
    EXPECT_TRUE(log.Has("Timeout during connection test"));
}

TEST_F(TesterServiceTest, TheTesterConnectsBackToAPublicServer)
{
    services.publicAddress = true;
    StartTester({TesterBehaviour::kAnswer, 0});
    // The server must be listening before the test starts, because the tester is going to connect
    // to its port.
    ASSERT_EQ(0, manager->InitializeServer(4, 0, false));
    EXPECT_EQ(-1, manager->TestConnection(false, false));
    ASSERT_TRUE(PumpUntilResult());
    EXPECT_EQ(2, manager->GetTesterStatus());
    // The manager and its connection tester have to agree on the result.
    EXPECT_EQ(2, manager->GetConnectionTester()->GetStatus());
    EXPECT_FALSE(log.Has("New incoming connection but not a server."));
    // The tester's connection stays open: no player joins, none leaves.
    for (int frame = 0; frame < 50; ++frame)
        manager->NetworkUpdate();
    // The whole list is compared, so a player message caused by the tester's connection would fail
    // this.
    EXPECT_EQ(std::vector{Sent("OnServerInitialized", 0)}, services.messages);
}

TEST_F(TesterServiceTest, GarbageAndCutRequestsLeaveTheTesterServing)
{
    StartTester({TesterBehaviour::kAnswer, 3});
    // Datagrams that are no connection at all.
    const int raw = socket(AF_INET, SOCK_DGRAM, 0);
    // A plain socket puts bytes on the tester's port without the peer's connection handshake.
    ASSERT_GE(raw, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(tester->GetPort());
    // One byte, four bytes and 600 equal bytes. Nothing is expected in return; the real test at
    // the end shows whether the tester survived them.
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>{253}, std::vector<uint8_t>{107, 1, 2, 3}, std::vector<uint8_t>(600, 0xAB)})
        sendto(raw, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    close(raw);

    // Requests cut short or naming no port, from a connected peer.
    VexelPeer client(ShortTimeouts());
    ASSERT_TRUE(ConnectRawPeer(client, tester->GetPort()));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The sender's port is part of the text, so lines about other systems are not counted.
    const std::string from =
        "Malformed message 253 from 127.0.0.1|" + std::to_string(client.GetInternalAddress().port);
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>{253, 0, 0}, std::vector<uint8_t>{253, 0, 0, 0, 0},
          std::vector<uint8_t>{253, 0, 1, 0, 0, 0}})
        client.Send(bytes.data(), bytes.size(), NetPriority::kHigh, NetReliability::kReliableOrdered, 0,
                    SystemAddress{htonl(INADDR_LOOPBACK), tester->GetPort()}, false);
    // The service logs from its own thread, so the lines are waited for. The loop also ends at the
    // deadline, which is why the count is checked again below.
    while (log.Count(from) < 3 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(3, log.Count(from));
    client.Shutdown(0);

    // A normal test against the same tester shows that it still answers, with type 3 reported as
    // 5.
    EXPECT_EQ(-1, manager->TestConnection(true, false));
    ASSERT_TRUE(PumpUntilResult());
    EXPECT_EQ(5, manager->GetTesterStatus());
}
