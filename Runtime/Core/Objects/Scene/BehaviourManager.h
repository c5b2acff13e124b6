#pragma once

// The update managers: ordered queues of registered behaviours, each queue a pair of
// intrusive lists (active: called by the next pass, in call order; pending: added since
// the last pass). A pass stays correct while behaviours are added and removed during it:
// an added one is first called by the next pass, one removed before its turn is not
// called, and the order of the others is kept. Registration, removal and integration are
// constant-time; a pass allocates nothing. Main thread.
//
// The four managers differ only in the operation their pass calls: BehaviourManager and
// UpdateManager call Behaviour::Update, FixedBehaviourManager FixedUpdate,
// LateBehaviourManager LateUpdate. The behaviour class's init callback creates them and
// its cleanup deletes them.

#include <cstdint>

#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Core/Utilities/CoreString.h"

class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    // Clears the links of every member node, so their owners see them unlinked.
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    // One pass: integrate the pending lists, then every queue in ascending index.
    virtual void Update() = 0;

    // Appends the node to the pending list of the queue (created on first use); a node
    // linked elsewhere is unlinked first.
    void AddBehaviour(BehaviourListNode& node, int32_t queueIndex);
    // Unlinks the node from whichever list holds it; an unlinked node stays as it is.
    static void RemoveBehaviour(BehaviourListNode& node) { node.RemoveFromList(); }
    // Moves every queue's pending list to the end of its active list, in order.
    void IntegrateLists();

protected:
    template <void (Behaviour::*Operation)()> void RunPass();

private:
    struct Queue
    {
        IntrusiveList<Behaviour> active;
        IntrusiveList<Behaviour> pending;
    };

    // Queue index to its lists, ascending.
    core::map<int32_t, Queue*> m_Queues;
};

class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();
