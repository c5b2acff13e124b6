#pragma once
// One connected remote system in the network manager's player table (on a client, the
// server is its only entry), and the result codes the manager hands out.
#include <cstdint>
#include <string>

#include "Runtime/Network/Peer/SystemAddress.h"

struct PlayerTableEntry
{
    int32_t playerID = 0;
    // The slot in the manager's init indices; the server's entry on a client has 0.
    int32_t initIndex = 0;
    SystemAddress systemAddress;
    uint32_t receiveGroups = 0xFFFFFFFFu;
    uint32_t sendGroups = 0xFFFFFFFFu;
    bool isDisconnected = false;
    bool relayedByProxy = false;
    // The GUID in decimal.
    std::string guid;
};

// Returned by the start and connect operations and sent with "OnFailedToConnect".
enum NetworkConnectionError : int32_t
{
    kConnectionNoError = 0,
    kConnectionCreateSocketOrThreadFailure = -2,
    kConnectionIncorrectParameters = -3,
    kConnectionEmptyConnectTarget = -4,
    kConnectionInternalDirectConnectFailed = -5,
    kConnectionFailed = 15,
    kConnectionAlreadyConnected = 16,
    kConnectionTooManyConnectedPlayers = 18,
    kConnectionRSAPublicKeyMismatch = 21,
    kConnectionBanned = 22,
    kConnectionInvalidPassword = 23,
};

// Sent with "OnDisconnectedFromServer".
enum NetworkDisconnection : int32_t
{
    kDisconnectionClosed = 19,
    kDisconnectionLost = 20,
};

// A group number is taken modulo 256; groups 32 and above have no bit and are never enabled.
// Every mask of the manager goes through these.
inline bool SetGroupBit(uint32_t& mask, int32_t group, bool enabled)
{
    const uint32_t index = static_cast<uint32_t>(group) % 256u;
    if (index >= 32u)
        return false;
    if (enabled)
        mask |= 1u << index;
    else
        mask &= ~(1u << index);
    return true;
}

inline bool HasGroupBit(uint32_t mask, int32_t group)
{
    const uint32_t index = static_cast<uint32_t>(group) % 256u;
    return index < 32u && (mask & (1u << index)) != 0;
}
