/*
 * Ties an observed component to a view ID and carries its state between peers. SendState sorts
 * players into those who need a full first state and those who get updates; PackState writes the
 * header and calls SerializeObserved, which ReceiveState also uses for reading, so both directions
 * share one field order. m_LastSentState and m_LastReceivedState are the delta baselines. Players
 * are tracked by init index in m_Scope and m_InitialStateSent. PostLoad, AddToManager and
 * SetViewID keep the manager's listing in step with the ID.
 */
#include "Runtime/Network/NetworkView.h"

#include <cmath>

#include "Runtime/Core/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Network/Internal/NetworkManagerLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkValuePacker.h"
#include "Runtime/Network/Peer/BitStream.h"

namespace
{
// The view ID as stored: its number and type; the level prefix comes from the level loaded.
struct StoredViewID
{
    DECLARE_SERIALIZE(NetworkViewID)
    NetworkViewID& viewID;
};

template <class TransferFunction> void StoredViewID::Transfer(TransferFunction& transfer)
{
    // viewID is a reference, so a load writes straight into the view's own ID; levelPrefix is not
    // touched here.
    transfer.Transfer(viewID.m_ID, "m_ID");
    transfer.Transfer(viewID.m_Type, "m_Type");
}

constexpr float kPositionDelta = 0.00001f;
constexpr float kRotationDelta = 0.0001f;
constexpr float kAnimationDelta = 0.01f;
// A first state's room: a transform's ten floats with room to spare.
constexpr size_t kStateReserve = 64;

bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const Quaternionf& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
} // namespace

IMPLEMENT_OBJECT_SERIALIZE(NetworkView)

template <class TransferFunction> void NetworkView::Transfer(TransferFunction& transfer)
{
    // 16: the view ID's two numbers are carried for tools as one unit.
    constexpr TransferMetaFlags kViewIDMetaFlags = 16;
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    transfer.Transfer(m_Observed, "m_Observed");
    StoredViewID stored{m_ViewID};
    transfer.Transfer(stored, "m_ViewID", kViewIDMetaFlags);
}

NetworkView::NetworkView(MemoryLabel label) : Behaviour(label) {}

NetworkManager* NetworkView::GetManager() const
{
    // The manager the view joined wins over the global one, so the view leaves the same manager it
    // was added to.
    return m_Manager != nullptr ? m_Manager : GetNetworkManagerPtr();
}

NetworkView::~NetworkView()
{
    // m_Manager is used directly rather than GetManager, so a view that never joined a manager
    // does not touch the global one while being destroyed.
    if (NetworkManager* manager = m_Manager)
    {
        manager->RemoveView(*this);
        if (m_InAllViews)
            manager->RemoveFromAllViews(*this);
    }
}

void NetworkView::Reset()
{
    Behaviour::Reset();
    if (m_Observed.GetInstanceID() == 0)
    {
        if (GameObject* gameObject = GetGameObjectOrNull())
            m_Observed.SetInstanceID(
                gameObject->QueryComponentExactClassID(ClassID::Transform) != nullptr
                    ? gameObject->QueryComponentExactClassID(ClassID::Transform)->GetInstanceID()
                    : 0);
    }
}

void NetworkView::PostLoad(int32_t mode)
{
    // The prefix first: the behaviour's post-load may list the view under its ID.
    NetworkManager* manager = GetManager();
    if (manager != nullptr && (mode & 1) != 0 && m_ViewID.m_Type == 1)
        m_ViewID.levelPrefix = static_cast<uint32_t>(manager->GetLevelPrefix());
    Behaviour::PostLoad(mode);
    if (manager == nullptr)
        return;
    // The flag keeps a repeated PostLoad from listing the view twice and tells the destructor to
    // take it out.
    if (!m_InAllViews)
    {
        manager->AddToAllViews(*this);
        m_InAllViews = true;
        m_Manager = manager;
    }
}

void NetworkView::AddToManager()
{
    if (NetworkManager* manager = GetManager())
    {
        m_Manager = manager;
        manager->AddView(*this, m_StateSynchronization != kStateSyncOff);
    }
}

