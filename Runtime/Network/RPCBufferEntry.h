#pragma once
// One remote procedure call the server keeps to replay to players who join later.
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Network/NetworkViewID.h"

struct RPCBufferEntry
{
    std::string name;
    // All zero for an instantiation a client asked for.
    NetworkViewID viewID;
    int32_t sender = 0;
    // The view's group; compared modulo 256.
    int32_t group = 0;
    // The call's bytes, copied when buffered.
    std::vector<uint8_t> payload;
    uint32_t bitCount = 0;
};

// The receivers of a call: the low two bits of its mode; bit 2 buffers it.
enum RPCMode : int32_t
{
    kRPCServer = 0,
    kRPCOthers = 1,
    kRPCAll = 2,
    kRPCOnePlayer = 3,
    kRPCBuffered = 4,
};

// The program's own message identifiers the manager handles itself.
enum NetworkMessageId : uint8_t
{
    kIdStateUpdate = 127,
    kIdInitialState = 128,
    kIdServerWelcome = 129,
    kIdRemoveRPCs = 130,
    kIdClientHello = 131,
    // The proxy's relay protocol.
    kIdProxiedClientHello = 132,
    kIdToServerViaProxy = 133,
    kIdToClientViaProxy = 134,
    kIdRelayedByProxy = 135,
    kIdProxyServerInit = 136,
    // The punch-through's: our request to the facilitator (the target GUID follows) and the
    // outcomes it or the punch reports; the facilitator's word to punch (the other side's
    // GUID, IP in network order, port, the initiator bit follow).
    kIdNatPunchthroughRequest = 68,
    kIdNatTargetNotConnected = 69,
    kIdNatTargetUnresponsive = 71,
    kIdNatPunchTarget = 72,
    kIdNatPunchthroughFailed = 73,
    kIdNatPunchthroughSucceeded = 74,
    // The connection tester's protocol: a NAT type request and its answer (the type byte
    // follows), the public-address test request (the listen port follows as an int32) and
    // the tester's word that it could not connect back.
    kIdNatTypeDetectionRequest = 107,
    kIdNatTypeDetectionResult = 108,
    kIdConnectionTestRequest = 253,
    kIdConnectionTestFailed = 254,
};

// The built-in call that destroys a view's game object on the others.
constexpr const char* kNetworkDestroyRPC = "__RPCNetworkDestroy";
// The built-in call that makes a network-instantiated clone on the others.
constexpr const char* kNetworkInstantiateRPC = "__RPCNetworkInstantiate";
