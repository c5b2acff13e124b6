#include "Runtime/Core/Objects/Scene/BehaviourManager.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/Scene/Internal/SceneClassLifetime.h"

namespace
{
// Created by the behaviour class's init callback in this order, deleted by its cleanup in
// the same order. Main thread.
BehaviourManager* g_BehaviourManager = nullptr;
FixedBehaviourManager* g_FixedBehaviourManager = nullptr;
LateBehaviourManager* g_LateBehaviourManager = nullptr;
UpdateManager* g_UpdateManager = nullptr;

template <class Manager> void CreateManager(Manager*& manager)
{
    VexelAssert(manager == nullptr);
    if (manager == nullptr)
        manager = VEXEL_NEW(Manager, kMemNewDelete);
}

template <class Manager> void DestroyManager(Manager*& manager)
{
    VEXEL_DELETE(manager, kMemNewDelete);
    manager = nullptr;
}
} // namespace

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& [queueIndex, queue] : m_Queues)
    {
        (void)queueIndex;
        // The lists' destructors clear their members' links.
        VEXEL_DELETE(queue, kMemNewDelete);
    }
    m_Queues.clear();
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int32_t queueIndex)
{
    Queue*& queue = m_Queues[queueIndex];
    if (queue == nullptr)
        queue = VEXEL_NEW(Queue, kMemNewDelete);
    queue->pending.push_back(node);
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& [queueIndex, queue] : m_Queues)
    {
        (void)queueIndex;
        queue->active.append(queue->pending);
    }
}

template <void (Behaviour::*Operation)()> void BaseBehaviourManager::RunPass()
{
    IntegrateLists();
    for (auto& [queueIndex, queue] : m_Queues)
    {
        (void)queueIndex;
        // The nodes still to call wait in a list on the stack. Each goes back to the active
        // list before its call, so a behaviour that removes another one still waiting
        // takes it out of this pass, and one that re-adds itself lands in pending.
        IntrusiveList<Behaviour> waiting;
        waiting.append(queue->active);
        while (!waiting.empty())
        {
            BehaviourListNode& node = *waiting.begin();
            queue->active.push_back(node);
            (node.GetOwner()->*Operation)();
        }
    }
}

void BehaviourManager::Update()
{
    RunPass<&Behaviour::Update>();
}

void FixedBehaviourManager::Update()
{
    RunPass<&Behaviour::FixedUpdate>();
}

void LateBehaviourManager::Update()
{
    RunPass<&Behaviour::LateUpdate>();
}

void UpdateManager::Update()
{
    RunPass<&Behaviour::Update>();
}

BehaviourManager& GetBehaviourManager()
{
    return *g_BehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    return *g_FixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    return *g_LateBehaviourManager;
}

UpdateManager& GetUpdateManager()
{
    return *g_UpdateManager;
}

void CreateBehaviourManagers()
{
    CreateManager(g_BehaviourManager);
    CreateManager(g_FixedBehaviourManager);
    CreateManager(g_LateBehaviourManager);
    CreateManager(g_UpdateManager);
}

void DestroyBehaviourManagers()
{
    DestroyManager(g_BehaviourManager);
    DestroyManager(g_FixedBehaviourManager);
    DestroyManager(g_LateBehaviourManager);
    DestroyManager(g_UpdateManager);
}
