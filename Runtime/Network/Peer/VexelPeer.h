#pragma once
// The peer over ENet. A service thread of its own runs the ENet host; every call takes the
// peer's one lock, so the host, the connections and the received queue are touched by one
// thread at a time. On top of ENet's connection: a handshake (magic, GUID, password,
// security, the address each side sees, the clock of each side), the incoming limit, the
// unconnected ping and pong as raw datagrams beside ENet's, remote procedure calls by
// name, and, when security is on, per-connection ephemeral X25519 keys with every packet
// sealed by ChaCha20-Poly1305.
#include <memory>

#include "Runtime/Network/Peer/NetPeer.h"

struct VexelPeerSettings
{
    // An open connection that is not answered for this many ms is lost; an incoming one
    // whose hello does not come within it is dropped.
    int connectionTimeoutMs = 10000;
    // When above 0, every connection attempt ends after this many ms whatever the caller's
    // attempts and interval; tests shorten it.
    int attemptTimeoutMs = 0;
};

class VexelPeer final : public INetPeer
{
public:
    explicit VexelPeer(const VexelPeerSettings& settings = {});
    ~VexelPeer() override;
    VexelPeer(const VexelPeer&) = delete;
    VexelPeer& operator=(const VexelPeer&) = delete;

    bool Startup(int slots, int threadSleepMs, uint16_t port) override;
    void Shutdown(int timeoutMs) override;
    bool IsActive() const override;
    bool Connect(const char* host, uint16_t port, const std::string& password, int attempts,
                 int intervalMs) override;
    void CloseConnection(SystemAddress target, bool notify) override;
    bool IsConnected(SystemAddress target) const override;
    void SetIncomingPassword(const std::string& password) override;
    std::string GetIncomingPassword() const override;
    void SetMaximumIncomingConnections(int count) override;
    int GetMaximumIncomingConnections() const override;
    int GetMaximumConnections() const override;
    bool Ping(const char* host, uint16_t port) override;
    bool Punch(SystemAddress target, uint64_t targetGuid, bool initiator) override;
    int GetLastPing(SystemAddress target) const override;
    SystemAddress GetInternalAddress() const override;
    SystemAddress GetExternalAddress(SystemAddress target) const override;
    uint64_t GetGuid() const override;
    uint64_t GetGuidOf(SystemAddress target) const override;
    bool Send(const uint8_t* data, size_t length, NetPriority priority, NetReliability reliability,
              int channel, SystemAddress target, bool broadcast) override;
    NetPacketPtr Receive() override;
    void RegisterRpc(const char* name, NetRpcFunction function, void* user) override;
    bool SendRpc(const char* name, const uint8_t* payload, uint32_t bitCount, bool timestamp,
                 SystemAddress target, bool broadcast) override;
    bool SendWrappedRpc(const std::vector<uint8_t>& prefix, const char* name, const uint8_t* payload,
                        uint32_t bitCount, bool timestamp, SystemAddress target) override;
    std::string HandleRpcPacket(const uint8_t* data, size_t length, SystemAddress sender) override;
    void InitializeSecurity() override;
    void DisableSecurity() override;
    bool IsSecure() const override;
    uint64_t GetTime() const override;

    struct State;

private:
    std::unique_ptr<State> m_State;
};
