#pragma once
// The component that makes a game object take part in the legacy multiplayer layer (class
// 148): its network identity, the one observed component whose state is replicated and how.
// The network manager keeps every view in its lists and calls each synchronised one once a
// send interval; arriving state goes to the view the message names. Main thread.
#include <cstdint>
#include <vector>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/Peer/SystemAddress.h"
#include "Runtime/Serialize/PPtr.h"

class BitStream;
class NetworkManager;
class NetworkValuePacker;

enum NetworkStateSynchronization : int32_t
{
    kStateSyncOff = 0,
    // Reliable, delta-coded against the last exchanged state.
    kStateSyncReliableDelta = 1,
    // Unreliable, each message the full state.
    kStateSyncUnreliable = 2,
};

class NetworkView : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID::NetworkView;

    explicit NetworkView(MemoryLabel label);
    ~NetworkView() override;
    DECLARE_OBJECT_SERIALIZE(NetworkView)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void PostLoad(int32_t mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    Component* GetObserved() const;
    void SetObserved(Component* observed);
    int32_t GetStateSynchronization() const { return m_StateSynchronization; }
    void SetStateSynchronization(int32_t mode) { m_StateSynchronization = mode; }
    const NetworkViewID& GetViewID() const { return m_ViewID; }
    // Derives the owner: this peer for its own IDs, the batch's owner on a server, else none.
    void SetViewID(const NetworkViewID& viewID);
    uint32_t GetGroup() const { return m_Group; }
    // Groups above 31 are refused with an error.
    void SetGroup(uint32_t group);
    SystemAddress GetOwnerAddress() const { return m_Owner; }

    // False, with an error, for a player not in the manager's table.
    bool SetScope(int32_t playerID, bool relevant);
    // An index past the set's end is in scope, and is recorded so.
    bool IsInScope(int32_t initIndex);
    void SetInitialStateSent(int32_t initIndex, bool sent);
    bool GetInitialStateSent(int32_t initIndex) const;
    // A player took the init index: it has no state yet and is in scope.
    void ResetForPlayer(int32_t initIndex);
    // The connection ended: no player has any state, and the owner is unknown.
    void ClearInitialStateSent();
    bool HasReceivedInitialState() const { return m_HasReceivedInitialState; }
    // The manager the view is listed with; the one at its context index before that.
    NetworkManager* GetManager() const;
    // The manager is going away.
    void ForgetManager() { m_Manager = nullptr; }

    // This view's state to every player but address (broadcast) or to address alone.
    void SendState(SystemAddress address, bool broadcast);
    // stream is read past the view ID; timestamp in seconds, -1 without one.
    void ReceiveState(BitStream& stream, double timestamp, SystemAddress sender, uint8_t messageID);

private:
    // The packed state message into stream; the packer's change flag.
    bool PackState(BitStream& stream, const dynamic_array<uint8_t>& previous, dynamic_array<uint8_t>& next,
                   uint8_t messageID);
    // The observed component's state through the packer; false when it cannot be packed.
    // Reading, a script hears the message's time (seconds) and sender's player ID.
    bool SerializeObserved(NetworkValuePacker& packer, bool reading, double timestamp, int32_t sender);
    static bool SerializeRigidbody(Component& body, NetworkValuePacker& packer, bool reading);
    // Through the animation module's provider; false without one.
    static bool SerializeAnimation(Component& animation, NetworkValuePacker& packer, bool reading);
    bool ResizeBits(std::vector<bool>& bits, size_t size, bool value);

    NetworkViewID m_ViewID;
    PPtr<Component> m_Observed;
    SystemAddress m_Owner{0, 0};
    uint32_t m_Group = 0;
    int32_t m_StateSynchronization = kStateSyncReliableDelta;
    dynamic_array<uint8_t> m_LastSentState{kMemNetwork};
    dynamic_array<uint8_t> m_LastReceivedState{kMemNetwork};
    // The state being packed; swapped with the last sent one when it goes out.
    dynamic_array<uint8_t> m_NextState{kMemNetwork};
    std::vector<bool> m_InitialStateSent;
    std::vector<bool> m_Scope;
    bool m_HasReceivedInitialState = false;
    bool m_InAllViews = false;
    NetworkManager* m_Manager = nullptr;
};
