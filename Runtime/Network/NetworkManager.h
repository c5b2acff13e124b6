#pragma once
// The process-wide owner of the legacy multiplayer connection (class 149, manager-context
// index 13): one peer in one of three roles (disconnected, server, client), the player
// table, the connection settings and the per-frame pump that turns the peer's packets into
// state changes and script messages. Main thread: the peer's own thread only fills the
// peer's queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Network/NetworkViewIDAllocator.h"
#include "Runtime/Network/Peer/NetPeer.h"
#include "Runtime/Network/PingQueue.h"
#include "Runtime/Network/PlayerTableEntry.h"
#include "Runtime/Network/RPCBufferEntry.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"

class BitStream;
class Component;
class ConnectionTester;
class GameObject;
struct MessageIdentifier;
class NetworkManager;
class NetworkValuePacker;
class NetworkView;

// A user call that reached this peer and passed the routing: the script side invokes it.
struct ReceivedRPC
{
    const char* name = nullptr;
    NetworkViewID viewID;
    int32_t mode = 0;
    SystemAddress sender;
    // Seconds, in this peer's clock.
    double timestamp = 0.0;
    // Read from just after the header: the arguments.
    BitStream* arguments = nullptr;
    // The manager that received (or sent) the call.
    NetworkManager* manager = nullptr;
};

// What the network views give the manager's routing of user calls; until set, no view exists.
struct NetworkRPCHooks
{
    // The group of the view with the ID; none when no such view exists.
    std::function<std::optional<int32_t>(const NetworkViewID& viewID)> viewGroup;
    std::function<void(const ReceivedRPC& call)> invoke;
    // A network-instantiated clone's hierarchy is ready: its scripts hear of it with the
    // sender's player ID and the time in seconds.
    std::function<void(GameObject& clone, int32_t sender, double timestamp)> instantiated;
    // A script observed by a view packs or reads its state (timestamp in seconds, -1 and sender
    // -1 when writing); false when nothing could be packed.
    std::function<bool(NetworkView& view, Component& script, NetworkValuePacker& packer, double timestamp,
                       int32_t sender)>
        serializeScript;
};

// The hooks every manager starts with (the script side installs them); empty until then.
void SetDefaultNetworkRPCHooks(NetworkRPCHooks hooks);

// What the manager reaches outside itself; tests replace each.
struct NetworkManagerServices
{
    // Seconds since start-up: the clock of the send rate and the internal ping's time-out.
    std::function<double()> realtime;
    // Broadcasts a script message to every active game object, with an int or nothing.
    std::function<void(const MessageIdentifier& message, std::optional<int32_t> argument)> sendToAll;
    // Whether the application asked to quit.
    std::function<bool()> quitRequested;
    // Whether one of this machine's addresses is public (the connection tester's choice of test).
    std::function<bool()> havePublicAddress;
    // The connection tester's own peer.
    std::function<std::unique_ptr<INetPeer>()> makeTesterPeer;
};
NetworkManagerServices DefaultNetworkManagerServices();

// GUIDs order by their four words compared as unsigned integers, first word first.
bool GUIDLess(const GUID& a, const GUID& b);

struct NetworkPrefabEntry
{
    DECLARE_SERIALIZE(pair)
    GUID first;
    PPtr<GameObject> second;
};

