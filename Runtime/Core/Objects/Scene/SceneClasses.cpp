/*
 * Fills the class-table slots of the four basic scene classes and exposes that step as a subsystem
 * row. Shared state such as the active lists and the update managers is tied to class init and
 * cleanup callbacks, so it is created and destroyed with the class that needs it.
 */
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
void CleanupGameObjectClass()
{
    DestroyGameObjectLists();
    // The game-object class owns the message handler's lifetime.
    DestroyMessageHandler();
}
} // namespace

void InstallSceneClasses()
{
    ClassImplementation gameObject = LabelConstructedClass<GameObject>();
    gameObject.init = &CreateGameObjectLists;
    gameObject.cleanup = &CleanupGameObjectClass;
    InstallClassImplementation(ClassID::GameObject, gameObject);
    InstallClassImplementation(ClassID::Component, LabelConstructedClass<Component>());
    InstallClassImplementation(ClassID::Transform, LabelConstructedClass<Transform>());

    // Behaviour gets a size and callbacks but, unlike the three classes above, no
    // LabelConstructedClass implementation.
    ClassImplementation behaviour;
    behaviour.size = static_cast<int32_t>(sizeof(Behaviour));
    behaviour.init = &CreateBehaviourManagers;
    behaviour.cleanup = &DestroyBehaviourManagers;
    InstallClassImplementation(ClassID::Behaviour, behaviour);
}

// Constant initialization makes the row usable before any dynamic initializer runs.
constinit const EngineSubsystem kSceneGraphSubsystem = {.name = "Scene graph",
                                                        .install = &InstallSceneClasses};
