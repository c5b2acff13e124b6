#pragma once
// The connection tester as a small service of our own: it answers a NAT type request with
// the type it is told to report, and a public-address test request by connecting back to
// the port named from a peer of its own (or with the failure message when that fails). It
// can be told to refuse connections or to stay silent. One thread: Serve runs a pass.
#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Network/Peer/NetPeer.h"

enum class TesterBehaviour
{
    kAnswer,
    kRefuse,
    kSilent,
};

struct ConnectionTesterSettings
{
    TesterBehaviour behaviour = TesterBehaviour::kAnswer;
    // The byte after 108 in the answer.
    uint8_t natType = 0;
};

class ConnectionTesterService
{
public:
    explicit ConnectionTesterService(const ConnectionTesterSettings& settings = {});
    ~ConnectionTesterService();

    // Binds 127.0.0.1 and the port (0: the system's choice); false when it cannot.
    bool Start(uint16_t port);
    void Stop();
    uint16_t GetPort() const;
    // Handles what arrived on both peers; malformed requests are logged and dropped.
    void Serve();

private:
    void HandleRequest(const NetPacket& packet);

    ConnectionTesterSettings m_Settings;
    std::unique_ptr<INetPeer> m_Peer;
    // Connects back to the servers it tests.
    std::unique_ptr<INetPeer> m_BackPeer;
    // The requester of each connect-back under way, by the address tried.
    std::vector<std::pair<SystemAddress, SystemAddress>> m_Pending;
};
