/*
 * Sets up and tears down the network manager and answers questions about its players, groups,
 * addresses and prefabs. A peer object does the transport, and the calls into the rest of the
 * engine go through a replaceable set of service functions. Player queries search m_Players by ID
 * or address, and each has its own answer for an unknown player. Prefabs are kept in two sorted
 * tables, GUID to prefab and the reverse, and the second must be rebuilt whenever the first
 * changes. A new peer is disconnected before the built-in RPCs are registered.
 */
#include "Runtime/Network/NetworkManager.h"

#include <algorithm>

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectQueries.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/Internal/NetworkManagerLog.h"
#include "Runtime/Network/Internal/NetworkRPCDefaults.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Peer/VexelPeer.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/TimeManager.h"

// Each function looks up its manager when it is called and not when the set is built, so the set
// can be made before those managers exist.
NetworkManagerServices DefaultNetworkManagerServices()
{
    NetworkManagerServices services;
    services.realtime = [] { return GetTimeManager().GetRealtimeSinceStartup(); };
    services.sendToAll = [](const MessageIdentifier& message, std::optional<int32_t> argument)
    {
        MessageData data;
        // Without an argument the message goes out with default data, so receivers get no integer.
        if (argument.has_value())
        {
            data.type = kMessageParameterInt;
            data.value.intValue = *argument;
        }
        SendMessageToEveryActiveGameObject(message, data);
    };
    services.havePublicAddress = [] { return HavePublicAddress(); };
    services.makeTesterPeer = []() -> std::unique_ptr<INetPeer> { return std::make_unique<VexelPeer>(); };
    services.quitRequested = []
    {
        const InputManager* input = GetInputManagerPtr();
        // With no input manager the answer is no, and the quit handling below does nothing.
        return input != nullptr && input->GetShouldQuit();
    };
    return services;
}

// Compares the four words from the first on, and the first difference decides: 1,9,0,0 comes
// before 2,0,0,0. This is the order m_AssetToPrefab is kept in.
bool GUIDLess(const GUID& a, const GUID& b)
{
    return std::lexicographical_compare(a.data, a.data + 4, b.data, b.data + 4);
}

namespace
{
// Wraps a GUID by reference so it can be serialized as a nested object; what is read lands
// directly in the wrapped GUID, which must outlive the wrapper.
struct StoredGUID
{
    DECLARE_SERIALIZE(GUID)
    GUID& guid;
};

template <class TransferFunction> void StoredGUID::Transfer(TransferFunction& transfer)
{
    // The quoted names belong to the serialized layout, so changing one changes the stored format.
    transfer.Transfer(guid.data[0], "data[0]");
    transfer.Transfer(guid.data[1], "data[1]");
    transfer.Transfer(guid.data[2], "data[2]");
    transfer.Transfer(guid.data[3], "data[3]");
}
} // namespace

template <class TransferFunction> void NetworkPrefabEntry::Transfer(TransferFunction& transfer)
{
    StoredGUID guid{first};
    transfer.Transfer(guid, "first");
    transfer.Transfer(second, "second");
}

IMPLEMENT_OBJECT_SERIALIZE(NetworkManager)

template <class TransferFunction> void NetworkManager::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    // The stored name is spelled differently from the member. Bringing the two in line would
    // change the format.
    transfer.Transfer(m_SendRate, "m_Sendrate");
    // Held as a sorted vector but labelled as a map in the serialized type information.
    transfer.TransferWithTypeString(m_AssetToPrefab, "m_AssetToPrefab", "map", kNoMetaFlags);
    // Loaded entries may come in any order, so they are sorted and the reverse table is rebuilt;
    // without that GetPrefabGUID would search stale data. Writing changes neither table.
    if constexpr (TransferFunction::IsReading())
    {
        std::stable_sort(m_AssetToPrefab.begin(), m_AssetToPrefab.end(),
                         [](const NetworkPrefabEntry& a, const NetworkPrefabEntry& b)
                         { return GUIDLess(a.first, b.first); });
        RebuildPrefabToAsset();
    }
}

