#pragma once
// A peer a test scripts: what it answers, and the packets it hands out, are set by the
// test; every call that would reach the network is recorded instead. Shutting it down keeps
// the queued packets, so a test sees which ones the manager left.
#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Network/Peer/NetPeer.h"

// One send of the peer, raw or a remote procedure call.
struct FakeSend
{
    SystemAddress target;
    bool broadcast = false;
    // Empty for a raw send.
    std::string rpcName;
    bool timestamp = false;
    // A raw send's bytes, or a call's payload.
    std::vector<uint8_t> data;
    uint32_t bitCount = 0;
    // A wrapped call's prefix.
    std::vector<uint8_t> prefix;
};

struct FakePunch
{
    SystemAddress target;
    uint64_t guid;
    bool initiator;
};

struct FakeConnect
{
    std::string host;
    uint16_t port;
    std::string password;
};

class FakePeer final : public INetPeer
{
public:
    // Answers.
    bool startupSucceeds = true;
    bool connectSucceeds = true;
    std::string rpcError;
    SystemAddress internalAddress{0x0100007Fu, 25000};
    SystemAddress externalAddress{0x0100007Fu, 25000};
    uint64_t guid = 1234567;
    uint64_t time = 0;
    std::map<std::pair<uint32_t, uint16_t>, int> pings;
    // The systems IsConnected answers for.
    std::vector<SystemAddress> connected;
    // Recorded.
    std::vector<int> startupSlots;
    std::vector<uint16_t> startupPorts;
    std::vector<int> shutdownTimeouts;
    std::vector<FakeConnect> connects;
    std::vector<FakeConnect> pinged;
    std::vector<FakePunch> punches;
    std::vector<std::pair<SystemAddress, bool>> closed;
    int receives = 0;
    // Every send while active, in order; sendsSucceed false refuses them (still recorded).
    std::vector<FakeSend> sent;
    bool sendsSucceed = true;
    // Off: sends are only counted (benchmarks, where the record would cost more than the send).
    bool recordSends = true;
    size_t sendCount = 0;

    // The kIdRpc packet a receiving FakePeer hands to its function: the name, the payload and
    // the sender's time when the call was stamped.
    static std::vector<uint8_t> RpcPacket(const FakeSend& call, uint64_t senderTime);
    bool IsRegistered(const std::string& name) const { return m_Rpcs.count(name) != 0; }

    // Queues a packet of the given bytes from the sender.
    void Push(std::vector<uint8_t> data, SystemAddress sender);
    size_t Pending() const { return m_Queue.size(); }

    bool Startup(int slots, int threadSleepMs, uint16_t port) override;
    void Shutdown(int timeoutMs) override;
    bool IsActive() const override { return m_Active; }
    bool Connect(const char* host, uint16_t port, const std::string& password, int attempts,
                 int intervalMs) override;
    void CloseConnection(SystemAddress target, bool notify) override { closed.emplace_back(target, notify); }
    bool IsConnected(SystemAddress target) const override
    {
        return std::find(connected.begin(), connected.end(), target) != connected.end();
    }
    void SetIncomingPassword(const std::string& password) override { m_Password = password; }
    std::string GetIncomingPassword() const override { return m_Password; }
    void SetMaximumIncomingConnections(int count) override { m_MaxIncoming = count; }
    int GetMaximumIncomingConnections() const override { return m_MaxIncoming; }
    int GetMaximumConnections() const override { return m_Slots; }
    bool Ping(const char* host, uint16_t port) override;
    bool Punch(SystemAddress target, uint64_t targetGuid, bool initiator) override;
    int GetLastPing(SystemAddress target) const override;
    SystemAddress GetInternalAddress() const override { return m_Active ? internalAddress : SystemAddress{}; }
    SystemAddress GetExternalAddress(SystemAddress) const override { return externalAddress; }
    uint64_t GetGuid() const override { return guid; }
    uint64_t GetGuidOf(SystemAddress) const override { return 0; }
    bool Send(const uint8_t* data, size_t length, NetPriority, NetReliability, int, SystemAddress target,
              bool broadcast) override;
    NetPacketPtr Receive() override;
    void RegisterRpc(const char* name, NetRpcFunction function, void* user) override;
    bool SendRpc(const char* name, const uint8_t* payload, uint32_t bitCount, bool timestamp,
                 SystemAddress target, bool broadcast) override;
    bool SendWrappedRpc(const std::vector<uint8_t>& prefix, const char* name, const uint8_t* payload,
                        uint32_t bitCount, bool timestamp, SystemAddress target) override;
    // rpcError when set; otherwise runs the registered function of a packet RpcPacket made.
    std::string HandleRpcPacket(const uint8_t* data, size_t length, SystemAddress sender) override;
    void InitializeSecurity() override { m_Secure = true; }
    void DisableSecurity() override { m_Secure = false; }
    bool IsSecure() const override { return m_Secure; }
    uint64_t GetTime() const override { return time; }

private:
    // The send with its bytes, while active.
    bool Record(FakeSend send, const uint8_t* data, size_t length);

    bool m_Active = false;
    bool m_Secure = false;
    int m_Slots = 0;
    int m_MaxIncoming = 0;
    std::string m_Password;
    std::deque<NetPacketPtr> m_Queue;
    std::map<std::string, std::pair<NetRpcFunction, void*>> m_Rpcs;
};
