// The repairs a game object runs after it was loaded: repeated entries of one component,
// components that cannot be loaded or belong elsewhere leave the list, a broken back reference is fixed,
// extra Transforms move to game objects of their own, and a missing Transform is added. Every message is an
// error with the game object as context.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
const char* const kOrphanTransformName = "!! ORPHAN TRANSFORM !!";
// The hide flags a component that belongs to another game object is left with.
constexpr uint32_t kForeignComponentHideFlags = 13;

GameObject& CreateOrphanGameObject()
{
    Object* object = CreateObjectOfClass(ClassID::GameObject, 0, kMemBaseObject, kCreateObjectDefault);
    GameObject& orphan = static_cast<GameObject&>(*object);
    orphan.Reset();
    orphan.PostLoad(kPostLoadCreatedAtRunTime);
    orphan.SetName(kOrphanTransformName);
    return orphan;
}
} // namespace

void GameObject::CheckConsistency()
{
    const int32_t instanceID = GetInstanceID();
    DropRepeatedComponents();
    DropUnloadedComponents();
    DropForeignComponents();
    if (SeparateExtraTransforms() == 0)
    {
        ErrorStringObject("Transform component could not be found on game object. Adding one!", instanceID);
        AddComponentUnchecked(*this, ClassID::Transform);
    }

    UpdateMessageInterest();
}

void GameObject::DropRepeatedComponents()
{
    const int32_t instanceID = GetInstanceID();

    // A component named twice would have two owners: the later repairs would move or
    // destroy it through one entry while the other still holds it. Only the first entry
    // of each component stays.
    core::set<int32_t, kMemTempAlloc> listed;
    size_t kept = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const ComponentPair entry = m_Component[i];
        const int32_t componentID = entry.component.GetInstanceID();
        if (componentID != 0 && !listed.insert(componentID).second)
        {
            ErrorStringObject(
                Format("The game object '%s' lists its component %s more than once. Removing the "
                       "repeated entry!",
                       GetName(), ClassIDToString(entry.classID)),
                instanceID);
            continue;
        }
        m_Component[kept++] = entry;
    }
    m_Component.resize_uninitialized(kept);
}

void GameObject::DropUnloadedComponents()
{
    const int32_t instanceID = GetInstanceID();
    for (int32_t i = 0; i < GetComponentCount();)
    {
        const ComponentPair& entry = m_Component[i];
        if (IsObjectAvailable(entry.component.GetInstanceID()))
        {
            ++i;
            continue;
        }
        ErrorStringObject(Format("Component %s could not be loaded when loading game object. Cleaning up!",
                                 ClassIDToString(entry.classID)),
                          instanceID);
        m_Component.erase(m_Component.begin() + i);
    }
}

void GameObject::DropForeignComponents()
{
    const int32_t instanceID = GetInstanceID();
    for (int32_t i = 0; i < GetComponentCount(); ++i)
        GetComponentPtrAtIndex(i);

    for (int32_t i = 0; i < GetComponentCount();)
    {
        Component* component = GetComponentPtrAtIndex(i);
        if (component == nullptr)
        {
            ErrorStringObject(Format("Failed to load component (%s)! Removing it!",
                                     ClassIDToString(m_Component[i].classID)),
                              instanceID);
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        GameObject* owner = component->GetGameObjectOrNull();
        if (owner == nullptr)
        {
            component->SetGameObjectInternal(this);
            ErrorStringObject(Format("Component (%s) has a broken GameObject reference. Fixing!",
                                     component->GetClassName()),
                              instanceID);
        }
        else if (owner != this)
        {
            ErrorStringObject(
                Format("Failed to load component (%s)! Removing it!", component->GetClassName()), instanceID);
            component->SetHideFlags(kForeignComponentHideFlags);
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        ++i;
    }
}

int32_t GameObject::SeparateExtraTransforms()
{
    const int32_t instanceID = GetInstanceID();
    int32_t transformCount = 0;
    for (int32_t i = 0; i < GetComponentCount();)
    {
        if (m_Component[i].classID != ClassID::Transform || ++transformCount == 1)
        {
            ++i;
            continue;
        }
        if (IsPersistent())
        {
            ErrorStringObject("Object has multiple transform components!", instanceID);
            ++i;
            continue;
        }
        Transform& extra = static_cast<Transform&>(*GetComponentPtrAtIndex(i));
        extra.SetParent(nullptr, kWorldPositionStays);
        m_Component.erase(m_Component.begin() + i);
        CreateOrphanGameObject().AddComponentInternal(extra);
        ErrorStringObject(
            "Object has multiple transform components. Created dummy GameObject and added transform to it!",
            instanceID);
    }
    return transformCount;
}
