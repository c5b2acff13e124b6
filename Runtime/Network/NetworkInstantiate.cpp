// Network.Instantiate: a prefab cloned here and, through a built-in call, on every other
// peer, its network views given the view IDs allocated by the caller.
#include <algorithm>

#include "Runtime/Core/Objects/Cloning/CloneObject.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Network/Internal/NetworkManagerLog.h"
#include "Runtime/Network/Internal/NetworkRPCStream.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/Peer/BitStream.h"

namespace
{
// Takes the place of a component index in the message when the prefab was given as a game object
// and not as one of its components.
constexpr uint8_t kWholeGameObject = 255;

// Components in order, then the children, depth first. Counting (ids null) adds one per
// view; assigning gives each view the next ID, and a view met with none left sets the
// remaining count to -1 and stops the walk.
bool AssignViewIDs(Transform& transform, const std::vector<NetworkViewID>* ids, size_t& used,
                   int32_t& remaining)
{
    GameObject& gameObject = transform.GetGameObject();
    for (int32_t index = 0; index < gameObject.GetComponentCount(); ++index)
    {
        if (gameObject.GetComponentClassIDAtIndex(index) != ClassID::NetworkView)
            continue;
        if (ids == nullptr)
        {
            ++remaining;
            continue;
        }
        // With two IDs and three views, remaining runs 2, 1, 0 and the third view turns it into
        // -1; with two IDs and one view it ends at 1. Zero at the end therefore means an exact
        // match.
        if (remaining <= 0)
        {
            remaining = -1;
            return false;
        }
        static_cast<NetworkView*>(gameObject.GetComponentPtrAtIndex(index))->SetViewID((*ids)[used++]);
        --remaining;
    }
    for (int32_t child = 0; child < transform.GetChildrenCount(); ++child)
    {
        // False climbs through every level of the recursion, so no sibling further on is visited.
        // A counting walk never returns it.
        if (!AssignViewIDs(*transform.GetChild(child), ids, used, remaining))
            return false;
    }
    return true;
}

// The call's content in memory. The first three values are the position, the next four the
// rotation as x, y, z, w. One ID belongs to each network view, in the order AssignViewIDs walks.
struct InstantiatePayload
{
    uint32_t group = 0;
    GUID guid;
    uint8_t componentIndex = 0;
    float values[7] = {};
    std::vector<NetworkViewID> ids;
};

// Reads the fields in the exact order Instantiate writes them, so the two must change together.
// After the first failed read the && chain skips the rest, and on false the message may be half
// filled and must not be used.
bool ReadInstantiatePayload(BitStream& payload, InstantiatePayload& message)
{
    uint32_t count = 0;
    bool complete = payload.ReadUInt32(message.group) && payload.ReadUInt32(message.guid.data[0]) &&
                    payload.ReadUInt32(message.guid.data[1]) && payload.ReadUInt32(message.guid.data[2]) &&
                    payload.ReadUInt32(message.guid.data[3]) && payload.ReadUInt8(message.componentIndex);
    for (float& value : message.values)
        complete = complete && payload.ReadFloat(value);
    complete = complete && payload.ReadUInt32(count);
    // Every ID takes at least 16 bits: a count past what is left is a lie.
    complete = complete && static_cast<int32_t>(count) >= 0 &&
               uint64_t{count} <= payload.GetNumberOfUnreadBits() / 16;
    if (!complete)
        return false;
    // The count is bounded by now, which keeps this allocation in proportion to the payload: 320
    // unread bits admit at most 20 IDs.
    message.ids.resize(count);
    for (NetworkViewID& id : message.ids)
    {
        if (!id.ReadPacked(payload))
            return false;
    }
    return true;
}

Transform* RootTransform(GameObject& gameObject)
{
    return static_cast<Transform*>(gameObject.QueryComponentExactClassID(ClassID::Transform));
}
} // namespace

