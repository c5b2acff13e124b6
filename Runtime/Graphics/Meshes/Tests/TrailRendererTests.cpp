// The trail's per-frame recording on a scripted clock, and drawing without a camera.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"
#include "Runtime/Graphics/Meshes/TrailRenderer.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
class TrailRendererTest : public testing::Test
{
protected:
    TrailRendererTest()
    {
        // A time manager that is already in the context is kept; a new one is reset before it is
        // installed, so nothing finds it without its initial values.
        if (GetManagerPtrFromContext(kTimeManagerIndex) == nullptr)
        {
            Object* time = CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
            time->Reset();
            SetManagerPtrInContext(kTimeManagerIndex, time);
        }
    }
    TrailRenderer& MakeTrail(GameObject*& object)
    {
        // The game object is handed back through the parameter because the tests move the trail by
        // its transform.
        object = &builder.CreateGameObject("trail");
        auto& trail = static_cast<TrailRenderer&>(builder.AddComponent(*object, ClassID::TrailRenderer));
        trail.Reset();
        return trail;
    }
    // Declared before the builder, so it is still there when the builder and its scene objects are
    // destroyed.
    InstalledDevice installed;
    SceneBuilder builder;
};

TEST_F(TrailRendererTest, AStillObjectRecordsOnePointAndAMoveBeyondTheMinimumAddsOne)
{
    GameObject* object = nullptr;
    TrailRenderer& trail = MakeTrail(object);
    trail.UpdateSceneMembership();
    trail.UpdateSceneMembership();
    EXPECT_EQ(trail.GetPoints().size(), 1u);
    // No camera: nothing is drawn and nothing breaks.
    trail.Render(0, VertexChannelMap{});
    object->GetTransform()->SetPosition(Vector3f(0.1f, 0, 0));
    trail.UpdateSceneMembership();
    EXPECT_EQ(trail.GetPoints().size(), 1u);
    // At 0.1 from the start the trail still had one point. This position is 0.2002 from the start
    // and 0.1002 from the previous update, and it adds the second.
    object->GetTransform()->SetPosition(Vector3f(0.2002f, 0, 0));
    trail.UpdateSceneMembership();
    EXPECT_EQ(trail.GetPoints().size(), 2u);
    // Repeats the draw without a camera, now with two points instead of one.
    trail.Render(0, VertexChannelMap{});
}
} // namespace
