#pragma once

// The base of every class that can be attached to a game object. A component holds a
// cached reference to its game object (null while it is not attached); the game object
// owns the ordered list of its components. Main thread.

#include <cstdint>

#include "Runtime/Core/Objects/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/Scene/CachedPtr.h"
#include "Runtime/Core/Objects/Scene/EditorExtension.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class GameObject;

// Why Component::Deactivate is called.
enum DeactivateOperation : int32_t
{
    // The game object stops being active in the hierarchy.
    kNormalDeactivate = 0,
    // The component is about to be removed from an active game object.
    kWillRemoveComponentDeactivate = 2,
    // The game object is being destroyed.
    kWillDestroyGameObjectDeactivate = 3,
};

// The metaflags of the links between game objects, components and transforms: reference
// parts (0x1), strong references (0x40, not for a transform's parent), and 0x10000,
// carried unchanged for tools.
constexpr TransferMetaFlags kSceneLinkMetaFlags = 0x10041;
constexpr TransferMetaFlags kSceneParentLinkMetaFlags = 0x10001;

// The message-interest bit of components that want "OnTransformChanged".
constexpr uint32_t kTransformChangedInterest = 8;

class Component : public EditorExtension
{
public:
    static constexpr int32_t kClassID = ClassID::Component;

    explicit Component(MemoryLabel label) : EditorExtension(label) {}
    DECLARE_OBJECT_SERIALIZE(Component)

    // Resolves and caches the game-object reference.
    void PostLoad(int32_t mode) override;
    // A component whose game object does not list it is added to the game object's list.
    void CheckConsistency() override;
    // The game object's name; without one, the component's class name.
    const char* GetName() const override;
    // Renames the game object; nothing without one.
    void SetName(const char* name) override;
    int32_t GetClassID() const override { return kClassID; }

    // The mask of messages the component wants its game object to know about.
    virtual uint32_t QueryMessageInterest() { return 0; }
    // Receives the game object's combined mask whenever it changes.
    virtual void SetMessageInterest(uint32_t mask) { (void)mask; }
    // Called once before the component is destroyed.
    virtual void WillDestroyComponent() {}
    virtual void Deactivate(int32_t operation) { (void)operation; }

    // The game object; the component must be attached.
    GameObject& GetGameObject() const;
    // Inline, defined in GameObject.h: every transform change and renderer refresh asks.
    inline GameObject* GetGameObjectOrNull() const;
    // Whether the component has a game object that is active in the hierarchy.
    bool IsGameObjectActive() const;

    // GameObject::SendMessageAny on the game object; nothing without one.
    void SendMessageAny(const MessageIdentifier& message, MessageData& data);

    // For the game object's component list only.
    void SetGameObjectInternal(GameObject* gameObject);

private:
    CachedPtr<GameObject> m_GameObject;
};

// Instantiated where GameObject is complete (its type name names the reference).
template <class TransferFunction> void Component::Transfer(TransferFunction& transfer)
{
    // Cloning builds the structure before copying; the copy must not overwrite it.
    if ((transfer.GetFlags() & kTransferMemoryCopy) == 0)
        transfer.Transfer(m_GameObject, "m_GameObject", kSceneLinkMetaFlags);
}

// Invokes the handler of the object's own class when that class supports the message.
void SendMessageToObject(Object& object, const MessageIdentifier& message, MessageData& data);
