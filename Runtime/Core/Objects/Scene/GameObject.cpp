// The game object's fields, component list, messages and serialized layout. Activation is
// in GameObjectActivation.cpp, the repairs after loading in GameObjectConsistency.cpp.

#include "Runtime/Core/Objects/Scene/GameObject.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/ComponentDependencyTable.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Core/Utilities/Format.h"

GameObject::GameObject(MemoryLabel label)
    : EditorExtension(label), m_Component(kMemBaseObject), m_ActiveListNode(this)
{
}

GameObject::~GameObject() = default;

template <class TransferFunction> void GameObject::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(4);
    // Cloning builds the structure before copying; the copy must not overwrite it.
    if ((transfer.GetFlags() & kTransferMemoryCopy) == 0)
        transfer.Transfer(m_Component, "m_Component", kSceneLinkMetaFlags);
    TRANSFER(m_Layer);
    core::string name(m_Name.c_str());
    transfer.Transfer(name, "m_Name");
    if constexpr (TransferFunction::IsReading())
        SetName(name.c_str());
    TRANSFER(m_Tag);
    TRANSFER(m_IsActive);
}

IMPLEMENT_OBJECT_SERIALIZE(GameObject)

void GameObject::PostLoad(int32_t mode)
{
    (void)mode;
    UpdateMessageInterest();
    LinkIntoActiveList();
}

