// The active state of game objects: the cached active-in-hierarchy answer, the activation
// pass over a Transform subtree and the two lists of active game objects.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/AwakeFromLoadQueue.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"

namespace
{
// Created by the game-object class's init callback, destroyed by its cleanup. Main thread.
GameObjectLists* g_GameObjectLists = nullptr;

// The queues of activations, one per nesting level (an Awake may activate other objects), kept
// with their storage between activations so that waking a pooled object allocates nothing once
// warm. Made and destroyed with the lists; main thread. Deeper levels use a queue of their own.
struct ActivationQueues
{
    static constexpr int32_t kKeptLevels = 4;
    AwakeFromLoadQueue levels[kKeptLevels] = {
        AwakeFromLoadQueue(kMemBaseObject), AwakeFromLoadQueue(kMemBaseObject),
        AwakeFromLoadQueue(kMemBaseObject), AwakeFromLoadQueue(kMemBaseObject)};
    int32_t depth = 0;
};
ActivationQueues* g_ActivationQueues = nullptr;
} // namespace

GameObjectLists* GetGameObjectLists()
{
    return g_GameObjectLists;
}

void CreateGameObjectLists()
{
    VexelAssert(g_GameObjectLists == nullptr);
    if (g_GameObjectLists == nullptr)
    {
        g_GameObjectLists = VEXEL_NEW(GameObjectLists, kMemBaseObject);
        g_ActivationQueues = VEXEL_NEW(ActivationQueues, kMemBaseObject);
    }
}

void DestroyGameObjectLists()
{
    // The lists' destructors unlink every member.
    VEXEL_DELETE(g_GameObjectLists, kMemBaseObject);
    g_GameObjectLists = nullptr;
    VEXEL_DELETE(g_ActivationQueues, kMemBaseObject);
    g_ActivationQueues = nullptr;
}

bool GameObject::IsActive() const
{
    if (m_ActiveCache != kActiveUnknown)
        return m_ActiveCache != 0;
    // A game object of a loaded asset file is never active.
    m_ActiveCache = m_IsActive && !IsPersistent() ? 1 : 0;
    if (m_ActiveCache == 1)
    {
        if (const Transform* transform = GetTransform())
        {
            if (const Transform* parent = transform->GetParent())
            {
                const GameObject* parentObject = parent->GetGameObjectOrNull();
                m_ActiveCache = parentObject != nullptr && parentObject->IsActive() ? 1 : 0;
            }
        }
    }
    return m_ActiveCache != 0;
}

void GameObject::Activate()
{
    if (IsActive())
        return;
    m_IsActive = true;
    ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::Deactivate(int32_t operation)
{
    if (!IsActive())
    {
        m_IsActive = false;
        return;
    }
    m_IsActive = false;
    ActivateAwakeRecursively(operation);
}

void GameObject::SetActive(int32_t value)
{
    if (value == 1)
        Activate();
    else
        Deactivate(kNormalDeactivate);
}

template <class Function> void GameObject::ForEachChildGameObject(Function function)
{
    Transform* transform = GetTransform();
    if (transform == nullptr)
        return;
    // A visited game object may change the hierarchy: the count is read again each time.
    for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
    {
        if (Transform* child = transform->GetChild(i))
        {
            if (GameObject* childObject = child->GetGameObjectOrNull())
                function(*childObject);
        }
    }
}

void GameObject::SetActiveFlagRecursively(bool value)
{
    ForEachChildGameObject([value](GameObject& child) { child.SetActiveFlagRecursively(value); });
    m_IsActive = value;
}

void GameObject::SetActiveRecursively(bool value)
{
    SetActiveFlagRecursively(value);
    ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::TransformParentHasChanged()
{
    if (m_ActiveCache != kActiveUnknown)
        ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::ActivateAwakeRecursively(int32_t operation)
{
    ActivationQueues* queues = g_ActivationQueues;
    const bool kept = queues != nullptr && queues->depth < ActivationQueues::kKeptLevels;
    // Empty until used, so it costs nothing where a kept queue serves.
    AwakeFromLoadQueue own(kMemTempAlloc);
    AwakeFromLoadQueue& queue = kept ? queues->levels[queues->depth++] : own;
    ActivateAwakeRecursivelyInternal(operation, queue);
    queue.AwakeFromLoad(kPostLoadActivation);
    if (kept)
    {
        queue.Reset();
        --queues->depth;
    }
}

void GameObject::ActivateAwakeRecursivelyInternal(int32_t operation, AwakeFromLoadQueue& queue)
{
    if (m_IsActivating)
    {
        ErrorStringObject("GameObject is already being activated or deactivated.", GetInstanceID());
        return;
    }
    m_IsActivating = true;

    bool changed = true;
    bool state;
    if (m_ActiveCache == kActiveUnknown)
    {
        state = IsActive();
    }
    else
    {
        const bool old = m_ActiveCache != 0;
        m_ActiveCache = kActiveUnknown;
        state = IsActive();
        changed = old != state;
    }

    // Children first: a parent's components are awoken after the whole subtree is known.
    ForEachChildGameObject([operation, &queue](GameObject& child)
                           { child.ActivateAwakeRecursivelyInternal(operation, queue); });

    if (changed)
    {
        for (int32_t i = 0; i < GetComponentCount(); ++i)
        {
            Component* component = GetComponentPtrAtIndex(i);
            if (component == nullptr)
                continue;
            if (state)
            {
                component->SetGameObjectInternal(this);
                queue.Add(*component);
            }
            else
            {
                component->Deactivate(operation);
            }
        }
        if (state)
            LinkIntoActiveList();
        else
            m_ActiveListNode.RemoveFromList();
    }

    m_IsActivating = false;
}

void GameObject::LinkIntoActiveList()
{
    m_ActiveListNode.RemoveFromList();
    if (g_GameObjectLists == nullptr || !IsActive())
        return;
    if (m_Tag != 0)
        g_GameObjectLists->tagged.push_back(m_ActiveListNode);
    else
        g_GameObjectLists->untagged.push_back(m_ActiveListNode);
}
