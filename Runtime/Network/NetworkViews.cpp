// The network manager's views: the lists they keep themselves in, the lookup by view ID, the
// admission of arriving state and the state pass of each send interval.
#include <algorithm>

#include "Runtime/Network/Internal/NetworkManagerLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/Peer/BitStream.h"

namespace
{
// Takes out the first match, keeps the order of the rest and tells whether the view was there.
bool Unlink(std::vector<NetworkView*>& views, NetworkView& view)
{
    const auto found = std::find(views.begin(), views.end(), &view);
    if (found == views.end())
        return false;
    views.erase(found);
    return true;
}

// Equal IDs give equal keys; a view ID's numbers fit, so only equal IDs share one.
uint64_t IndexKey(const NetworkViewID& viewID)
{
    // The number fills the low 32 bits, the type is bit 32 and the prefix starts at bit 33: scene
    // ID 5 under prefix 2 gives 0x500000005.
    return (uint64_t{viewID.levelPrefix} << 33) ^ (uint64_t{viewID.m_Type} << 32) ^ viewID.m_ID;
}
} // namespace

void NetworkManager::AddToAllViews(NetworkView& view)
{
    m_AllViews.push_back(&view);
}

void NetworkManager::RemoveFromAllViews(NetworkView& view)
{
    Unlink(m_AllViews, view);
}

void NetworkManager::AddView(NetworkView& view, bool synchronised)
{
    // Leaving first keeps a view in one list with one index entry, so adding a listed view again
    // just moves it. A synchronised view moved this way during a state pass is skipped for the
    // rest of that pass.
    RemoveView(view);
    (synchronised ? m_SynchronisedViews : m_UnsynchronisedViews).push_back(&view);
    // The flag is kept beside the pointer so that a lookup can prefer synchronised views without
    // searching the lists.
    m_ViewIndex.emplace(IndexKey(view.GetViewID()), std::make_pair(&view, synchronised));
}

void NetworkManager::RemoveView(NetworkView& view)
{
    const bool listed = Unlink(m_SynchronisedViews, view);
    // SendStates only compares these pointers and never follows them, so the view may be destroyed
    // once it has left.
    if (listed && m_InStatePass)
        m_LeftDuringStatePass.push_back(&view);
    // The second list is searched in either case; only a view found in neither has no index entry
    // to remove.
    if (!Unlink(m_UnsynchronisedViews, view) && !listed)
        return;
    const auto [first, last] = m_ViewIndex.equal_range(IndexKey(view.GetViewID()));
    for (auto entry = first; entry != last; ++entry)
    {
        // Several views can share an ID, so the entry is matched by pointer and the others stay.
        if (entry->second.first == &view)
        {
            m_ViewIndex.erase(entry);
            return;
        }
    }
    // The ID changed while listed (a stored form read into a live view): found by pointer.
    for (auto entry = m_ViewIndex.begin(); entry != m_ViewIndex.end(); ++entry)
    {
        if (entry->second.first == &view)
        {
            m_ViewIndex.erase(entry);
            return;
        }
    }
}

NetworkView* NetworkManager::FindNetworkView(const NetworkViewID& viewID) const
{
    // A synchronised view comes before an unsynchronised one of the same ID.
    NetworkView* found = nullptr;
    const auto [first, last] = m_ViewIndex.equal_range(IndexKey(viewID));
    for (auto entry = first; entry != last; ++entry)
    {
        // The entry is filed under the ID the view had when it was added, so its present ID is
        // compared again.
        if (entry->second.first->GetViewID() != viewID)
            continue;
        if (entry->second.second)
            return entry->second.first;
        // Remembered only as a fallback, because a synchronised view may still follow in the
        // range.
        found = entry->second.first;
    }
    if (found != nullptr)
        return found;
    NetworkLogError("View ID %s not found during lookup. Strange behaviour may occur",
                    viewID.ToString().c_str());
    return nullptr;
}

NetworkViewID NetworkManager::ValidateSceneViewID(const NetworkView& view,
                                                  const NetworkViewID& candidate) const
{
    // Number 0 and allocated IDs count as taken, so they are always replaced. A view does not
    // clash with itself, which lets it keep its present ID.
    bool taken = candidate.m_Type != 1 || candidate.m_ID == 0;
    for (const std::vector<NetworkView*>* list : {&m_SynchronisedViews, &m_UnsynchronisedViews})
    {
        for (const NetworkView* other : *list)
            taken = taken || (other != &view && other->GetViewID() == candidate);
    }
    if (!taken)
        return candidate;
    NetworkLogLevel(m_DebugLevel, 0, "Fixing invalid scene view ID %s", candidate.ToString().c_str());
    return GetUnusedSceneViewID();
}

