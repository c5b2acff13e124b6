#pragma once

// A fixture with a scene builder and a cleared event list, and small views of the scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"

class SceneTest : public testing::Test
{
protected:
    SceneTest() { SceneEvents().clear(); }

    static std::vector<std::string>& Events() { return SceneEvents(); }

    SceneBuilder scene;
};

inline Transform& TransformOf(GameObject& gameObject)
{
    return *gameObject.GetTransform();
}

inline void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// The names of the game objects in one active list, in list order.
inline std::vector<std::string> NamesInList(const IntrusiveList<GameObject>& list)
{
    std::vector<std::string> names;
    for (const ListNode<GameObject>* node = list.begin(); node != list.end(); node = node->GetNext())
        names.push_back(node->GetOwner()->GetName());
    return names;
}

inline bool IsInAnyActiveList(const GameObject& gameObject)
{
    for (const IntrusiveList<GameObject>* list :
         {&GetGameObjectLists()->tagged, &GetGameObjectLists()->untagged})
    {
        for (const ListNode<GameObject>* node = list->begin(); node != list->end(); node = node->GetNext())
        {
            if (node->GetOwner() == &gameObject)
                return true;
        }
    }
    return false;
}