class NetworkManager : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID::NetworkManager;
    static constexpr int32_t kContextIndex = 13;
    static constexpr uint16_t kFacilitatorPort = 50005;
    static constexpr uint16_t kConnectionTesterPort = 10737;
    static constexpr uint16_t kProxyPort = 10746;
    // The player ID that names the proxy's side of this server.
    static constexpr int32_t kProxyPlayerID = -2;

    explicit NetworkManager(MemoryLabel label);
    ~NetworkManager() override;

    DECLARE_OBJECT_SERIALIZE(NetworkManager)
    int32_t GetClassID() const override { return kClassID; }
    void PlayerFrameHook() override { NetworkUpdate(); }
    void PlayerShutdownHook() override { NetworkOnApplicationQuit(); }

    // The peer is replaced disconnected; tests hand in their own.
    void SetPeer(std::unique_ptr<INetPeer> peer);
    INetPeer& GetPeer() const { return *m_Peer; }
    void SetServices(NetworkManagerServices services) { m_Services = std::move(services); }
    const NetworkManagerServices& GetServices() const { return m_Services; }

    int32_t InitializeServer(int32_t connections, int32_t listenPort, bool useNat);
    int32_t ConnectToSingleIP(const std::string& ip, int32_t remotePort, int32_t listenPort,
                              const std::string& password);
    int32_t ConnectToIPs(const std::vector<std::string>& ips, int32_t remotePort, int32_t listenPort,
                         const std::string& password);
    void Disconnect(int32_t timeoutMs, bool resetSecurity);
    void CloseConnection(int32_t playerID, bool notify);
    void InitializeSecurity();
    // A client's connect through the NAT facilitator to the server with the GUID (decimal text;
    // anything else is GUID 0, which no server has).
    int32_t ConnectToGuid(const std::string& guid, int32_t listenPort, const std::string& password);
    uint64_t GetNatTargetGUID() const { return m_NatTargetGUID; }

    void SetIncomingPassword(const std::string& password);
    std::string GetIncomingPassword() const;
    bool IsPasswordProtected() const { return !GetIncomingPassword().empty(); }
    void SetMaxConnections(int32_t count);
    int32_t GetMaxConnections() const { return m_MaxConnections; }
    void SetUseNat(bool useNat) { m_UseNat = useNat; }
    bool GetUseNat() const { return m_UseNat; }

    bool IsServer() const { return m_PeerType == 1; }
    bool IsClient() const { return m_PeerType == 2; }
    int32_t GetPeerType() const { return m_PeerType; }
    int32_t GetPlayerID() const { return m_PlayerID; }
    std::vector<int32_t> GetConnections() const;
    int32_t GetConnectionCount() const { return static_cast<int32_t>(m_Players.size()); }
    const std::vector<PlayerTableEntry>& GetPlayerTable() const { return m_Players; }
    // The server's part of a client's hello: a new entry at the end of the table.
    void AddPlayer(const PlayerTableEntry& entry) { m_Players.push_back(entry); }

    std::string GetIPAddress(int32_t playerID) const;
    int32_t GetPort(int32_t playerID) const;
    std::string GetGUID(int32_t playerID) const;
    std::string GetExternalIP() const;
    int32_t GetExternalPort() const;
    int32_t GetListenPort() const;
    std::string GetLocalGUID() const;
    int32_t GetLastPing(int32_t playerID) const;
    int32_t GetAveragePing(int32_t playerID) const { return GetLastPing(playerID); }
    double GetTime() const { return static_cast<double>(m_Peer->GetTime()) / 1000.0; }
    uint64_t GetTimestamp() const { return m_Peer->GetTime(); }
    SystemAddress GetServerAddress() const { return m_ServerAddress; }
    SystemAddress GetOwnAddress() const { return m_Peer->GetInternalAddress(); }

    // NaN and values at or below 0 are kept as set; no state pass runs while they are.
    void SetSendRate(float rate) { m_SendRate = rate; }
    float GetSendRate() const { return m_SendRate; }
    void SetDebugLevel(int32_t level) { m_DebugLevel = level; }
    int32_t GetDebugLevel() const { return m_DebugLevel; }
    void SetMinimumAllocatableViewIDs(int32_t count);
    int32_t GetMinimumAllocatableViewIDs() const { return m_MinimumAllocatableViewIDs; }
    void SetMessageQueueRunning(bool running) { m_MessageQueueRunning = running; }
    bool GetMessageQueueRunning() const { return m_MessageQueueRunning; }
    void SetLevelPrefix(int32_t prefix) { m_LevelPrefix = prefix; }
    int32_t GetLevelPrefix() const { return m_LevelPrefix; }
    double GetLastStateSendTime() const { return m_LastStateSendTime; }
    int32_t GetLastAssignedPlayerID() const { return m_LastAssignedPlayerID; }

    void SetReceivingEnabled(int32_t playerID, int32_t group, bool enabled);
    void SetSendingEnabled(int32_t group, bool enabled);
    void SetSendingEnabled(int32_t playerID, int32_t group, bool enabled);
    bool IsSendingGroupEnabled(int32_t group) const { return HasGroupBit(m_SendingGroups, group); }
    uint32_t GetSendingGroups() const { return m_SendingGroups; }
    bool MayReceiveGroupFrom(SystemAddress address, int32_t group) const;
    bool MaySendGroupTo(SystemAddress address, int32_t group) const;
    int32_t GetPlayerIDForAddress(SystemAddress address) const;
    const PlayerTableEntry* FindPlayer(int32_t playerID) const;
    const PlayerTableEntry* FindPlayerByAddress(SystemAddress address) const;

    // The facilitator's default host, resolved only while its address has no IP.
    static constexpr const char* kDefaultFacilitatorHost = "localhost";
    // With resolve, an unset IP is first resolved from the default host.
    SystemAddress GetFacilitatorAddress(bool resolve);
    void SetFacilitatorAddress(SystemAddress address) { m_FacilitatorAddress = address; }
    // The master server's redirect: leaves the current facilitator and, when it was connected,
    // connects to the new one.
    void ChangeFacilitator(SystemAddress address);
    SystemAddress GetOldFacilitatorAddress() const { return m_OldFacilitatorAddress; }
    SystemAddress GetConnectionTesterAddress() const { return m_ConnectionTesterAddress; }
    SystemAddress GetProxyAddress() const { return m_ProxyAddress; }
    void SetProxyAddress(SystemAddress address) { m_ProxyAddress = address; }
    bool GetUseProxy() const { return m_UseProxy; }
    void SetUseProxy(bool useProxy) { m_UseProxy = useProxy; }
    const std::string& GetProxyPassword() const { return m_ProxyPassword; }
    void SetProxyPassword(const std::string& password) { m_ProxyPassword = password; }
    uint16_t GetRelayPort() const { return m_RelayPort; }
    int32_t GetTesterStatus() const { return m_TesterStatus; }
    // Sets the tester's endpoint and forgets the last result.
    void SetConnectionTesterAddress(const std::string& ip, uint16_t port);
    // The cached result unless forced or undetermined; else a new test's first result.
    int32_t TestConnection(bool natTest, bool force);
    // Null until the first test or tester-address change.
    ConnectionTester* GetConnectionTester() const { return m_ConnectionTester.get(); }
    PingQueue& GetPingQueue() { return m_Pings; }

    // The network prefab table, sorted by GUID; the reverse lookup is rebuilt on every read.
    const core::vector<NetworkPrefabEntry>& GetAssetToPrefab() const { return m_AssetToPrefab; }
    void SetAssetToPrefab(core::vector<NetworkPrefabEntry> entries);
    // The GUID of a prefab instance ID; null when it is no network prefab.
    const GUID* GetPrefabGUID(int32_t prefabInstanceID) const;

    void NetworkUpdate();
    void NetworkOnApplicationQuit();

    // Remote procedure calls (NetworkRPC.cpp). payload holds the whole call, header included.
    void SetRPCHooks(NetworkRPCHooks hooks) { m_RPCHooks = std::move(hooks); }
    const NetworkRPCHooks& GetRPCHooks() const { return m_RPCHooks; }
    // A name scripts may be called by, for every manager now and later: the script classes
    // report each method that carries the call attribute.
    static void RegisterScriptRPCName(const char* name);
    // Registers a user call's name with the peer; its arrivals go through ReceiveRPC.
    void RegisterRPC(const std::string& name);
    void SendRPC(const std::string& name, int32_t mode, const BitStream& payload, const NetworkViewID& viewID,
                 int32_t group);
    void SendRPCToPlayer(const std::string& name, const PlayerTableEntry& entry, const BitStream& payload,
                         int32_t group);
    // Every player but the excluded address that accepts the group and is not leaving.
    void BroadcastRPC(const std::string& name, const BitStream& payload, SystemAddress excluded,
                      bool timestamp, int32_t group);
    void ForwardReceivedRPC(const std::string& name, int32_t mode, const NetworkViewID& viewID, int32_t group,
                            SystemAddress sender, const BitStream& payload);
    void RelayTargetedRPC(const std::string& name, const BitStream& payload, int32_t targetPlayerID);
    void ReceiveRPC(const std::string& name, const NetRpcCall& call);
    void AddRPCToBuffer(const std::string& name, int32_t sender, const NetworkViewID& viewID, int32_t group,
                        const BitStream& payload);
    void SendRPCBuffer(const PlayerTableEntry& player);
    // Player -1 is every player; an all-zero view ID any view. A client asks the server.
    void RemoveRPCs(int32_t playerID, const NetworkViewID& viewID, uint32_t groupMask);
    const std::vector<RPCBufferEntry>& GetRPCBuffer() const { return m_RPCBuffer; }
    // A view's call: the header (view ID, mode) and the arguments; a call for all runs here
    // first, through the hooks' invoke.
    void CallRPC(const std::string& name, const NetworkViewID& viewID, int32_t group, int32_t mode,
                 const BitStream& arguments);
    // A call for one player; a client that does not know the player asks the server to relay.
    void CallRPCToPlayer(const std::string& name, const NetworkViewID& viewID, int32_t group,
                         int32_t targetPlayerID, const BitStream& arguments);

    // Network.Instantiate (NetworkInstantiate.cpp): a clone here, and the call that makes one
    // on every other peer. prefab is a game object or a component of one; null on failure.
    Object* Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, int32_t group);
    // The clone a "__RPCNetworkInstantiate" payload asks for; null, with an error, on failure.
    Object* InstantiateFromMessage(BitStream& payload, SystemAddress sender, uint64_t timestamp);

    // Network.Destroy: the view's game object here, then on the others (NetworkDestroy.cpp).
    void Destroy(const NetworkViewID& viewID);
    // Every view the player owns; a client may only name itself.
    void DestroyPlayerObjects(int32_t playerID);

    // View IDs (NetworkMessages.cpp).
    NetworkViewID AllocateViewID();
    int32_t GetOwner(const NetworkViewID& viewID) const { return m_ViewIDAllocator.FindOwner(viewID); }
    bool IsMine(const NetworkViewID& viewID) const { return GetOwner(viewID) == m_PlayerID; }
    const NetworkViewIDAllocator& GetViewIDAllocator() const { return m_ViewIDAllocator; }

    // Network views (NetworkViews.cpp). Every view is in the all-views list from its
    // post-load; an enabled one is in the synchronised or the unsynchronised list.
    void AddToAllViews(NetworkView& view);
    void RemoveFromAllViews(NetworkView& view);
    void AddView(NetworkView& view, bool synchronised);
    void RemoveView(NetworkView& view);
    // Null, with an error, when no enabled view carries the ID.
    NetworkView* FindNetworkView(const NetworkViewID& viewID) const;
    // Scene view-ID repair: the candidate when it is a scene ID with a number no other listed
    // view carries, else an unused scene ID (logged).
    NetworkViewID ValidateSceneViewID(const NetworkView& view, const NetworkViewID& candidate) const;
    // A scene ID with level prefix 0, one above the largest scene number of the listed views.
    NetworkViewID GetUnusedSceneViewID() const;
    // A view's state message to a player, medium priority; through the proxy where the player
    // is reached so (NetworkProxy.cpp).
    bool SendState(const BitStream& stream, NetReliability reliability, const PlayerTableEntry& player);
    const std::vector<NetworkView*>& GetSynchronisedViews() const { return m_SynchronisedViews; }
    size_t GetInitIndexCount() const { return m_InitIndices.size(); }
    // The stream each view packs its state message into.
    BitStream& GetStateStream() { return *m_StateStream; }

