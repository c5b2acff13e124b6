// Network.Destroy and Network.DestroyPlayerObjects, and the built-in call that carries a
// destroy to the other peers.
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Network/Internal/NetworkManagerLog.h"
#include "Runtime/Network/Internal/NetworkRPCStream.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/Peer/BitStream.h"

// The local object goes first and the word to the others after it. A view that is unknown here
// ends the call before anything is sent. With no connection at all, the object is still destroyed
// locally and no message leaves.
void NetworkManager::Destroy(const NetworkViewID& viewID)
{
    if (m_DebugLevel > 0)
        NetworkLogLevel(m_DebugLevel, 1, "Destroying object with view ID '%s'", viewID.ToString().c_str());
    NetworkView* view = FindNetworkView(viewID);
    if (view == nullptr)
    {
        NetworkLogError("Couldn't destroy object because the associate network view was not found");
        return;
    }
    // Read now because the view may be gone once its game object is destroyed; below that call
    // only the copied group and the caller's ID are used.
    const int32_t group = static_cast<int32_t>(view->GetGroup());
    DestroyObjectChecked(view->GetGameObjectOrNull());
    BitStream payload;
    viewID.WritePacked(payload);
    // A client tells just player 0, the server, whose ReceiveNetworkDestroy passes the call on;
    // the server itself broadcasts to its peers.
    if (IsClient())
    {
        if (const PlayerTableEntry* server = FindPlayer(0))
            SendRPCToPlayer(kNetworkDestroyRPC, *server, payload, group);
    }
    else if (IsServer())
        BroadcastRPC(kNetworkDestroyRPC, payload, SystemAddress{}, false, group);
}

// Runs on the peer that gets the call. The server relays it even when it has no such view, since
// other peers may still hold one.
void NetworkManager::ReceiveNetworkDestroy(const NetRpcCall& call)
{
    BitStream payload = StreamOfBits(call.payload, call.bitCount);
    NetworkViewID viewID;
    if (!viewID.ReadPacked(payload))
    {
        NetworkLogError("Malformed message %d from %s", kIdRpc, SystemAddressToString(call.sender).c_str());
        return;
    }
    NetworkLogLevel(m_DebugLevel, kNetworkFullLevel, "Network destroying view ID '%s'",
                    viewID.ToString().c_str());
    // Stays 0 when the view is not found, so the relayed call then goes out under group 0.
    int32_t group = 0;
    if (NetworkView* view = FindNetworkView(viewID))
    {
        group = static_cast<int32_t>(view->GetGroup());
        DestroyObjectChecked(view->GetGameObjectOrNull());
    }
    else
        NetworkReport(
            m_DebugLevel,
            "Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
            viewID.ToString().c_str());
    if (IsServer())
    {
        // A new stream over the same bits, because reading the ID has already moved the position
        // in the first one.
        BitStream forward = StreamOfBits(call.payload, call.bitCount);
        BroadcastRPC(kNetworkDestroyRPC, forward, call.sender, false, group);
    }
}

// A client may clear just its own objects, while the server may name any player. Every match goes
// through Destroy, so each one is also announced to the other peers.
void NetworkManager::DestroyPlayerObjects(int32_t playerID)
{
    if (IsClient() && playerID != m_PlayerID)
    {
        NetworkReport(m_DebugLevel, "A client can only destroy his own player objects, %d is a remote player",
                      playerID);
        return;
    }
    NetworkLogLevel(m_DebugLevel, 1, "Destroying objects belonging to player %d", playerID);
    // Destroying one view may destroy others (its children): each is looked up again by its
    // instance ID before it is touched.
    std::vector<int32_t> instanceIDs;
    // All IDs are gathered before the first Destroy, which may change these lists and would upset
    // a loop running over them.
    for (const std::vector<NetworkView*>* views : {&m_SynchronisedViews, &m_UnsynchronisedViews})
    {
        for (const NetworkView* view : *views)
            instanceIDs.push_back(view->GetInstanceID());
    }
    bool destroyed = false;
    for (int32_t instanceID : instanceIDs)
    {
        auto* view = dynamic_cast<NetworkView*>(FindObjectInInstanceIDMap(instanceID));
        // Null means an earlier round already destroyed the view; a view that is alive but no
        // longer registered is skipped as well.
        if (view == nullptr || !view->IsAddedToManager())
            continue;
        // Held as a copy, since Destroy takes a reference and still writes the ID to the payload
        // after the view's object is gone. Type 1 counts as owner 0, so calling this for player 0
        // also takes the scene views.
        const NetworkViewID viewID = view->GetViewID();
        // A scene view belongs to the server.
        const int32_t owner = viewID.m_Type == 1 ? 0 : GetOwner(viewID);
        if (owner != playerID)
            continue;
        Destroy(viewID);
        destroyed = true;
    }
    if (!destroyed)
        NetworkLogLevel(m_DebugLevel, 0, "No objects for the given player ID were deleted %d", playerID);
}
