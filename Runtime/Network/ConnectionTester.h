#pragma once
// What kind of connectivity this machine has, asked of the outside connection tester on a
// peer of the tester's own: the NAT type, or whether the tester can connect back to the
// server this machine runs. Created by the manager on first use; main thread.
#include <cstdint>
#include <memory>

#include "Runtime/Network/Peer/NetPeer.h"

class NetworkManager;

// Results: -2 error, -1 undetermined (or running), 2 public and reachable, 3 public with the
// port blocked, 4 public without a server to test, 5 port-restricted NAT, 6 symmetric NAT,
// 7 full-cone NAT, 8 address-restricted NAT.
class ConnectionTester
{
public:
    // A test (and a failed result) lasts this long.
    static constexpr double kTestTimeout = 60.0;

    ConnectionTester(NetworkManager& manager, std::unique_ptr<INetPeer> peer, SystemAddress testerAddress);
    ~ConnectionTester();

    // A cached failure within the time-out, -1 while a test runs, else a new test's first result.
    int32_t RunTest(bool natTest);
    // Handles the tester peer's packets; the result the manager keeps.
    int32_t Update();
    // A new endpoint forgets the last result.
    void SetAddress(SystemAddress testerAddress);
    // The tester reached this machine's server: the public-address test passed.
    void ConnectedBack();

    int32_t GetStatus() const { return m_Status; }
    // 0 idle, 1 NAT type test, 2 public-address test.
    int32_t GetMode() const { return m_Mode; }
    SystemAddress GetAddress() const { return m_TesterAddress; }
    INetPeer& GetPeer() { return *m_Peer; }

private:
    void StartTest();
    // Ends the test with the result; the peer shuts down.
    void Finish(int32_t status);
    int32_t Fail(int32_t status);

    NetworkManager& m_Manager;
    std::unique_ptr<INetPeer> m_Peer;
    SystemAddress m_TesterAddress;
    int32_t m_Status = -1;
    int32_t m_Mode = 0;
    double m_StartTime = 0.0;
};