void NetworkView::RemoveFromManager()
{
    if (NetworkManager* manager = GetManager())
        manager->RemoveView(*this);
}

Component* NetworkView::GetObserved() const
{
    return dynamic_cast<Component*>(InstanceIDToObject(m_Observed.GetInstanceID()));
}

void NetworkView::SetObserved(Component* observed)
{
    m_Observed.SetInstanceID(observed != nullptr ? observed->GetInstanceID() : 0);
}

void NetworkView::SetViewID(const NetworkViewID& viewID)
{
    NetworkManager* manager = GetManager();
    const int32_t debugLevel = manager != nullptr ? manager->GetDebugLevel() : 0;
    NetworkLogLevel(debugLevel, kNetworkFullLevel,
                    "Assigning a view ID: old view ID '%s', new view ID '%s'\n", m_ViewID.ToString().c_str(),
                    viewID.ToString().c_str());
    if (manager != nullptr)
    {
        // Own IDs get this peer's address; a server looks other owners up in its player table; any
        // other peer leaves foreign owners unset, at {0, 0}.
        if (manager->IsMine(viewID))
            m_Owner = manager->GetOwnAddress();
        else if (manager->IsServer())
        {
            const PlayerTableEntry* owner = manager->FindPlayer(manager->GetOwner(viewID));
            // An owner the table does not hold is no known owner.
            m_Owner = owner != nullptr ? owner->systemAddress : SystemAddress{0, 0};
        }
        else
            m_Owner = SystemAddress{0, 0};
        m_Scope.resize(manager->GetInitIndexCount(), true);
    }
    if (manager != nullptr && IsAddedToManager())
    {
        // The view is taken out under its old ID and put back under the new one, so the manager
        // never lists it while the ID changes.
        manager->RemoveView(*this);
        m_ViewID = viewID;
        manager->AddView(*this, m_StateSynchronization != kStateSyncOff);
        return;
    }
    m_ViewID = viewID;
}

void NetworkView::SetGroup(uint32_t group)
{
    // The parameter is unsigned, so a negative argument arrives as a huge number and is refused as
    // well: -1 becomes 4294967295. A refused group leaves the old one in place.
    if (group > 31)
    {
        NetworkLogError("Groups must be between 0 and 31.");
        return;
    }
    m_Group = group;
}

// Takes a player ID but stores by the player's init index, the slot number that SendState asks
// IsInScope about. A player who is not in the table or has no init index is refused with an error.
bool NetworkView::SetScope(int32_t playerID, bool relevant)
{
    NetworkManager* manager = GetManager();
    const PlayerTableEntry* entry = manager != nullptr ? manager->FindPlayer(playerID) : nullptr;
    if (entry == nullptr || entry->initIndex < 0)
    {
        NetworkLogError("Player index %d not found when setting scope in network view %s", playerID,
                        m_ViewID.ToString().c_str());
        return false;
    }
    const size_t index = static_cast<size_t>(entry->initIndex);
    const char* state = relevant ? "in" : "out of";
    if (index < m_Scope.size())
        NetworkLogLevel(manager->GetDebugLevel(), 1, "Scope index %d is now %s scope for %s",
                        entry->initIndex, state, m_ViewID.ToString().c_str());
    else
    {
        m_Scope.resize(index + 1, false);
        NetworkLogLevel(manager->GetDebugLevel(), 1, "New scope index %d is now %s scope for %s",
                        entry->initIndex, state, m_ViewID.ToString().c_str());
    }
    m_Scope[index] = relevant;
    return true;
}

// A slot that does not exist yet counts as in scope. Asking grows the table: with 2 slots, index 4
// makes it 5 long, the new ones true. A negative index is never in scope, so a player without one
// gets no state from SendState.
bool NetworkView::IsInScope(int32_t initIndex)
{
    if (initIndex < 0)
        return false;
    const size_t index = static_cast<size_t>(initIndex);
    if (index >= m_Scope.size())
        m_Scope.resize(index + 1, true);
    return m_Scope[index];
}