// Builds the call once, sends it, then feeds the same bytes to InstantiateFromMessage, so the
// caller's clone is made by the same path as the remote ones. Sending comes first: a null from
// that last step does not call back what the peers were told.
Object* NetworkManager::Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation,
                                    int32_t group)
{
    if (!IsServer() && !IsClient())
    {
        NetworkReport(m_DebugLevel, "Failed Network.Instantiate because we are not connected.");
        return nullptr;
    }
    // The prefab may be a game object or one of its components; for a component the owning game
    // object is used from here on, and its index is sent along.
    auto* gameObject = dynamic_cast<GameObject*>(&prefab);
    auto* component = dynamic_cast<Component*>(&prefab);
    if (component != nullptr)
        gameObject = component->GetGameObjectOrNull();
    if (gameObject == nullptr)
    {
        NetworkReport(m_DebugLevel, "The prefab '%s' reference must be a component or game object.",
                      prefab.GetName());
        return nullptr;
    }
    // The message names the prefab by GUID, which the receiver maps back to its own object through
    // m_AssetToPrefab. A prefab absent from that table cannot be instantiated over the network.
    const GUID* guid = GetPrefabGUID(gameObject->GetInstanceID());
    if (guid == nullptr)
    {
        NetworkReport(m_DebugLevel, "The object %s must be a prefab in the project view.",
                      gameObject->GetName());
        return nullptr;
    }
    uint8_t componentIndex = kWholeGameObject;
    if (component != nullptr)
    {
        for (int32_t index = 0; index < gameObject->GetComponentCount(); ++index)
        {
            if (gameObject->GetComponentPtrAtIndex(index) == component)
                componentIndex = static_cast<uint8_t>(index);
        }
    }
    // First pass with null ids: it just counts the views, leaving used at 0. A prefab without a
    // root transform counts none.
    int32_t viewCount = 0;
    size_t used = 0;
    if (Transform* root = RootTransform(*gameObject))
        AssignViewIDs(*root, nullptr, used, viewCount);
    // One ID per view, allocated here so that all peers share them. The receiver walks its prefab
    // in the same order, so the third view found there gets the third ID.
    std::vector<NetworkViewID> ids;
    for (int32_t i = 0; i < viewCount; ++i)
        ids.push_back(AllocateViewID());

    // Layout: group, four GUID words, component index, seven floats, ID count, then the packed
    // IDs. ReadInstantiatePayload depends on this order.
    BitStream payload;
    payload.WriteUInt32(static_cast<uint32_t>(group));
    for (uint32_t word : guid->data)
        payload.WriteUInt32(word);
    payload.WriteUInt8(componentIndex);
    for (float value : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w})
        payload.WriteFloat(value);
    payload.WriteUInt32(static_cast<uint32_t>(ids.size()));
    for (const NetworkViewID& id : ids)
        id.WritePacked(payload);
    // The first allocated ID stands for the whole call; a prefab without views sends the
    // unassigned ID instead.
    SendRPC(kNetworkInstantiateRPC, kRPCAll | kRPCBuffered, payload,
            ids.empty() ? NetworkViewID::Unassigned() : ids.front(), group);
    // A separate stream over the written bits, to be read from the start.
    BitStream local = StreamOfBits(payload.GetData(), payload.GetNumberOfBitsUsed());
    return InstantiateFromMessage(local, GetOwnAddress(), GetTimestamp());
}