private:
    friend struct NetworkPacketDispatch;

    bool StartPeer(int slots, int32_t listenPort);
    int32_t ConnectAfterStartup(const std::string& ip, int32_t port, const std::string& password);
    void ProcessPacket(const NetPacket& packet, uint8_t id);
    void ConnectionEnded(const NetPacket& packet, uint8_t id);
    void ClientDisconnected(SystemAddress address);
    void ServerDisconnected(int32_t reason);
    void FailedToConnect(int32_t error);
    void SendToAll(const MessageIdentifier& message, std::optional<int32_t> argument) const;
    PlayerTableEntry* FindEntry(int32_t playerID);
    void RebuildPrefabToAsset();
    void ResetSettings();
    void RegisterBuiltInRPCs();
    int32_t AllocateInitIndex();
    void SendClientHello(SystemAddress server);
    void MsgClientHello(const NetPacket& packet);
    void MsgServerWelcome(const NetPacket& packet);
    void MsgRemoveBufferedRPCs(const NetPacket& packet);
    void ReceiveViewIDBatch(const NetRpcCall& call);
    void MsgStateUpdate(const NetPacket& packet);
    void ReceiveNetworkDestroy(const NetRpcCall& call);
    void ReceiveNetworkInstantiate(const NetRpcCall& call);
    void SendStates();
    void RequestViewIDBatch(const NetRpcCall& call);
    // The scratch stream sent to one address, reliable ordered and high priority; to a
    // proxied player through the proxy (NetworkProxy.cpp).
    bool SendScratch(SystemAddress target);
    void SendProxyServerInit(SystemAddress proxy);
    // A user or built-in call to one system; through the proxy where the system is reached so.
    bool SendCall(const std::string& name, const BitStream& payload, bool timestamp, SystemAddress target);
    void MsgProxyServerInit(const NetPacket& packet);
    void MsgRelayedByProxy(const NetPacket& packet);
    void SendProxiedClientHello(SystemAddress proxy);
    // NAT punch-through (NetworkNat.cpp).
    void FacilitatorConnected(SystemAddress facilitator);
    // A server's connection to the facilitator, at start and again when it ends.
    bool ConnectToFacilitator();
    void MsgNatOutcome(const NetPacket& packet, uint8_t id);
    void MsgNatPunchTarget(const NetPacket& packet);

    NetworkManagerServices m_Services;

    bool m_MessageQueueRunning = true;
    float m_SendRate = 15.0f;
    double m_LastStateSendTime = -1.0;
    int32_t m_PeerType = 0;
    int32_t m_PlayerID = -1;
    int32_t m_LastAssignedPlayerID = 0;
    int32_t m_MinimumAllocatableViewIDs = 100;
    std::unique_ptr<INetPeer> m_Peer;
    // The packet being handled; null outside the receive loop.
    const NetPacket* m_CurrentPacket = nullptr;
    int32_t m_LevelPrefix = 0;
    SystemAddress m_ServerAddress;
    std::string m_ConnectPassword;
    std::vector<PlayerTableEntry> m_Players;
    int32_t m_DebugLevel = 0;
    NetworkViewIDAllocator m_ViewIDAllocator;
    uint32_t m_SendingGroups = 0;
    bool m_UseNat = false;
    SystemAddress m_FacilitatorAddress{SystemAddress::kUnassignedIP, kFacilitatorPort};
    SystemAddress m_OldFacilitatorAddress{SystemAddress::kUnassignedIP, kFacilitatorPort};
    uint64_t m_NatTargetGUID = 0;
    bool m_InternalPingPending = false;
    double m_InternalPingStart = 0.0;
    std::vector<bool> m_InitIndices;
    int32_t m_TesterStatus = -1;
    std::unique_ptr<ConnectionTester> m_ConnectionTester;
    // Where the tester's last connection back came from: its end is no player's.
    SystemAddress m_TesterConnectBack;
    void CreateConnectionTester();
    // A connection from the tester while it waits to connect back to this server.
    bool IsTesterConnectingBack(SystemAddress sender) const;
    SystemAddress m_ConnectionTesterAddress{SystemAddress::kUnassignedIP, kConnectionTesterPort};
    int32_t m_MaxConnections = 0;
    SystemAddress m_ProxyAddress{SystemAddress::kUnassignedIP, kProxyPort};
    bool m_UseProxy = false;
    // The port the proxy relays this server's clients on; 0 until granted.
    uint16_t m_RelayPort = 0;
    // While a hello relayed by the proxy runs: its player is reached through the proxy.
    bool m_HelloThroughProxy = false;
    std::string m_ProxyPassword;
    PingQueue m_Pings;
    core::vector<NetworkPrefabEntry> m_AssetToPrefab;
    std::vector<std::pair<int32_t, GUID>> m_PrefabToAsset;
    std::vector<RPCBufferEntry> m_RPCBuffer;
    NetworkRPCHooks m_RPCHooks;
    // A user call's registration: the peer hands back this record, which names the call.
    struct RegisteredRPC
    {
        NetworkManager* manager;
        std::string name;
    };
    std::vector<std::unique_ptr<RegisteredRPC>> m_RegisteredRPCs;
    void RegisterWithPeer(RegisteredRPC& registered);
    std::unique_ptr<BitStream> m_Scratch;
    std::unique_ptr<BitStream> m_StateStream;
    std::vector<NetworkView*> m_SynchronisedViews;
    std::vector<NetworkView*> m_UnsynchronisedViews;
    std::vector<NetworkView*> m_AllViews;
    // While the state pass runs: the synchronised views that left the list since it began.
    bool m_InStatePass = false;
    std::vector<NetworkView*> m_LeftDuringStatePass;
    // The listed views by ID, each with whether it is in the synchronised list.
    std::unordered_multimap<uint64_t, std::pair<NetworkView*, bool>> m_ViewIndex;
};

// The manager at context index 13, or null.
NetworkManager* GetNetworkManagerPtr();