NetworkViewID NetworkManager::GetUnusedSceneViewID() const
{
    uint32_t largest = 0;
    for (const std::vector<NetworkView*>* list : {&m_SynchronisedViews, &m_UnsynchronisedViews})
    {
        for (const NetworkView* view : *list)
        {
            if (view->GetViewID().m_Type == 1 && view->GetViewID().m_ID > largest)
                largest = view->GetViewID().m_ID;
        }
    }
    // One above the largest scene number in use under any prefix, so gaps are not refilled: 3 and
    // 7 give 8, and no scene views give 1. The result has prefix 0.
    return NetworkViewID::Scene(largest + 1);
}

// Unpacks the header of a state message, then drops it unless the view exists, its group may be
// received from the sender and, on a client, the view is another peer's and the server sent it.
// What is left of the stream goes to the view.
void NetworkManager::MsgStateUpdate(const NetPacket& packet)
{
    const std::string sender = SystemAddressToString(packet.sender);
    BitStream stream(packet.data.data(), packet.data.size());
    uint8_t id = 0;
    double timestamp = -1.0;
    stream.ReadUInt8(id);
    if (id == kIdTimestamp)
    {
        uint64_t milliseconds = 0;
        // The real message ID follows the timestamp and replaces the marker in id.
        if (!stream.ReadUInt64(milliseconds) || !stream.ReadUInt8(id))
        {
            NetworkLogError("Malformed message %d from %s", id, sender.c_str());
            return;
        }
        // Milliseconds to seconds: 2500 becomes 2.5. Without a timestamp the value stays -1.
        timestamp = static_cast<double>(milliseconds) / 1000.0;
    }
    NetworkViewID viewID;
    // This leaves the stream just past the view ID, where ReceiveState expects it.
    if (!viewID.ReadPacked(stream))
    {
        NetworkLogError("Malformed message %d from %s", id, sender.c_str());
        return;
    }
    NetworkView* view = FindNetworkView(viewID);
    if (view == nullptr)
    {
        NetworkReport(m_DebugLevel,
                      "Received state update for view id' %s' but the NetworkView doesn't exist",
                      viewID.ToString().c_str());
        return;
    }
    const int32_t group = static_cast<int32_t>(view->GetGroup());
    if (!MayReceiveGroupFrom(packet.sender, group))
    {
        NetworkLogLevel(
            m_DebugLevel, 1,
            "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
            viewID.ToString().c_str(), group);
        return;
    }
    if (IsClient())
    {
        if (IsMine(viewID))
        {
            NetworkReport(
                m_DebugLevel,
                "State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        // With a proxy in use, the server's messages arrive under the proxy's address.
        const SystemAddress server = m_UseProxy ? m_ProxyAddress : m_ServerAddress;
        if (packet.sender != server)
        {
            NetworkReport(
                m_DebugLevel,
                "State update was received from someone else than the server. Packet was ignored. Sender "
                "was %s",
                sender.c_str());
            return;
        }
    }
    view->ReceiveState(stream, timestamp, packet.sender, id);
}

void NetworkManager::SendStates()
{
    // A view the pass destroys must not be met again: the pass walks a copy and skips the
    // views that left the list on the way (few, usually none).
    const std::vector<NetworkView*> views = m_SynchronisedViews;
    // From here RemoveView records each synchronised view that leaves. Views added meanwhile are
    // not in the copy and wait for the next pass.
    m_InStatePass = true;
    m_LeftDuringStatePass.clear();
    for (NetworkView* view : views)
    {
        // The departure test has to come before GetGroup, since a view that left may no longer
        // exist.
        if ((!m_LeftDuringStatePass.empty() &&
             std::find(m_LeftDuringStatePass.begin(), m_LeftDuringStatePass.end(), view) !=
                 m_LeftDuringStatePass.end()) ||
            !HasGroupBit(m_SendingGroups, static_cast<int32_t>(view->GetGroup())))
            continue;
        // A server sends each view to everyone but its owner, who is the source of that state. A
        // client sends only the views it owns, and only to the server; a peer that is neither
        // sends nothing.
        if (IsServer())
            view->SendState(view->GetOwnerAddress(), true);
        else if (IsClient() && view->GetOwnerAddress() == GetOwnAddress())
            view->SendState(m_ServerAddress, false);
    }
    m_InStatePass = false;
    m_LeftDuringStatePass.clear();
}
