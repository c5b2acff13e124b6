#pragma once
// The peer interface the network manager drives: one UDP endpoint that runs as a server or
// a client, with connections, a password, an incoming limit, unconnected pings, remote
// procedure calls by name and an optional security layer. VexelPeer (VexelPeer.h) is the
// real one; tests script FakePeer (Runtime/Network/Testing/). Main thread, except where an
// implementation says otherwise.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Network/Peer/SystemAddress.h"

// The first byte of every packet the peer hands out. The program's own messages start at
// kFirstUserPacketId.
enum NetPacketId : uint8_t
{
    kIdInternalPing = 1,
    kIdRpc = 11,
    kIdConnectionRequestAccepted = 14,
    kIdConnectionAttemptFailed = 15,
    kIdAlreadyConnected = 16,
    kIdNewIncomingConnection = 17,
    kIdNoFreeIncomingConnections = 18,
    kIdDisconnectionNotification = 19,
    kIdConnectionLost = 20,
    kIdRsaPublicKeyMismatch = 21,
    kIdConnectionBanned = 22,
    kIdInvalidPassword = 23,
    kIdModifiedPacket = 26,
    kIdTimestamp = 27,
    kIdUnconnectedPong = 28,
    kFirstUserPacketId = 127,
};

// A timestamped packet: kIdTimestamp, the sender's time in 8 bytes (big-endian), then the
// packet's real identifier. Received stamps are rewritten into the receiver's clock.
constexpr size_t kTimestampedIdOffset = 9;

// What the peer received. The receiver owns it until it drops it.
struct NetPacket
{
    SystemAddress sender;
    uint64_t senderGuid = 0;
    std::vector<uint8_t> data;
};
using NetPacketPtr = std::unique_ptr<NetPacket>;

enum class NetReliability
{
    kUnreliableSequenced,
    kReliableOrdered,
};

enum class NetPriority
{
    kHigh,
    kMedium,
    kLow,
};

// One received remote procedure call, as its registered function sees it.
struct NetRpcCall
{
    const uint8_t* payload = nullptr;
    uint32_t bitCount = 0;
    SystemAddress sender;
    bool hasTimestamp = false;
    // In this peer's clock.
    uint64_t timestamp = 0;
};
using NetRpcFunction = void (*)(const NetRpcCall& call, void* user);

class INetPeer
{
public:
    virtual ~INetPeer() = default;

    // slots: every connection the endpoint can hold, incoming and outgoing; port 0 lets the
    // system choose. False when the socket or the thread cannot be had.
    virtual bool Startup(int slots, int threadSleepMs, uint16_t port) = 0;
    // Waits up to timeoutMs for the disconnection notices to go out; 0 sends none.
    virtual void Shutdown(int timeoutMs) = 0;
    virtual bool IsActive() const = 0;

    // False when the call is refused (not active, bad host, no free slot); the outcome
    // arrives later as kIdConnectionRequestAccepted or a failure packet.
    virtual bool Connect(const char* host, uint16_t port, const std::string& password, int attempts,
                         int intervalMs) = 0;
    virtual void CloseConnection(SystemAddress target, bool notify) = 0;
    virtual bool IsConnected(SystemAddress target) const = 0;

    virtual void SetIncomingPassword(const std::string& password) = 0;
    virtual std::string GetIncomingPassword() const = 0;
    virtual void SetMaximumIncomingConnections(int count) = 0;
    virtual int GetMaximumIncomingConnections() const = 0;
    virtual int GetMaximumConnections() const = 0;

    // An unconnected ping; a pong from exactly that address and port arrives as
    // kIdUnconnectedPong. False when the peer is not active or the host does not resolve.
    virtual bool Ping(const char* host, uint16_t port) = 0;
    // Punches through the NAT to the endpoint the facilitator named, from this peer's own
    // socket, until a punch from it arrives or the tries run out: the outcome arrives as the
    // program's 74 (byte 1: initiator) or 73 (a bit: initiator), from the target with its
    // GUID. The initiator connects once its punch went through. False when not active.
    virtual bool Punch(SystemAddress target, uint64_t targetGuid, bool initiator) = 0;
    // The last round trip to the target in ms, -1 when none.
    virtual int GetLastPing(SystemAddress target) const = 0;

    // The first bound address; unset while not active.
    virtual SystemAddress GetInternalAddress() const = 0;
    // This peer as the target sees it; for the unset target, as the first connection saw it.
    virtual SystemAddress GetExternalAddress(SystemAddress target) const = 0;
    virtual uint64_t GetGuid() const = 0;
    // The GUID of a connected system, 0 when unknown.
    virtual uint64_t GetGuidOf(SystemAddress target) const = 0;

    // broadcast: every connected system except target. False when nothing could be queued.
    virtual bool Send(const uint8_t* data, size_t length, NetPriority priority, NetReliability reliability,
                      int channel, SystemAddress target, bool broadcast) = 0;
    // The next packet, remote procedure calls included; null when none waits.
    virtual NetPacketPtr Receive() = 0;

    virtual void RegisterRpc(const char* name, NetRpcFunction function, void* user) = 0;
    // A kIdRpc packet for the named function: optional timestamp, name, bit count, payload.
    virtual bool SendRpc(const char* name, const uint8_t* payload, uint32_t bitCount, bool timestamp,
                         SystemAddress target, bool broadcast) = 0;
    // The same kIdRpc packet behind the prefix, as one raw send to the target (high priority,
    // reliable ordered, channel 0): a relay takes calls so wrapped.
    virtual bool SendWrappedRpc(const std::vector<uint8_t>& prefix, const char* name, const uint8_t* payload,
                                uint32_t bitCount, bool timestamp, SystemAddress target) = 0;
    // Runs a received kIdRpc packet's function on the caller's thread; the error text, empty
    // when it ran.
    virtual std::string HandleRpcPacket(const uint8_t* data, size_t length, SystemAddress sender) = 0;

    // Ephemeral keys agreed per connection; only while not active.
    virtual void InitializeSecurity() = 0;
    virtual void DisableSecurity() = 0;
    virtual bool IsSecure() const = 0;

    // Milliseconds of a monotonic clock.
    virtual uint64_t GetTime() const = 0;
};

// "a.b.c.d|port", the form the manager's log lines name systems in.
std::string SystemAddressToString(SystemAddress address, bool withPort = true);
// The dotted IP alone.
std::string SystemAddressIP(SystemAddress address);