NetworkManager::NetworkManager(MemoryLabel label)
    : GlobalGameManager(label), m_Services(DefaultNetworkManagerServices()),
      m_Peer(std::make_unique<VexelPeer>()), m_RPCHooks(DefaultNetworkRPCHooks()),
      m_Scratch(std::make_unique<BitStream>()), m_StateStream(std::make_unique<BitStream>())
{
    // Each record is allocated on its own, so its address stays the same while the vector grows.
    // It also carries a pointer back to this manager.
    for (const std::string& name : ScriptRPCNames())
        m_RegisteredRPCs.push_back(std::make_unique<RegisteredRPC>(RegisteredRPC{this, name}));
    // Runs even though nothing is connected yet, so a new manager starts from the state a
    // disconnect leaves. The built-in RPCs follow it, as they do in SetPeer.
    Disconnect(0, true);
    RegisterBuiltInRPCs();
}

// Views can outlive the manager, so those in all three lists are told to forget it before the peer
// is shut down.
NetworkManager::~NetworkManager()
{
    for (NetworkView* view : m_AllViews)
        view->ForgetManager();
    for (NetworkView* view : m_SynchronisedViews)
        view->ForgetManager();
    for (NetworkView* view : m_UnsynchronisedViews)
        view->ForgetManager();
    m_Peer->Shutdown(0);
}

// Disconnects twice: first through the old peer while it still exists, then with the new one in
// place. The move destroys the old peer, so no pointer to it may be kept. Registration comes last,
// for the new peer.
void NetworkManager::SetPeer(std::unique_ptr<INetPeer> peer)
{
    Disconnect(0, true);
    m_Peer = std::move(peer);
    Disconnect(0, true);
    RegisterBuiltInRPCs();
}

void NetworkManager::SendToAll(const MessageIdentifier& message, std::optional<int32_t> argument) const
{
    if (m_Services.sendToAll)
        m_Services.sendToAll(message, argument);
}

void NetworkManager::SetIncomingPassword(const std::string& password)
{
    m_Peer->SetIncomingPassword(password);
}

std::string NetworkManager::GetIncomingPassword() const
{
    return m_Peer->GetIncomingPassword();
}

void NetworkManager::SetMaxConnections(int32_t count)
{
    if (count < -1)
    {
        NetworkLogError("The maximum number of connections must be -1 or more; %d was given.", count);
        return;
    }
    // -1 freezes the limit at the present number of connections: with three connected it becomes
    // 3. The resolved number is stored, not the -1.
    const int32_t limit = count == -1 ? GetConnectionCount() : count;
    m_Peer->SetMaximumIncomingConnections(limit);
    m_MaxConnections = limit;
}

void NetworkManager::SetMinimumAllocatableViewIDs(int32_t count)
{
    m_MinimumAllocatableViewIDs = count;
    m_ViewIDAllocator.SetMinimumAvailable(static_cast<uint32_t>(count));
}

std::vector<int32_t> NetworkManager::GetConnections() const
{
    std::vector<int32_t> ids;
    ids.reserve(m_Players.size());
    for (const PlayerTableEntry& entry : m_Players)
        ids.push_back(entry.playerID);
    return ids;
}

// Linear search; the pointer leads into m_Players, so it must not be kept across a change to that
// table. Null means no such player.
const PlayerTableEntry* NetworkManager::FindPlayer(int32_t playerID) const
{
    for (const PlayerTableEntry& entry : m_Players)
        if (entry.playerID == playerID)
            return &entry;
    return nullptr;
}

// The cast is legitimate because this overload runs on a non-const manager, whose entries are
// themselves modifiable.
PlayerTableEntry* NetworkManager::FindEntry(int32_t playerID)
{
    return const_cast<PlayerTableEntry*>(FindPlayer(playerID));
}

