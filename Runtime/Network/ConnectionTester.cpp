// The connection tester's steps: start a test, follow the tester peer's packets, time out.
#include "Runtime/Network/ConnectionTester.h"

#include "Runtime/Network/Internal/NetworkConnectSettings.h"
#include "Runtime/Network/Internal/NetworkManagerLog.h"
#include "Runtime/Network/NetworkManager.h"

namespace
{
constexpr int kShutdownMs = 200;

// The result for a NAT type byte (0 none .. 4 symmetric); -2 for any other.
int32_t StatusForNatType(int type)
{
    // Indexed by the type byte: 1 gives 7 (full cone), 4 gives 6 (symmetric). The range is checked
    // before the table is read.
    static constexpr int32_t kStatus[] = {2, 7, 8, 5, 6};
    return type >= 0 && type < 5 ? kStatus[type] : -2;
}
} // namespace

// The tester owns its peer but only refers to the manager, which has to outlive it.
ConnectionTester::ConnectionTester(NetworkManager& manager, std::unique_ptr<INetPeer> peer,
                                   SystemAddress testerAddress)
    : m_Manager(manager), m_Peer(std::move(peer)), m_TesterAddress(testerAddress)
{
}

ConnectionTester::~ConnectionTester()
{
    m_Peer->Shutdown(0);
}

// Drops a running test along with the last result. Setting the status to -1 also ends the hold on
// a failure, so the next RunTest starts at once and brings the stopped peer up again.
void ConnectionTester::SetAddress(SystemAddress testerAddress)
{
    m_TesterAddress = testerAddress;
    m_Status = -1;
    m_Mode = 0;
    m_Peer->Shutdown(kShutdownMs);
}

// For a connect that fails while RunTest is still starting a test. The mode is still 0 then, so
// recording the status is enough; unlike Finish, this leaves the peer running.
int32_t ConnectionTester::Fail(int32_t status)
{
    m_Status = status;
    return status;
}

int32_t ConnectionTester::RunTest(bool natTest)
{
    const NetworkManagerServices& services = m_Manager.GetServices();
    const int32_t level = m_Manager.GetDebugLevel();
    const double now = services.realtime();
    // With a test started at 100 s that failed at 105 s, calls up to 160 s get -2 without touching
    // the network; a later call clears the failure and tests again.
    if (m_Status == -2)
    {
        // A failure stands for the whole time-out from the failed test's start.
        if (now - m_StartTime <= kTestTimeout)
            return -2;
        m_Status = -1;
    }
    // A running test is never restarted or replaced, even when the other kind is asked for.
    if (m_Mode >= 1)
        return -1;
    // This failure is returned but not stored, so the next call may try again without waiting for
    // the time-out.
    if (!m_Peer->IsActive() && !m_Peer->Startup(2, 1, 0))
    {
        NetworkLogError("Failed to initialize network connection before NAT test.");
        return -2;
    }
    // Set before the connect, because both the hold after a failed connect and the time-out in
    // Update count from it.
    m_StartTime = now;
    const std::string tester = SystemAddressToString(m_TesterAddress);
    const std::string testerIP = SystemAddressIP(m_TesterAddress);
    // Without a public address the NAT test runs even if the caller did not ask for it.
    if (natTest || !services.havePublicAddress())
    {
        if (!m_Peer->IsConnected(m_TesterAddress))
        {
            NetworkLogLevel(level, 1, "Connecting to connection tester at %s", tester.c_str());
            if (!m_Peer->Connect(testerIP.c_str(), m_TesterAddress.port, "", kConnectAttempts,
                                 kConnectIntervalMs))
            {
                NetworkLogError("Failed to connect to connection tester during NAT test.");
                return Fail(-2);
            }
        }
        m_Mode = 1;
    }
    else
    {
        NetworkLogLevel(level, 1, "Starting public address connection test.");
        // With no server running there is nothing for the tester to connect back to, so the result
        // is known at once and the peer started above is stopped again.
        if (!m_Manager.IsServer())
        {
            m_Status = 4;
            m_Mode = 0;
            m_Peer->Shutdown(kShutdownMs);
            return 4;
        }
        if (!m_Peer->Connect(testerIP.c_str(), m_TesterAddress.port, "", kConnectAttempts,
                             kConnectIntervalMs))
        {
            NetworkLogError("Failed to connect the connection tester.");
            return Fail(-2);
        }
        // The mode tells StartTest which request to send once the tester has accepted the
        // connection.
        m_Mode = 2;
    }
    m_Status = -1;
    return -1;
}

