/*
 * Builds small scenes for tests and deletes what it made when the builder goes out of scope. Each
 * created object is adopted by instance ID, and the tree and behaviour helpers go through the same
 * creation functions, so their objects are covered too.
 */
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"

SceneBuilder::~SceneBuilder()
{
    // Newest first, so components go before their game object and children before a parent made
    // earlier. Looking up by ID avoids holding pointers to objects that are already gone.
    for (auto it = m_InstanceIDs.rbegin(); it != m_InstanceIDs.rend(); ++it)
        DeleteObject(FindObjectInInstanceIDMap(*it));
}

GameObject& SceneBuilder::CreateGameObject(const char* name, Transform* parent, bool active)
{
    Object* object = CreateObjectOfClass(ClassID::GameObject, 0, kMemBaseObject, kCreateObjectDefault);
    GameObject& gameObject = static_cast<GameObject&>(*object);
    Adopt(gameObject);
    gameObject.Reset();
    gameObject.SetName(name);
    gameObject.PostLoad(kPostLoadCreatedAtRunTime);
    Transform& transform = AddComponent<Transform>(gameObject, ClassID::Transform);
    if (parent != nullptr)
        transform.SetParent(parent, kNoSetParentOption);
    // Activation comes last, so the Transform and its parent are in place when the game object
    // becomes active.
    if (active)
        gameObject.Activate();
    return gameObject;
}

Component& SceneBuilder::AddComponent(GameObject& gameObject, int32_t classID)
{
    Component* component = AddComponentUnchecked(gameObject, classID);
    // A component may add the ones it needs as it is reset: they go with the builder too.
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* other = gameObject.GetComponentPtrAtIndex(i);
        if (other != nullptr && other != component &&
            std::find(m_InstanceIDs.begin(), m_InstanceIDs.end(), other->GetInstanceID()) ==
                m_InstanceIDs.end())
            Adopt(*other);
    }
    // Adopted after its companions, so the reverse deletion removes it before the components it
    // needs.
    Adopt(*component);
    return *component;
}

TestBehaviour& SceneBuilder::AddTestBehaviour(GameObject& gameObject, int32_t queueIndex, int32_t classID)
{
    TestBehaviour& behaviour = AddComponent<TestBehaviour>(gameObject, classID);
    // A behaviour starts enabled and joined its managers on being added, in queue 0: it
    // leaves and joins again in its own queue.
    behaviour.SetEnabled(false);
    behaviour.queueIndex = queueIndex;
    behaviour.SetEnabled(true);
    return behaviour;
}

// The depth counts the root: branching 2 and depth 3 give 1 + 2 + 4 = 7 game objects. A depth of 1
// or less still makes the root.
GameObject& SceneBuilder::CreateTree(const char* name, int32_t branching, int32_t depth, Transform* parent)
{
    GameObject& root = CreateGameObject(name, parent);
    CreateSubtree(root, branching, depth - 1);
    return root;
}

void SceneBuilder::CreateSubtree(GameObject& parent, int32_t branching, int32_t levelsLeft)
{
    if (levelsLeft <= 0)
        return;
    for (int32_t i = 0; i < branching; ++i)
    {
        // Names record the path: the second child of Root_0 is Root_0_1.
        const std::string name = std::string(parent.GetName()) + "_" + std::to_string(i);
        CreateSubtree(CreateGameObject(name.c_str(), parent), branching, levelsLeft - 1);
    }
}
