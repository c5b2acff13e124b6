#pragma once

// Builds scenes from code for tests and benchmarks: game objects with their Transform,
// components by class ID, and hierarchies. Game objects are made the way the engine makes
// them at run time (reset, named, post-loaded as created at run time, Transform added,
// placed under their parent, then activated unless asked not to). Everything a builder
// made, or was given with Adopt, is destroyed when the builder goes, whatever tests did to
// it meanwhile (objects already destroyed are skipped). Main thread.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Core/Objects/Scene/Transform.h"

class SceneBuilder
{
public:
    SceneBuilder() = default;
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    GameObject& CreateGameObject(const char* name, Transform* parent = nullptr, bool active = true);
    GameObject& CreateGameObject(const char* name, GameObject& parent, bool active = true)
    {
        return CreateGameObject(name, parent.GetTransform(), active);
    }
    // Through the class registry, reset, attached and post-loaded (AddComponentUnchecked).
    Component& AddComponent(GameObject& gameObject, int32_t classID);
    template <class T> T& AddComponent(GameObject& gameObject, int32_t classID)
    {
        return static_cast<T&>(AddComponent(gameObject, classID));
    }
    TestComponent& AddTestComponent(GameObject& gameObject, int32_t classID = kTestComponentClassID)
    {
        return AddComponent<TestComponent>(gameObject, classID);
    }
    // Registered in the given queue (when the game object is active) with the default
    // manager flags; a test that changes the flags re-enables it.
    TestBehaviour& AddTestBehaviour(GameObject& gameObject, int32_t queueIndex = 0,
                                    int32_t classID = kTestBehaviourClassID);

    // A complete tree: every game object below the root has `branching` children, down to
    // `depth` levels (the root is level 1). Names are the root's name and, below it, the
    // parent's name with "_" and the child index; returns the root.
    GameObject& CreateTree(const char* name, int32_t branching, int32_t depth, Transform* parent = nullptr);

    // Destroyed with the builder's objects.
    void Adopt(Object& object) { m_InstanceIDs.push_back(object.GetInstanceID()); }

private:
    void CreateSubtree(GameObject& parent, int32_t branching, int32_t levelsLeft);

    // In creation order; destroyed in reverse.
    std::vector<int32_t> m_InstanceIDs;
};