void NetworkView::SetInitialStateSent(int32_t initIndex, bool sent)
{
    if (initIndex < 0)
        return;
    const size_t index = static_cast<size_t>(initIndex);
    if (index >= m_InitialStateSent.size())
    {
        if (!sent)
            return;
        m_InitialStateSent.resize(index + 1, false);
    }
    m_InitialStateSent[index] = sent;
}

bool NetworkView::GetInitialStateSent(int32_t initIndex) const
{
    return initIndex >= 0 && static_cast<size_t>(initIndex) < m_InitialStateSent.size() &&
           m_InitialStateSent[static_cast<size_t>(initIndex)];
}

// Puts one init index back to its defaults, in scope and without a first state. ClientDisconnected
// frees indices for reuse, and a new holder must not inherit the old one's bits.
void NetworkView::ResetForPlayer(int32_t initIndex)
{
    SetInitialStateSent(initIndex, false);
    if (initIndex >= 0 && static_cast<size_t>(initIndex) < m_Scope.size())
        m_Scope[static_cast<size_t>(initIndex)] = true;
}

// From here on every player counts as new, so the next SendState gives each one it reaches a full
// initial state first. The owner is forgotten as well.
void NetworkView::ClearInitialStateSent()
{
    m_InitialStateSent.clear();
    m_Owner = SystemAddress{0, 0};
}

// Picks the encoding by the observed component's class; reading and writing run the same branch.
// False makes PackState report nothing to send and ReceiveState keep its old baseline.
bool NetworkView::SerializeObserved(NetworkValuePacker& packer, bool reading, double timestamp,
                                    int32_t sender)
{
    Component* observed = GetObserved();
    if (observed == nullptr)
    {
        if (reading)
        {
            NetworkManager* manager = GetManager();
            NetworkLogLevel(
                manager != nullptr ? manager->GetDebugLevel() : 0, 1,
                "Receiving state for an object whose network view exists but the observed object no "
                "longer exists");
        }
        return false;
    }
    const int32_t classID = observed->GetClassID();
    if (classID == ClassID::Rigidbody)
        return SerializeRigidbody(*observed, packer, reading);
    if (classID == ClassID::Transform)
    {
        Transform& transform = static_cast<Transform&>(*observed);
        Vector3f position = transform.GetLocalPosition();
        Quaternionf rotation = transform.GetLocalRotation();
        Vector3f scale = transform.GetLocalScale();
        packer.SerializeVector3(position, kPositionDelta);
        packer.SerializeQuaternion(rotation, kRotationDelta);
        packer.SerializeVector3(scale, kPositionDelta);
        // A state with NaN or infinity is not applied; the baseline still advances.
        if (reading && IsFinite(position) && IsFinite(scale) && IsFinite(rotation))
            transform.SetLocalTRS(position, rotation, scale);
        return true;
    }
    if (classID == ClassID::Animation)
        return SerializeAnimation(*observed, packer, reading);
    if (observed->IsScriptBacked())
    {
        NetworkManager* manager = GetManager();
        if (manager == nullptr || !manager->GetRPCHooks().serializeScript)
            return false;
        // A writer has no incoming time or sender, so the script gets -1 for both.
        return manager->GetRPCHooks().serializeScript(*this, *observed, packer, reading ? timestamp : -1.0,
                                                      reading ? sender : -1);
    }
    if (reading)
        NetworkLogError("Network View synchronization error. Received packet but the observed class is not "
                        "supported as a synchronization type");
    else
        NetworkLogError(
            "Network View synchronization of  %s is not supported. Pack the state manually from a script.",
            ClassIDToString(classID));
    return false;
}

bool NetworkView::SerializeRigidbody(Component& body, NetworkValuePacker& packer, bool reading)
{
    IPhysics* physics = GetIPhysics();
    RigidbodyState state;
    if (!reading && physics != nullptr)
        physics->GetRigidbodyState(body, state);
    // These run even without a physics module, so a reader still consumes the values and its
    // baseline advances.
    packer.SerializeVector3(state.position, kPositionDelta);
    packer.SerializeQuaternion(state.rotation, kRotationDelta);
    packer.SerializeVector3(state.velocity, kPositionDelta);
    packer.SerializeVector3(state.angularVelocity, kPositionDelta);
    // As for a transform: a state with NaN or infinity is not applied.
    if (reading && physics != nullptr && IsFinite(state.position) && IsFinite(state.rotation) &&
        IsFinite(state.velocity) && IsFinite(state.angularVelocity))
        physics->SetRigidbodyState(body, state);
    return true;
}