void GameObject::Reset()
{
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::SetName(const char* name)
{
    m_Name.AssignCString(name, GetMemoryLabel());
}

void GameObject::SetHideFlags(uint32_t hideFlags)
{
    Object::SetHideFlags(hideFlags);
    for (int32_t i = 0; i < GetComponentCount(); ++i)
    {
        if (Component* component = GetComponentPtrAtIndex(i))
            component->SetHideFlags(hideFlags);
    }
}

Component* GameObject::ResolveComponentAtIndex(int32_t index) const
{
    // Resolving writes back into the entry, even from const lookups.
    ComponentPair& entry = const_cast<ComponentPair&>(m_Component[index]);
    Component* component = entry.component.Get();
    // The stored class ID indexes the message and derivation tables; loaded data may give
    // any value, so the component's own class decides.
    if (component != nullptr && component->GetClassID() != entry.classID)
    {
        ErrorStringObject(Format("Component of class %s is stored as class %d. Using the component's class.",
                                 component->GetClassName(), entry.classID),
                          GetInstanceID());
        entry.classID = component->GetClassID();
    }
    return component;
}

template <class Predicate> Component* GameObject::FindFirstComponent(Predicate matches) const
{
    for (int32_t i = 0; i < GetComponentCount(); ++i)
    {
        if (!matches(m_Component[i].classID))
            continue;
        Component* component = GetComponentPtrAtIndex(i);
        // Resolving may have corrected the stored class.
        if (component != nullptr && matches(m_Component[i].classID))
            return component;
    }
    return nullptr;
}

Component* GameObject::QueryComponentExactClassID(int32_t classID) const
{
    return FindFirstComponent([classID](int32_t stored) { return stored == classID; });
}

Component* GameObject::QueryComponentDerivedFrom(int32_t classID) const
{
    return FindFirstComponent([classID](int32_t stored) { return IsDerivedFromClassID(stored, classID); });
}

int32_t GameObject::CountDerivedComponents(int32_t classID) const
{
    int32_t count = 0;
    for (const ComponentPair& entry : m_Component)
        count += IsDerivedFromClassID(entry.classID, classID) ? 1 : 0;
    return count;
}

Component* GameObject::FindConflictingComponent(int32_t classID) const
{
    const ComponentClassList& conflicts = FindConflictingComponentClasses(classID);
    if (conflicts.empty())
        return nullptr;
    return FindFirstComponent(
        [&conflicts](int32_t stored)
        {
            for (int32_t conflicting : conflicts)
            {
                if (IsDerivedFromClassID(stored, conflicting))
                    return true;
            }
            return false;
        });
}

int32_t GameObject::GetComponentIndex(const Component* component) const
{
    for (int32_t i = 0; i < GetComponentCount(); ++i)
    {
        if (GetComponentPtrAtIndex(i) == component)
            return i;
    }
    return -1;
}

void GameObject::AddComponentInternal(Component& component)
{
    m_Component.push_back(ComponentPair{component.GetClassIDFromFlags(), CachedPtr<Component>(&component)});
    component.SetHideFlags(GetHideFlags());
    component.SetGameObjectInternal(this);
    // The post-load may run a script's Awake, which can destroy the component or this game
    // object; neither is touched again once it is gone.
    const int32_t selfID = GetInstanceID();
    const int32_t componentID = component.GetInstanceID();
    component.PostLoad(IsActive() ? kPostLoadActivation : kPostLoadCreatedFromCode);
    if (FindObjectInInstanceIDMap(selfID) == nullptr)
        return;
    if (FindObjectInInstanceIDMap(componentID) != nullptr)
    {
        MessageData data;
        data.type = ClassID::Component;
        data.value.pointer = &component;
        SendMessageAny(kOnDidAddComponent, data);
        if (FindObjectInInstanceIDMap(selfID) == nullptr)
            return;
    }
    UpdateMessageInterest();
}

void GameObject::AddComponentInternalNoNotify(Component& component)
{
    m_Component.push_back(ComponentPair{component.GetClassIDFromFlags(), CachedPtr<Component>(&component)});
    component.SetGameObjectInternal(this);
}

void GameObject::RemoveComponentAtIndex(int32_t index)
{
    Component* component = GetComponentPtrAtIndex(index);
    m_Component.erase(m_Component.begin() + index);
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    UpdateMessageInterest();
}

void GameObject::WillDestroyGameObject()
{
    m_IsDestroying = true;
    // The list as it is now, by instance ID: a component told may destroy others.
    dynamic_array<int32_t> components(kMemTempAlloc);
    for (int32_t i = 0; i < GetComponentCount(); ++i)
    {
        if (const Component* component = GetComponentPtrAtIndex(i))
            components.push_back(component->GetInstanceID());
    }
    for (int32_t instanceID : components)
    {
        if (Object* object = FindObjectInInstanceIDMap(instanceID))
            static_cast<Component*>(object)->WillDestroyComponent();
    }
}

void GameObject::SetLayer(uint32_t layer)
{
    if (layer > 31)
    {
        ErrorStringObject(
            "A game object can only be in one layer. The layer needs to be in the range [0...31]",
            GetInstanceID());
        return;
    }
    m_Layer = layer;
    SendMessageWithoutData(kOnLayersChanged);
}

void GameObject::SetTag(uint16_t tag)
{
    m_Tag = tag;
    LinkIntoActiveList();
    SendMessageWithoutData(kOnLayersChanged);
}

void GameObject::SendMessageWithoutData(const MessageIdentifier& message)
{
    MessageData data;
    SendMessageAny(message, data);
}

void GameObject::SendMessageAny(const MessageIdentifier& message, MessageData& data)
{
    const MessageHandler& handler = GetMessageHandler();
    const int32_t messageID = message.messageID;
    if (!handler.IsMessageNumbered(messageID))
        return;
    const MessageHandler::SupportRow supported = handler.GetSupportRow(messageID);
    // A handler may add or remove components: the length is read again every time.
    for (int32_t i = 0; i < GetComponentCount(); ++i)
    {
        const ComponentPair& entry = m_Component[i];
        if (!supported.Supports(entry.classID))
            continue;
        // A resolved entry's class was settled when it resolved.
        if (entry.component.IsResolved())
        {
            if (Component* component = entry.component.Get())
                handler.InvokeSupportedMessage(component, entry.classID, messageID, data);
            continue;
        }
        // Resolving may correct the stored class.
        Component* component = ResolveComponentAtIndex(i);
        const int32_t classID = m_Component[i].classID;
        if (component != nullptr && supported.Supports(classID))
            handler.InvokeSupportedMessage(component, classID, messageID, data);
    }
}

bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
    const MessageHandler& handler = GetMessageHandler();
    for (int32_t i = 0; i < GetComponentCount(); ++i)
    {
        if (!handler.SupportsMessage(m_Component[i].classID, message.messageID))
            continue;
        Component* component = GetComponentPtrAtIndex(i);
        if (component != nullptr &&
            handler.CanHandleMessage(component, m_Component[i].classID, message.messageID))
            return true;
    }
    return false;
}

void GameObject::UpdateMessageInterest()
{
    const uint32_t oldMask = m_MessageInterest;
    m_MessageInterest = 0;
    // A game object being destroyed keeps 0 and tells nobody.
    if (m_IsDestroying)
        return;
    uint32_t mask = 0;
    for (int32_t i = 0; i < GetComponentCount(); ++i)
    {
        if (Component* component = GetComponentPtrAtIndex(i))
            mask |= component->QueryMessageInterest();
    }
    m_MessageInterest = mask;
    if (mask == oldMask)
        return;
    for (int32_t i = 0; i < GetComponentCount(); ++i)
    {
        if (Component* component = GetComponentPtrAtIndex(i))
            component->SetMessageInterest(mask);
    }
}