// Shared by the local call and the received one. It does not look at the group, so
// ReceiveNetworkInstantiate has to test that beforehand. Null means nothing was cloned.
Object* NetworkManager::InstantiateFromMessage(BitStream& payload, SystemAddress sender, uint64_t timestamp)
{
    InstantiatePayload message;
    if (!ReadInstantiatePayload(payload, message))
    {
        NetworkLogError("Malformed message %d from %s", kIdRpc, SystemAddressToString(sender).c_str());
        return nullptr;
    }
    const GUID& guid = message.guid;
    const uint8_t componentIndex = message.componentIndex;
    const float* values = message.values;
    const std::vector<NetworkViewID>& ids = message.ids;

    const auto entry = std::find_if(m_AssetToPrefab.begin(), m_AssetToPrefab.end(),
                                    [&](const NetworkPrefabEntry& e) { return e.first == guid; });
    if (entry == m_AssetToPrefab.end())
    {
        NetworkReport(
            m_DebugLevel,
            "Network.Instantiate on the receiving client failed because the asset couldn't be found in "
            "the project");
        return nullptr;
    }
    // The table entry may lead to nothing or to an asset of another type; the cast gives null for
    // both.
    auto* prefab = dynamic_cast<GameObject*>(InstanceIDToObject(entry->second.GetInstanceID()));
    if (prefab == nullptr)
    {
        NetworkReport(m_DebugLevel, "Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* original = prefab;
    if (componentIndex != kWholeGameObject)
    {
        // The index was taken from the sender's prefab, so it is held against the component count
        // here: three components admit 0 to 2.
        if (componentIndex >= prefab->GetComponentCount())
        {
            NetworkReport(m_DebugLevel, "Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        original = prefab->GetComponentPtrAtIndex(componentIndex);
    }
    TempRemapTable table;
    Object* clone = InstantiateObjectImpl(*original, Vector3f(values[0], values[1], values[2]),
                                          Quaternionf(values[3], values[4], values[5], values[6]), table);
    if (clone == nullptr)
        return nullptr;
    // Cloning a component yields a component, so step over to its game object: the IDs are handed
    // out from that object's transform downwards.
    auto* cloneObject = dynamic_cast<GameObject*>(clone);
    if (auto* cloneComponent = dynamic_cast<Component*>(clone))
        cloneObject = cloneComponent->GetGameObjectOrNull();
    Transform* root = cloneObject != nullptr ? RootTransform(*cloneObject) : nullptr;
    // Starts at the number of IDs received and is counted down by one for each view that gets its
    // ID.
    int32_t remaining = static_cast<int32_t>(ids.size());
    size_t used = 0;
    if (root != nullptr)
        AssignViewIDs(*root, &ids, used, remaining);
    // The clone stays when the prefab here has other views than the sender's.
    if (remaining != 0)
        NetworkReport(m_DebugLevel,
                      "Network.Instantiate received non-matching number of view id's as contained in prefab");
    // Waking waits until the IDs are set, so whatever runs then finds the views already carrying
    // them. The table filled while cloning tells which objects to wake.
    AwakeClonedObjects(table);
    // The hook gets the sender's player ID, or -1 when the address is not in the player table, and
    // the time divided by 1000: 2500 becomes 2.5.
    if (cloneObject != nullptr && m_RPCHooks.instantiated)
        m_RPCHooks.instantiated(*cloneObject, GetPlayerIDForAddress(sender),
                                static_cast<double>(timestamp) / 1000.0);
    return clone;
}

// Reads the call once to check it and learn its group, again to make the clone, and then hands the
// untouched bits on for forwarding. Each step has its own stream, as reading moves the position.
void NetworkManager::ReceiveNetworkInstantiate(const NetRpcCall& call)
{
    BitStream payload = StreamOfBits(call.payload, call.bitCount);
    InstantiatePayload message;
    // A call that does not read whole is neither made nor passed on.
    if (!ReadInstantiatePayload(payload, message))
    {
        NetworkLogError("Malformed message %d from %s", kIdRpc, SystemAddressToString(call.sender).c_str());
        return;
    }
    const uint32_t group = message.group;
    // Tested before cloning, so a refused call leaves no object behind and is not forwarded. A
    // sender missing from the player table is refused too.
    if (!MayReceiveGroupFrom(call.sender, static_cast<int32_t>(group)))
    {
        NetworkLogLevel(m_DebugLevel, 1,
                        "Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    BitStream whole = StreamOfBits(call.payload, call.bitCount);
    // A call without a timestamp counts as sent now. The result is not looked at: the call is
    // forwarded even when no clone could be made here.
    InstantiateFromMessage(whole, call.sender, call.hasTimestamp ? call.timestamp : GetTimestamp());
    const BitStream forward = StreamOfBits(call.payload, call.bitCount);
    ForwardReceivedRPC(kNetworkInstantiateRPC, kRPCAll | kRPCBuffered, NetworkViewID::Unassigned(),
                       static_cast<int32_t>(group), call.sender, forward);
}
