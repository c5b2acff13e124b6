// A server and a client, each a manager on its own peer, meeting through the stand-in
// facilitator on its own thread: the punch datagrams go between the managers' own sockets,
// over 127.0.0.1 on ports the system picks.
#include <chrono>
#include <thread>

#include "Runtime/Network/Tests/Manager/NetworkManagerTestSupport.h"
#include "Tools/NetServices/FacilitatorService.h"
#include "Tools/NetServices/ServiceThread.h"
#include "Tools/NetServices/Tests/PunchedSession.h"

namespace
{
// One manager on loopback that knows the facilitator before it initializes or connects.
struct NatSide : LoopbackSide
{
    explicit NatSide(uint16_t facilitatorPort) { manager->SetFacilitatorAddress(Loopback(facilitatorPort)); }
};

// The facilitator serves on its own thread for the whole test, while the managers advance when the
// test pumps them.
class FacilitatorServiceTest : public testing::Test
{
protected:
    FacilitatorServiceTest()
    {
        // A fatal assertion returns from its function, which a constructor does not allow, so this
        // is an EXPECT.
        EXPECT_TRUE(facilitator.Start(0));
        thread.Start([this] { facilitator.Serve(); });
    }
    // Stopped before the members go: log is declared last and destroyed first, and a pass could
    // still write a line.
    ~FacilitatorServiceTest() override { thread.Stop(); }

    bool PumpUntil(std::initializer_list<NatSide*> sides, const std::function<bool()>& done)
    {
        return PumpSidesUntil(sides, done);
    }

    FacilitatorService facilitator;
    ServiceThread thread;
    LogCapture log;
};
} // namespace

// Takes a bare port so that it also works against a facilitator in another process. A fatal
// failure in here returns to the caller but does not stop it.
void RunPunchedSession(uint16_t facilitatorPort, LogCapture& log)
{
    NatSide server(facilitatorPort), client(facilitatorPort);
    const std::string at = "127.0.0.1|" + std::to_string(facilitatorPort);
    ASSERT_EQ(0, server.manager->InitializeServer(4, 0, true));
    // The server has to be in the facilitator's table before the client asks for its GUID;
    // otherwise the answer would be 69, not connected.
    ASSERT_TRUE(
        PumpSidesUntil({&server}, [&] { return log.Has("Connected to facilitator at " + at + "\n"); }));

    const std::string guid = server.manager->GetLocalGUID();
    ASSERT_EQ(0, client.manager->ConnectToGuid(guid, 0, ""));
    EXPECT_TRUE(log.Has("Sent connect request to facilitator at " + at + "\n"));
    // Both sides are pumped, since each manager sends and receives its punches in its own updates.
    ASSERT_TRUE(PumpSidesUntil({&server, &client}, [&] { return client.Got(Sent("OnConnectedToServer")); }));
    EXPECT_TRUE(log.Has("Doing NAT punch through to " + guid + " using " + at + "\n"));
    // Both ports were picked by the system, so the expected endpoints are read back from the
    // managers.
    const std::string serverAt = "127.0.0.1|" + std::to_string(server.manager->GetListenPort());
    EXPECT_TRUE(log.Has("Successfully performed NAT punchthrough to " + serverAt + "\n"));
    const std::string clientAt = "127.0.0.1|" + std::to_string(client.manager->GetListenPort());
    EXPECT_TRUE(log.Has("Successfully accepted NAT punchthrough connection from " + clientAt + "\n"));
    EXPECT_EQ(1u, server.manager->GetPlayerTable().size());
    EXPECT_EQ(1, client.manager->GetPlayerID());
}

TEST_F(FacilitatorServiceTest, AClientPunchesThroughToAServerByItsGuid)
{
    RunPunchedSession(facilitator.GetPort(), log);
}

TEST_F(FacilitatorServiceTest, AnUnknownGuidIsReportedAsNotConnected)
{
    // Garbage and a request cut short first: dropped, the service keeps serving.
    VexelPeer raw(ShortTimeouts());
    ASSERT_TRUE(ConnectRawPeer(raw, facilitator.GetPort()));
    // The first message has an id the facilitator ignores without a log line; the second has two
    // of the GUID's eight bytes. Both go reliably in order on one channel, so once the second is
    // logged the first has been passed over too.
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{0xEE, 1}, std::vector<uint8_t>{68, 1, 2}})
        raw.Send(bytes.data(), bytes.size(), NetPriority::kHigh, NetReliability::kReliableOrdered, 0,
                 Loopback(facilitator.GetPort()), false);
    const std::string malformed =
        "Malformed message 68 from 127.0.0.1|" + std::to_string(raw.GetInternalAddress().port);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!log.Has(malformed) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(log.Has(malformed));

    NatSide client(facilitator.GetPort());
    // Text that is no GUID reaches the facilitator as target 0, as the line expected below shows,
    // and 0 is answered as not connected.
    ASSERT_EQ(0, client.manager->ConnectToGuid("not a guid", 0, ""));
    // The facilitator's answer id, 69, is also the error the client is given.
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.Got(Sent("OnFailedToConnect", 69)); }));
    EXPECT_TRUE(log.Has("NAT target 0 not connected to NAT facilitator 127.0.0.1|" +
                        std::to_string(facilitator.GetPort()) + "\n"));
}
