// Rigid bodies in a simulated Bullet world: what the fixed step writes back (not sleepers,
// not kinematic bodies whose transform leads), a stack that comes to rest, and a kinematic
// panel of many trigger widgets as the input camera's rays see it.

#include <string>
#include <vector>

#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/PhysicsWorldTestSupport.h"

namespace
{
using RigidbodyWorldTest = PhysicsWorldTest;

TEST_F(RigidbodyWorldTest, SleepersAndPushedKinematicPosesAreNotWrittenBack)
{
    GameObject& sleeper = Object("Sleeper", Vector3f(0, 5, 0));
    Box(sleeper, Vector3f(1, 1, 1));
    Rigidbody& sleeping = Body(sleeper);
    GameObject& faller = Object("Faller", Vector3f(5, 5, 0));
    Box(faller, Vector3f(1, 1, 1));
    Body(faller);
    GameObject& mover = Object("Mover", Vector3f(10, 5, 0));
    Box(mover, Vector3f(1, 1, 1));
    Rigidbody& kinematic = Body(mover);
    kinematic.SetIsKinematic(true);
    sleeping.Sleep();
    Steps(1);
    // The sleeper's transform is left as it is, even when moved by hand (a sleeper follows it).
    sleeper.GetTransform()->SetPosition(Vector3f(0, 7, 0));
    Steps(1);
    EXPECT_EQ(Vector3f(0, 7, 0), sleeper.GetTransform()->GetPosition());
    EXPECT_LT(faller.GetTransform()->GetPosition().y, 5.0f);
    // The kinematic body's pose was pushed from its transform: the step does not copy the
    // actor's pose (still on its way there) back.
    mover.GetTransform()->SetPosition(Vector3f(10, 8, 0));
    EXPECT_TRUE(kinematic.GetPhysicsBody().kinematicPosePushed);
    Steps(1);
    EXPECT_EQ(Vector3f(10, 8, 0), mover.GetTransform()->GetPosition());
}

TEST_F(RigidbodyWorldTest, TenStackedBoxesFallAsleepWithinFiveSeconds)
{
    GameObject& ground = Object("Ground", Vector3f(0, -0.5f, 0));
    Box(ground, Vector3f(20, 1, 20));
    std::vector<Rigidbody*> stack;
    for (int i = 0; i < 10; ++i)
    {
        GameObject& crate = Object("Crate", Vector3f(0, 0.5f + 1.02f * static_cast<float>(i), 0));
        Box(crate, Vector3f(1, 1, 1));
        stack.push_back(&Body(crate));
    }
    int steps = 0;
    const auto allAsleep = [&] {
        return std::all_of(stack.begin(), stack.end(),
                           [](const Rigidbody* body) { return body->IsSleeping(); });
    };
    // 5 s of 0.02 s steps.
    while (steps < 250 && !allAsleep())
    {
        Steps(1);
        ++steps;
    }
    EXPECT_TRUE(allAsleep()) << "after " << steps << " steps";
    // Still stacked.
    EXPECT_NEAR(9.5f, stack.back()->GetGameObject().GetTransform()->GetPosition().y, 0.3f);
}

TEST_F(RigidbodyWorldTest, APanelOfTriggerWidgetsIsHitByWidgetAndMovesWithoutNewShapes)
{
    GameObject& panel = Object("Panel", Vector3f(0, 0, 10));
    Rigidbody& body = Body(panel);
    body.SetIsKinematic(true);
    std::vector<BoxCollider*> widgets;
    for (int i = 0; i < 200; ++i)
    {
        const Vector3f at(static_cast<float>(i % 20) * 2.0f, static_cast<float>(i / 20) * 2.0f, 10.0f);
        GameObject& widget = Object("Widget", at, panel.GetTransform());
        widgets.push_back(&Box(widget, Vector3f(1, 1, 0.1f), true));
    }
    ASSERT_EQ(200u, body.GetActor()->getNbShapes());
    std::vector<PhysKit::Shape*> shapes(body.GetActor()->getShapes(), body.GetActor()->getShapes() + 200);

    const auto hitAt = [&](float x, float y) -> Collider*
    {
        PhysKit::RayHit hit;
        if (!manager->Raycast({Vector3f(x, y, 0), Vector3f(0, 0, 1)}, 100.0f, -1, hit))
            return nullptr;
        return static_cast<Collider*>(hit.shape->getUserData());
    };
    Collider* hit = hitAt(2.0f, 2.0f);
    ASSERT_EQ(widgets[21], hit);
    EXPECT_EQ(&body, hit->GetAttachedRigidbody());

    // 50 widgets move each frame: the shapes stay those they were.
    for (int frame = 0; frame < 3; ++frame)
    {
        for (int i = 0; i < 50; ++i)
        {
            Transform& widget = *widgets[i * 4]->GetGameObject().GetTransform();
            widget.SetLocalPosition(widget.GetLocalPosition() + Vector3f(0, 0, 0.01f));
        }
        Steps(1);
    }
    ASSERT_EQ(200u, body.GetActor()->getNbShapes());
    for (PhysKit::Shape* shape : shapes)
        EXPECT_NE(body.GetActor()->getShapes() + 200,
                  std::find(body.GetActor()->getShapes(), body.GetActor()->getShapes() + 200, shape));

    // Disabling one widget takes its shape alone.
    widgets[21]->SetEnabled(false);
    ASSERT_EQ(199u, body.GetActor()->getNbShapes());
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        const bool kept = std::find(body.GetActor()->getShapes(), body.GetActor()->getShapes() + 199,
                                    shapes[i]) != body.GetActor()->getShapes() + 199;
        EXPECT_EQ(i != 21, kept) << i;
    }
    EXPECT_EQ(nullptr, hitAt(2.0f, 2.0f));
}
} // namespace