bool NetworkView::SerializeAnimation(Component& animation, NetworkValuePacker& packer, bool reading)
{
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    if (provider == nullptr)
        return false;
    // The class of ID 111 is the module's Animation, a component by single inheritance: the
    // same address.
    Animation& component = reinterpret_cast<Animation&>(animation);
    // The count comes from the local component and is never sent, so both peers must have the same
    // number of states for the stream to line up. Having no states is a valid, empty result.
    const int32_t count = provider->GetNetworkStateCount(component);
    if (count <= 0)
        return true;
    std::vector<NetworkAnimationState> states(static_cast<size_t>(count));
    if (!reading)
        provider->GetNetworkStates(component, states.data(), count);
    for (NetworkAnimationState& state : states)
    {
        bool enabled = state.enabled != 0;
        packer.SerializeBool(enabled);
        state.enabled = enabled ? 1 : 0;
        packer.SerializeFloat(state.weight, kAnimationDelta);
        packer.SerializeFloat(state.time, kAnimationDelta);
    }
    if (reading)
        provider->SetNetworkStates(component, states.data(), count);
    return true;
}

// Builds one message in the manager's shared stream and returns whether it is worth sending.
// previous and next must be different buffers, because the packer reads one while it fills the
// other. The manager is used without a check, so callers must have made sure that there is one.
bool NetworkView::PackState(BitStream& stream, const dynamic_array<uint8_t>& previous,
                            dynamic_array<uint8_t>& next, uint8_t messageID)
{
    NetworkManager& manager = *GetManager();
    stream.Reset();
    // NetworkUpdate finds the message identifier behind the timestamp, so these first three writes
    // must keep their order.
    stream.WriteUInt8(kIdTimestamp);
    stream.WriteUInt64(manager.GetTimestamp());
    stream.WriteUInt8(messageID);
    m_ViewID.WritePacked(stream);
    // next keeps its room from the last pass: a view's state is packed without allocating.
    next.clear();
    next.reserve(previous.empty() ? kStateReserve : previous.size());
    const bool delta = m_StateSynchronization == kStateSyncReliableDelta;
    // Only the reliable delta mode compares with a baseline, since only its updates are sent
    // reliably and in order. Otherwise complete values are sent and next stays empty.
    NetworkValuePacker packer = delta ? NetworkValuePacker(stream, &next, previous.data(),
                                                           static_cast<uint32_t>(previous.size()), false)
                                      : NetworkValuePacker(stream, false);
    if (!SerializeObserved(packer, false, -1.0, -1))
        return false;
    return packer.HasChanged() && packer.IsComplete();
}