// Address and port must both match, which tells apart players who share one IP.
const PlayerTableEntry* NetworkManager::FindPlayerByAddress(SystemAddress address) const
{
    for (const PlayerTableEntry& entry : m_Players)
        if (entry.systemAddress.binaryAddress == address.binaryAddress &&
            entry.systemAddress.port == address.port)
            return &entry;
    return nullptr;
}

int32_t NetworkManager::GetPlayerIDForAddress(SystemAddress address) const
{
    const PlayerTableEntry* entry = FindPlayerByAddress(address);
    return entry != nullptr ? entry->playerID : -1;
}

std::string NetworkManager::GetIPAddress(int32_t playerID) const
{
    // Player -2 is this server as its proxied clients reach it.
    if (playerID == kProxyPlayerID)
        return SystemAddressIP(m_ProxyAddress);
    const PlayerTableEntry* entry = FindPlayer(playerID);
    // An unknown player gives an empty string here, while GetPort gives 0, GetGUID the text "0"
    // and GetLastPing -1.
    return entry != nullptr ? SystemAddressIP(entry->systemAddress) : std::string();
}

int32_t NetworkManager::GetPort(int32_t playerID) const
{
    if (playerID == kProxyPlayerID)
        return m_RelayPort;
    const PlayerTableEntry* entry = FindPlayer(playerID);
    return entry != nullptr ? entry->systemAddress.port : 0;
}

std::string NetworkManager::GetGUID(int32_t playerID) const
{
    const PlayerTableEntry* entry = FindPlayer(playerID);
    return entry != nullptr ? entry->guid : std::string("0");
}

std::string NetworkManager::GetExternalIP() const
{
    return SystemAddressIP(m_Peer->GetExternalAddress(SystemAddress{}));
}

int32_t NetworkManager::GetExternalPort() const
{
    return m_Peer->GetExternalAddress(SystemAddress{}).port;
}

int32_t NetworkManager::GetListenPort() const
{
    // An inactive peer has no port to report, so the answer is 0.
    return m_Peer->IsActive() ? m_Peer->GetInternalAddress().port : 0;
}

std::string NetworkManager::GetLocalGUID() const
{
    return std::to_string(m_Peer->GetGuid());
}

int32_t NetworkManager::GetLastPing(int32_t playerID) const
{
    const PlayerTableEntry* entry = FindPlayer(playerID);
    return entry != nullptr ? m_Peer->GetLastPing(entry->systemAddress) : -1;
}

void NetworkManager::SetReceivingEnabled(int32_t playerID, int32_t group, bool enabled)
{
    PlayerTableEntry* entry = FindEntry(playerID);
    if (entry == nullptr)
    {
        NetworkLogError("SetReceivingEnabled failed because the player is not connected.");
        return;
    }
    SetGroupBit(entry->receiveGroups, group, enabled);
}

// Changes the manager's own mask and leaves the masks of single players alone. MaySendGroupTo
// reads just the player's mask.
void NetworkManager::SetSendingEnabled(int32_t group, bool enabled)
{
    SetGroupBit(m_SendingGroups, group, enabled);
}

void NetworkManager::SetSendingEnabled(int32_t playerID, int32_t group, bool enabled)
{
    PlayerTableEntry* entry = FindEntry(playerID);
    if (entry == nullptr)
    {
        NetworkLogError("SetSendingEnabled failed because the player is not connected.");
        return;
    }
    SetGroupBit(entry->sendGroups, group, enabled);
    NetworkLogLevel(m_DebugLevel, 1,
                    enabled ? "Enabling sending group %d for player %d"
                            : "Disabling sending group %d for player %d",
                    group, playerID);
}

// An unknown address is refused without a log entry; MaySendGroupTo refuses it too but logs an
// error.
bool NetworkManager::MayReceiveGroupFrom(SystemAddress address, int32_t group) const
{
    const PlayerTableEntry* entry = FindPlayerByAddress(address);
    return entry != nullptr && HasGroupBit(entry->receiveGroups, group);
}