// Mode 0 ends the packet loop in Update and lets RunTest begin a new test.
void ConnectionTester::Finish(int32_t status)
{
    m_Status = status;
    m_Mode = 0;
    m_Peer->Shutdown(kShutdownMs);
}

// A successful public-address test shows at the manager's server, not in the packets of this peer,
// so the test is ended from outside Update.
void ConnectionTester::ConnectedBack()
{
    Finish(2);
}

int32_t ConnectionTester::Update()
{
    const int32_t level = m_Manager.GetDebugLevel();
    if (m_Mode >= 1 && m_Manager.GetServices().realtime() - m_StartTime > kTestTimeout)
    {
        // The failure is kept (and the peer stopped), and stands for a whole time-out from now:
        // a forced test right after a silent tester would only wait on it again.
        NetworkReport(level, "Timeout during connection test");
        Finish(-2);
        // A test started at 100 s and found overdue at 161 s keeps its failure until 221 s.
        m_StartTime = m_Manager.GetServices().realtime();
        return -2;
    }
    if (!m_Peer->IsActive() || m_Mode == 0)
        return m_Status;
    const std::string tester = SystemAddressToString(m_TesterAddress);
    // A packet that ends the test leaves the rest in the stopped peer.
    while (m_Mode != 0)
    {
        const NetPacketPtr packet = m_Peer->Receive();
        if (packet == nullptr)
            break;
        const std::vector<uint8_t>& data = packet->data;
        // An empty packet gets -1, which no message byte can equal, and so ends up in the default
        // case.
        const int id = data.empty() ? -1 : data[0];
        switch (id)
        {
        case kIdAlreadyConnected:
            NetworkLogLevel(level, 1,
                            "Already connected to connection tester, attempting to trigger new test.");
            [[fallthrough]];
        // The request goes out only from here, as it needs an open connection; the test then stays
        // running until a result, a failure or the time-out.
        case kIdConnectionRequestAccepted:
            StartTest();
            break;
        case kIdConnectionAttemptFailed:
            NetworkLogLevel(level, 1, "Failed to connect to connection tester at %s", tester.c_str());
            Finish(-2);
            break;
        case kIdNoFreeIncomingConnections:
            NetworkReport(level, "The connection tester is not accepting new connections, test finished.");
            Finish(-2);
            break;
        case kIdDisconnectionNotification:
            NetworkLogLevel(level, 1, "Disconnected from connection tester.");
            Finish(-2);
            break;
        case kIdConnectionLost:
            NetworkReport(level, "Lost connection to connection tester.");
            Finish(-2);
            break;
        case kIdConnectionBanned:
            NetworkLogLevel(level, 1, "The connection tester has banned this connection.");
            Finish(-2);
            break;
        case kIdNatTypeDetectionResult:
        {
            // A result without its type byte is as invalid as an unknown type.
            const int32_t status = StatusForNatType(data.size() >= 2 ? data[1] : -1);
            if (status == -2)
                NetworkReport(level, "Connection Tester returned invalid NAT type.");
            Finish(status);
            break;
        }
        // The tester could not reach the server's port.
        case kIdConnectionTestFailed:
            Finish(3);
            break;
        // An unknown message is logged and does not end the test; the time-out still limits it.
        default:
            NetworkLogLevel(level, 1, "Received invalid message type %d from connection tester at %s", id,
                            SystemAddressToString(packet->sender).c_str());
            break;
        }
    }
    return m_Status;
}

void ConnectionTester::StartTest()
{
    const int32_t level = m_Manager.GetDebugLevel();
    if (m_Mode == 1)
    {
        NetworkLogLevel(level, 1, "Starting NAT connection test.");
        const uint8_t request = kIdNatTypeDetectionRequest;
        m_Peer->Send(&request, 1, NetPriority::kHigh, NetReliability::kReliableOrdered, 0, m_TesterAddress,
                     false);
        return;
    }
    if (m_Mode != 2)
        return;
    const int32_t port = m_Manager.GetListenPort();
    // The message ID, then the listen port as 32 bits with the high byte first: port 25002 is sent
    // as 0, 0, 97, 170.
    const uint8_t request[5] = {kIdConnectionTestRequest, static_cast<uint8_t>(port >> 24),
                                static_cast<uint8_t>(port >> 16), static_cast<uint8_t>(port >> 8),
                                static_cast<uint8_t>(port)};
    m_Peer->Send(request, sizeof request, NetPriority::kHigh, NetReliability::kReliableOrdered, 0,
                 m_TesterAddress, false);
    NetworkLogLevel(level, 1, "Connection Tester requesting test on external IP and port %d", port);
}
