#include "Runtime/Core/Objects/Scene/SceneClasses.h"

#include <new>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Internal/SceneClassLifetime.h"
#include "Runtime/Core/Objects/Scene/Transform.h"

namespace
{
template <class T> Object* CreateSceneObject(MemoryLabel label, ObjectCreationMode)
{
    constexpr size_t kAlignment = alignof(T) > 16 ? alignof(T) : 16;
    void* block = AllocateWithLabel(sizeof(T), label, kAlignment, __FILE__, __LINE__);
    return block != nullptr ? new (block) T(label) : nullptr;
}

template <class T> ClassImplementation SceneClass()
{
    ClassImplementation implementation;
    implementation.factory = &CreateSceneObject<T>;
    implementation.size = static_cast<int32_t>(sizeof(T));
    return implementation;
}

void CleanupGameObjectClass()
{
    DestroyGameObjectLists();
    // The game-object class owns the message handler's lifetime.
    DestroyMessageHandler();
}
} // namespace

void InstallSceneClasses()
{
    ClassImplementation gameObject = SceneClass<GameObject>();
    gameObject.init = &CreateGameObjectLists;
    gameObject.cleanup = &CleanupGameObjectClass;
    InstallClassImplementation(ClassID::GameObject, gameObject);
    InstallClassImplementation(ClassID::Component, SceneClass<Component>());
    InstallClassImplementation(ClassID::Transform, SceneClass<Transform>());

    ClassImplementation behaviour;
    behaviour.size = static_cast<int32_t>(sizeof(Behaviour));
    behaviour.init = &CreateBehaviourManagers;
    behaviour.cleanup = &DestroyBehaviourManagers;
    InstallClassImplementation(ClassID::Behaviour, behaviour);
}
