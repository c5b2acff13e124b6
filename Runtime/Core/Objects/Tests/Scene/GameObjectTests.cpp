/*
 * Checks that a game object created through SceneBuilder starts out active.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Testing/SceneBuilder.h"
#include "Runtime/Core/Testing/LogCapture.h"

TEST(GameObjectTests, Smoke)
{
    SceneBuilder scene;
    GameObject& a = scene.CreateGameObject("A");
    EXPECT_TRUE(a.IsActive());
}
