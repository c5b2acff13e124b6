// The manager's side of the connection tester: its endpoint, the cached result and the
// tester connecting back to this server.
#include <arpa/inet.h>

#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/Internal/NetworkManagerLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"

namespace
{
constexpr const char* kDefaultConnectionTesterHost = "localhost";
} // namespace

void NetworkManager::CreateConnectionTester()
{
    if (m_ConnectionTester != nullptr)
        return;
    m_ConnectionTesterAddress = ResolveDefaultAddress(
        m_ConnectionTesterAddress, kDefaultConnectionTesterHost,
        "Cannot resolve connection tester address, you must be connected to the internet before performing "
        "this or set the address to something accessible to you.");
    m_ConnectionTester =
        std::make_unique<ConnectionTester>(*this, m_Services.makeTesterPeer(), m_ConnectionTesterAddress);
}

void NetworkManager::SetConnectionTesterAddress(const std::string& ip, uint16_t port)
{
    in_addr address{};
    // Text that is no dotted address leaves the IP unset.
    m_ConnectionTesterAddress.binaryAddress =
        inet_pton(AF_INET, ip.c_str(), &address) == 1 ? address.s_addr : SystemAddress::kUnassignedIP;
    m_ConnectionTesterAddress.port = port;
    CreateConnectionTester();
    m_ConnectionTester->SetAddress(m_ConnectionTesterAddress);
    m_TesterStatus = -1;
}

int32_t NetworkManager::TestConnection(bool natTest, bool force)
{
    if (m_TesterStatus != -1 && !force)
        return m_TesterStatus;
    CreateConnectionTester();
    m_TesterStatus = m_ConnectionTester->RunTest(natTest);
    return m_TesterStatus;
}

bool NetworkManager::IsTesterConnectingBack(SystemAddress sender) const
{
    // The tester connects back from a peer of its own: its IP, any port.
    return m_ConnectionTester != nullptr && m_ConnectionTester->GetMode() == 2 &&
           sender.binaryAddress == m_ConnectionTesterAddress.binaryAddress;
}
