#pragma once

// The fixture of the component tests: a scene builder, a cleared event list, and the
// stand-in classes installed under the names of the dependency table (see
// ComponentTestEnvironment.cpp).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"

using Strings = std::vector<std::string>;

class ComponentTest : public testing::Test
{
protected:
    ComponentTest() { SceneEvents().clear(); }
    // Destroys every game object the test made that is still alive, with its hierarchy and
    // whatever components the test added.
    ~ComponentTest() override;

    // A game object with a Transform (SceneBuilder::CreateGameObject).
    GameObject& CreateGameObject(const char* name, GameObject* parent = nullptr, bool active = true);
    // An active game object without any component.
    GameObject& CreateBareGameObject(const char* name);
    // The class names of the game object's components, in list order.
    static Strings ComponentNames(const GameObject& gameObject);

    SceneBuilder scene;

private:
    std::vector<int32_t> m_GameObjects;
};

// How often LockInstanceIDMap was called since the process started.
int GetInstanceIDMapLockCount();