// With broadcast on, address names the one player to leave out; otherwise it names the only one to
// send to. A client ignores both address and group and sends to its whole table, subject to scope.
void NetworkView::SendState(SystemAddress address, bool broadcast)
{
    NetworkManager* manager = GetManager();
    if (manager == nullptr || m_StateSynchronization == kStateSyncOff)
        return;
    // Reused by every view: the pass runs on the main thread and a view's packing never
    // starts another view's.
    static std::vector<const PlayerTableEntry*> updates;
    static std::vector<const PlayerTableEntry*> initials;
    updates.clear();
    initials.clear();
    const bool client = manager->IsClient();
    for (const PlayerTableEntry& player : manager->GetPlayerTable())
    {
        const bool addressed = broadcast ? player.systemAddress != address : player.systemAddress == address;
        if (!client &&
            (!addressed || !manager->MaySendGroupTo(player.systemAddress, static_cast<int32_t>(m_Group))))
            continue;
        if (!IsInScope(player.initIndex))
            continue;
        if (GetInitialStateSent(player.initIndex))
            updates.push_back(&player);
        else
        {
            initials.push_back(&player);
            SetInitialStateSent(player.initIndex, true);
        }
    }
    BitStream& stream = manager->GetStateStream();
    const int32_t debugLevel = manager->GetDebugLevel();
    if (!updates.empty())
    {
        if (PackState(stream, m_LastSentState, m_NextState, kIdStateUpdate))
        {
            // A lost or reordered delta would leave the receiver on a wrong baseline, so deltas go
            // reliable and ordered. Complete values may be lost, as the next message replaces
            // them.
            const NetReliability reliability = m_StateSynchronization == kStateSyncReliableDelta
                                                   ? NetReliability::kReliableOrdered
                                                   : NetReliability::kUnreliableSequenced;
            for (const PlayerTableEntry* player : updates)
            {
                if (!manager->SendState(stream, reliability, *player))
                    NetworkLogError("Failed to send state update");
            }
            // The ID's text only for a line that is logged: every view passes here each tick.
            if (debugLevel >= kNetworkFullLevel)
                NetworkLogLevel(debugLevel, kNetworkFullLevel,
                                "Sending generic state update, broadcast %s, view ID '%s'\n",
                                broadcast ? "on" : "off", m_ViewID.ToString().c_str());
            // The baseline moves only when PackState found a change; after an unchanged pass the
            // old one stays. The swap also hands the old buffer back as room for the next pass.
            m_LastSentState.swap(m_NextState);
        }
    }
    if (!initials.empty())
    {
        // An empty baseline reads as all zeros, and ReceiveState clears its own to match.
        // PackState's result is not consulted: a delta in which every value is zero reports no
        // change, yet the receiver needs this message before it accepts delta updates.
        const dynamic_array<uint8_t> empty(kMemNetwork);
        PackState(stream, empty, m_NextState, kIdInitialState);
        for (const PlayerTableEntry* player : initials)
        {
            if (!manager->SendState(stream, NetReliability::kReliableOrdered, *player))
                NetworkLogError("Failed to send initial update");
        }
        if (debugLevel >= kNetworkFullLevel)
            NetworkLogLevel(debugLevel, kNetworkFullLevel,
                            "Sending generic initial state update, broadcast %s, view ID '%s'\n",
                            broadcast ? "on" : "off", m_ViewID.ToString().c_str());
        m_LastSentState.swap(m_NextState);
    }
}

void NetworkView::ReceiveState(BitStream& stream, double timestamp, SystemAddress sender, uint8_t messageID)
{
    if (messageID == kIdInitialState)
    {
        // Reading starts from the same empty baseline the sender packed against, dropping what an
        // earlier session of states left.
        m_HasReceivedInitialState = true;
        m_LastReceivedState.clear();
    }
    else if (m_StateSynchronization == kStateSyncReliableDelta && !m_HasReceivedInitialState)
    {
        // Without a first state there is no baseline to apply the changes to. In the other modes
        // an update is complete in itself and is accepted without one.
        NetworkLogError(
            "Received state update for view ID %s but no initial state has ever been sent. Ignoring "
            "message.\n",
            m_ViewID.ToString().c_str());
        return;
    }
    dynamic_array<uint8_t> nextState(kMemNetwork);
    const bool delta = m_StateSynchronization == kStateSyncReliableDelta;
    NetworkValuePacker packer =
        delta ? NetworkValuePacker(stream, &nextState, m_LastReceivedState.data(),
                                   static_cast<uint32_t>(m_LastReceivedState.size()), true)
              : NetworkValuePacker(stream, true);
    NetworkManager* receiver = GetManager();
    if (!SerializeObserved(packer, true, timestamp,
                           receiver != nullptr ? receiver->GetPlayerIDForAddress(sender) : -1))
        return;
    NetworkManager* manager = GetManager();
    NetworkLogLevel(manager != nullptr ? manager->GetDebugLevel() : 0, kNetworkFullLevel,
                    "Received state update for view ID %s\n", m_ViewID.ToString().c_str());
    // In delta mode the packer has filled nextState with each value now held, changed or not, so
    // it becomes the base for the next delta. In plain mode it is empty.
    m_LastReceivedState.swap(nextState);
}