bool NetworkManager::MaySendGroupTo(SystemAddress address, int32_t group) const
{
    const PlayerTableEntry* entry = FindPlayerByAddress(address);
    if (entry == nullptr)
    {
        NetworkLogError("NetworkPlayer instance not found for address %s, probably not connected",
                        SystemAddressToString(address).c_str());
        return false;
    }
    return HasGroupBit(entry->sendGroups, group);
}

// Without resolve the stored address comes back as it is, perhaps still unassigned. A resolved one
// is stored, so later calls see it as well.
SystemAddress NetworkManager::GetFacilitatorAddress(bool resolve)
{
    if (resolve)
        m_FacilitatorAddress = ResolveDefaultAddress(m_FacilitatorAddress, kDefaultFacilitatorHost,
                                                     "Failed to resolve the default NAT facilitator host.");
    return m_FacilitatorAddress;
}

void NetworkManager::SetAssetToPrefab(core::vector<NetworkPrefabEntry> entries)
{
    m_AssetToPrefab = std::move(entries);
    // Being stable, the sort keeps entries with equal GUIDs in the order given, and the lookup in
    // InstantiateFromMessage takes the first of them.
    std::stable_sort(m_AssetToPrefab.begin(), m_AssetToPrefab.end(),
                     [](const NetworkPrefabEntry& a, const NetworkPrefabEntry& b)
                     { return GUIDLess(a.first, b.first); });
    RebuildPrefabToAsset();
}

// Derives the reverse table, sorted by instance ID, which the binary search in GetPrefabGUID
// needs.
void NetworkManager::RebuildPrefabToAsset()
{
    m_PrefabToAsset.clear();
    for (const NetworkPrefabEntry& entry : m_AssetToPrefab)
        m_PrefabToAsset.emplace_back(entry.second.GetInstanceID(), entry.first);
    std::stable_sort(m_PrefabToAsset.begin(), m_PrefabToAsset.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

const GUID* NetworkManager::GetPrefabGUID(int32_t prefabInstanceID) const
{
    // Finds the first entry not below the ID, which need not be equal to it: among 4, 9 and 15 a
    // search for 10 stops at 15, so the check below returns null. The pointer is good until the
    // next rebuild.
    const auto found = std::lower_bound(m_PrefabToAsset.begin(), m_PrefabToAsset.end(), prefabInstanceID,
                                        [](const auto& entry, int32_t id) { return entry.first < id; });
    return found != m_PrefabToAsset.end() && found->first == prefabInstanceID ? &found->second : nullptr;
}

// Leaves debug level, send rate and prefab tables as they are. The tester status of -1 marks the
// cached result as absent, so the next TestConnection runs a test.
void NetworkManager::ResetSettings()
{
    m_MinimumAllocatableViewIDs = 100;
    m_UseNat = false;
    m_FacilitatorAddress = SystemAddress{SystemAddress::kUnassignedIP, kFacilitatorPort};
    m_ConnectionTesterAddress = SystemAddress{SystemAddress::kUnassignedIP, kConnectionTesterPort};
    m_MaxConnections = 0;
    m_TesterStatus = -1;
    m_ProxyAddress = SystemAddress{SystemAddress::kUnassignedIP, kProxyPort};
    m_UseProxy = false;
    m_ProxyPassword.clear();
    m_RelayPort = 0;
}

void NetworkManager::NetworkOnApplicationQuit()
{
    // Does nothing unless a quit was really requested; a missing service counts as no.
    if (!m_Services.quitRequested || !m_Services.quitRequested())
        return;
    Disconnect(100, true);
    ResetSettings();
    // Dropped after the disconnect and the reset; CreateConnectionTester builds a new one if it is
    // asked for again.
    m_ConnectionTester.reset();
    m_Pings.StopThread();
}

NetworkManager* GetNetworkManagerPtr()
{
    // The cast is unchecked and relies on this context slot holding a NetworkManager; a null slot
    // gives null.
    return static_cast<NetworkManager*>(GetManagerPtrFromContext(NetworkManager::kContextIndex));
}
