#pragma once

// The node of a scene: a named, layered, tagged container of an ordered list of components
// and an own active flag. Whether it is active in the hierarchy (its own flag, not
// persistent, and its parent's game object active) is cached; only the activation pass
// clears the cache, so every change of the own flag, of the parent or of persistence goes
// through Activate, Deactivate, SetActiveRecursively or TransformParentHasChanged. The
// hierarchy itself lives in the Transform component. Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Objects/SharedNameString.h"

class AwakeFromLoadQueue;

class GameObject : public EditorExtension
{
public:
    static constexpr int32_t kClassID = ClassID::GameObject;

    // One entry of the component list: the component's class ID when it was added, and the
    // component.
    struct ComponentPair
    {
        int32_t classID = 0;
        CachedPtr<Component> component;

        static const char* GetTypeString() { return "pair"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };
    using ComponentList = dynamic_array<ComponentPair>;

    explicit GameObject(MemoryLabel label);
    // Unlinks from the active lists and frees the component list; the components live on.
    ~GameObject() override;
    DECLARE_OBJECT_SERIALIZE(GameObject)

    // Updates the message interest and links an active game object into its active list.
    void PostLoad(int32_t mode) override;
    // The repairs after loading (GameObjectConsistency.cpp).
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    // Also sets the hide flags of every component, in list order.
    void SetHideFlags(uint32_t hideFlags) override;
    int32_t GetClassID() const override { return kClassID; }

    // Component list. Lookups resolve the reference they return and keep the address.
    int32_t GetComponentCount() const { return static_cast<int32_t>(m_Component.size()); }
    int32_t GetComponentClassIDAtIndex(int32_t index) const { return m_Component[index].classID; }
    // Null when the component cannot be loaded. A resolved entry answers inline: message
    // dispatch asks this for every component.
    Component* GetComponentPtrAtIndex(int32_t index) const
    {
        const ComponentPair& entry = m_Component[index];
        return entry.component.IsResolved() ? entry.component.Get() : ResolveComponentAtIndex(index);
    }
    Component* QueryComponentExactClassID(int32_t classID) const;
    Component* QueryComponentDerivedFrom(int32_t classID) const;
    template <class T> T* QueryComponent() const
    {
        return static_cast<T*>(QueryComponentDerivedFrom(T::kClassID));
    }
    int32_t CountDerivedComponents(int32_t classID) const;
    // The first component, in list order, whose class derives from a class the given class
    // conflicts with (ComponentDependencyTable.h); null when there is none.
    Component* FindConflictingComponent(int32_t classID) const;
    // Position in the list, or -1.
    int32_t GetComponentIndex(const Component* component) const;
    // The exact Transform component, or null. The transform is the first component of nearly
    // every game object: a resolved first entry of its class answers inline, without the
    // search, which would return that entry too.
    Transform* GetTransform() const
    {
        if (!m_Component.empty() && m_Component[0].classID == ClassID::Transform &&
            m_Component[0].component.IsResolved())
            if (Component* first = m_Component[0].component.Get())
                return static_cast<Transform*>(first);
        return static_cast<Transform*>(QueryComponentExactClassID(ClassID::Transform));
    }

    // Appends, sets hide flags and the back reference, post-loads (8 when active in the
    // hierarchy, else 0), sends "OnDidAddComponent" and updates the message interest.
    void AddComponentInternal(Component& component);
    // Appends and sets the back reference only (hidden internal objects).
    void AddComponentInternalNoNotify(Component& component);
    // Keeps the order of the rest, clears the removed component's game object.
    void RemoveComponentAtIndex(int32_t index);
    // Marks the game object as being destroyed and tells every component.
    void WillDestroyGameObject();
    bool IsDestroying() const { return m_IsDestroying; }
    // True while the activation pass runs on this game object.
    bool IsActivating() const { return m_IsActivating; }

    // Active state (GameObjectActivation.cpp).
    bool IsActive() const;
    bool IsSelfActive() const { return m_IsActive; }
    void Activate();
    void Deactivate(int32_t operation = kNormalDeactivate);
    // 1 activates; any other value deactivates.
    void SetActive(int32_t value);
    // Sets the own flag of every descendant (children first) and then its own; no pass.
    void SetActiveFlagRecursively(bool value);
    void SetActiveRecursively(bool value);
    // The activation pass over the game object and its Transform subtree; newly active
    // components are post-loaded with mode 8 after the whole walk, in awake-group order.
    void ActivateAwakeRecursively(int32_t operation);
    // Re-runs the activation pass when the active state has been computed before.
    void TransformParentHasChanged();

    uint32_t GetLayer() const { return m_Layer; }
    // Layers above 31 are refused with an error.
    void SetLayer(uint32_t layer);
    uint16_t GetTag() const { return m_Tag; }
    void SetTag(uint16_t tag);
    // A game object keeps no static flag.
    bool IsStatic() const { return false; }
    bool IsStaticBatchable() const { return false; }
    void SetIsStatic(bool value) { (void)value; }

    // Messages: every component whose stored class supports the message, in list order.
    void SendMessageAny(const MessageIdentifier& message, MessageData& data);
    bool WillHandleMessage(const MessageIdentifier& message);
    uint32_t GetMessageInterest() const { return m_MessageInterest; }
    void UpdateMessageInterest();

    const ComponentList& GetComponentList() const { return m_Component; }

private:
    // The first use of an entry: the lookup, and the stored class corrected to the
    // component's own.
    Component* ResolveComponentAtIndex(int32_t index) const;
    template <class Predicate> Component* FindFirstComponent(Predicate matches) const;
    void ActivateAwakeRecursivelyInternal(int32_t operation, AwakeFromLoadQueue& queue);
    void LinkIntoActiveList();
    // The Transform's children's game objects, for the recursive walks.
    template <class Function> void ForEachChildGameObject(Function function);
    void SendMessageWithoutData(const MessageIdentifier& message);
    // The repairs of CheckConsistency, in order: repeated entries, components that cannot
    // be loaded, components of other (or no) game objects, extra Transforms (returns the
    // Transforms found).
    void DropRepeatedComponents();
    void DropUnloadedComponents();
    void DropForeignComponents();
    int32_t SeparateExtraTransforms();

    static constexpr uint8_t kActiveUnknown = 255;

    ComponentList m_Component;
    uint32_t m_Layer = 0;
    uint16_t m_Tag = 0;
    bool m_IsActive = false;
    mutable uint8_t m_ActiveCache = kActiveUnknown;
    bool m_IsDestroying = false;
    bool m_IsActivating = false;
    uint32_t m_MessageInterest = 0;
    SharedNameString m_Name;
    ListNode<GameObject> m_ActiveListNode;
};

inline GameObject* Component::GetGameObjectOrNull() const
{
    return m_GameObject.Get();
}

// The two lists of game objects active in the hierarchy, in activation order: tagged (tag
// not 0) and untagged. Created by the game-object class's init callback; null before.
struct GameObjectLists
{
    IntrusiveList<GameObject> tagged;
    IntrusiveList<GameObject> untagged;
};
GameObjectLists* GetGameObjectLists();

template <class TransferFunction> void GameObject::ComponentPair::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(classID, "first");
    transfer.Transfer(component, "second");
}
