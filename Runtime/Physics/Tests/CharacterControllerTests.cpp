// The character controller over the recording kit (whose sweeps meet nothing): the values
// the controller is made from, what re-creates it, the refused descriptor, fall speed, root
// motion, bounds and the refused trigger.

#include <cmath>
#include <string>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Tests/JointTestSupport.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

namespace
{
// Each test puts a controller component on a game object, changes it through its setters or its
// transform, and then compares the component with the capsule controller it made in the recording
// kit. Time moves only when a test calls Frame, so speeds and falls can be worked out by hand.
// Rebuilds show up as newly created actors in the kit's scene, and the controller manager tells
// how many controllers are alive.
class CharacterControllerTest : public PhysicsTest
{
protected:
    CharacterControllerTest() { time->SetTime(0.0); }

    CharacterController& Controller(GameObject& object)
    {
        return scene.AddComponent<CharacterController>(object, ClassID::CharacterController);
    }
    // One frame of 0.02 s.
    void Frame()
    {
        // Time is set as an absolute value, so the sum is kept here; the fixture starts both at
        // zero, which makes the first frame's delta 0.02 s.
        m_Now += 0.02;
        time->SetTime(m_Now);
    }
    // Counts the actors created so far, including those already released, so the difference
    // between two readings is the number of rebuilds.
    size_t ActorsMade() const { return RecordingKit::GetMainScene()->createdActors.size(); }

    SceneBuilder scene;
    double m_Now = 0.0;
};

TEST_F(CharacterControllerTest, KitCapsuleFollowsSizeScaleAndSlope)
{
    // The kit's radius is scaled by the larger of x and z, and its height is the scaled height
    // less two radii. The third case gives 0.3 * 3 = 0.9 and 2 - 1.8 = 0.2. The second would give
    // 0.4 - 0.6 = -0.2 and is held at 1e-5. The slope is passed as a cosine: 45 degrees give
    // 0.7071, and 120 degrees, whose cosine is -0.5, are held at 0.
    const struct
    {
        float height, radius;
        Vector3f scale;
        float slope;
        float kitRadius, kitHeight, kitSlope;
    } kCases[] = {
        {2.0f, 0.3f, Vector3f(1.0f, 1.0f, 1.0f), 45.0f, 0.3f, 1.4f, 0.70710677f},
        {0.4f, 0.3f, Vector3f(1.0f, 1.0f, 1.0f), 90.0f, 0.3f, 1e-5f, 0.0f},
        {2.0f, 0.3f, Vector3f(2.0f, 1.0f, 3.0f), 120.0f, 0.9f, 0.2f, 0.0f},
    };
    for (const auto& c : kCases)
    {
        GameObject& object = scene.CreateGameObject("Player");
        object.GetTransform()->SetLocalScale(c.scale);
        object.GetTransform()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
        CharacterController& controller = Controller(object);
        controller.SetHeight(c.height);
        controller.SetRadius(c.radius);
        controller.SetCenter(Vector3f(0.0f, 1.0f, 0.0f));
        controller.SetSlopeLimit(c.slope);
        ASSERT_NE(nullptr, controller.GetController());
        const PhysKit::CapsuleController& kit = *controller.GetController();
        EXPECT_NEAR(c.kitRadius, kit.getRadius(), 1e-6f);
        EXPECT_NEAR(c.kitHeight, kit.getHeight(), 1e-6f);
        EXPECT_NEAR(c.kitSlope, kit.getSlopeLimit(), 1e-6f);
        // The world point of the centre.
        const Vector3f centre = object.GetTransform()->TransformPoint(Vector3f(0.0f, 1.0f, 0.0f));
        // The kit holds its position in doubles, while the transform works in floats. For the
        // first case the centre is at y = 2 + 1 = 3.
        EXPECT_DOUBLE_EQ(centre.y, kit.getPosition().y);
        EXPECT_DOUBLE_EQ(centre.x, kit.getPosition().x);
        // The user data leads from a kit shape back to its component.
        EXPECT_EQ(&controller, controller.GetShape()->getUserData());
    }
}

TEST_F(CharacterControllerTest, StepOffsetKeepsTheControllerSlopeAndCentreRebuildIt)
{
    GameObject& object = scene.CreateGameObject("Player");
    CharacterController& controller = Controller(object);
    ASSERT_NE(nullptr, controller.GetController());
    // Taken after the first controller exists, so the counts below show rebuilds alone.
    const size_t made = ActorsMade();
    // The step offset is written into the live controller. The slope limit and the centre each
    // cost one new actor, and pointers to the old controller or its shape are stale afterwards.
    controller.SetStepOffset(0.4f);
    EXPECT_EQ(made, ActorsMade());
    EXPECT_FLOAT_EQ(0.4f, controller.GetController()->getStepOffset());
    controller.SetSlopeLimit(30.0f);
    EXPECT_EQ(made + 1, ActorsMade());
    controller.SetCenter(Vector3f(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(made + 2, ActorsMade());
    // The replaced controllers are gone: one capsule actor remains.
    EXPECT_EQ(1u, GetControllerManager()->getNbControllers());
}

TEST_F(CharacterControllerTest, TriggerIsRefusedWithAnError)
{
    GameObject& object = scene.CreateGameObject("Player");
    CharacterController& controller = Controller(object);
    LogCapture log;
    controller.SetIsTrigger(true);
    EXPECT_EQ(1, log.Count("A Character Controller cannot be a trigger."));
    // The refused setter must leave the old value as well as log the error.
    EXPECT_FALSE(controller.GetIsTrigger());
}

TEST_F(CharacterControllerTest, RefusedDescriptorLeavesNoControllerAndMoveAnswersZero)
{
    GameObject& object = scene.CreateGameObject("Player");
    CharacterController& controller = Controller(object);
    // A negative skin width makes a descriptor the kit refuses. The component then has neither
    // controller nor shape, and Move has to cope with that by answering 0.
    controller.SetSkinWidth(-1.0f);
    LogCapture log;
    controller.ForceRecreate();
    EXPECT_EQ(nullptr, controller.GetController());
    EXPECT_EQ(nullptr, controller.GetShape());
    EXPECT_EQ(0u, GetControllerManager()->getNbControllers());
    EXPECT_EQ(0, controller.Move(Vector3f(0.0f, -1.0f, 0.0f)));
    EXPECT_FALSE(log.Empty());

    // Disabled: no controller either.
    controller.SetSkinWidth(0.08f);
    controller.ForceRecreate();
    ASSERT_NE(nullptr, controller.GetController());
    controller.SetEnabled(false);
    EXPECT_EQ(0, controller.Move(Vector3f(1.0f, 0.0f, 0.0f)));
}

TEST_F(CharacterControllerTest, MoveCarriesTheTransformAndGivesVelocity)
{
    GameObject& object = scene.CreateGameObject("Player");
    CharacterController& controller = Controller(object);
    controller.SetCenter(Vector3f(0.0f, 1.0f, 0.0f));
    // Velocity is the distance moved over the frame's time, so a frame has to pass first: 0.5 /
    // 0.02 = 25.
    Frame();
    controller.Move(Vector3f(0.5f, 0.0f, 0.25f));
    EXPECT_NEAR(0.5f, object.GetTransform()->GetPosition().x, 1e-5f);
    EXPECT_NEAR(0.25f, object.GetTransform()->GetPosition().z, 1e-5f);
    EXPECT_NEAR(0.5f / 0.02f, controller.GetVelocity().x, 1e-2f);
    // The kit's position is that of the capsule's centre, one above the object, and a level move
    // leaves it there.
    EXPECT_NEAR(1.0, controller.GetController()->getPosition().y, 1e-6);
}

TEST_F(CharacterControllerTest, SettingThePositionResetsTheFallSpeed)
{
    GameObject& object = scene.CreateGameObject("Player");
    CharacterController& controller = Controller(object);
    Frame();
    // Even a zero move takes up gravity, which gives the downward speed that the new position must
    // then clear.
    controller.SimpleMove(Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_LT(controller.GetVerticalSpeed(), 0.0f);
    object.GetTransform()->SetPosition(Vector3f(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(0.0f, controller.GetVerticalSpeed());
    // Setting the transform also carries the kit's controller along, without a call to Move.
    EXPECT_NEAR(5.0, controller.GetController()->getPosition().y, 1e-6);
}

TEST_F(CharacterControllerTest, RootMotionMixesGravityByItsWeight)
{
    GameObject& object = scene.CreateGameObject("Player");
    CharacterController& controller = Controller(object);
    Frame();
    AnimatorMoveRecord record;
    record.deltaPosition = Vector3f(1.0f, 0.2f, 0.0f);
    // A quarter turn about y; the record's rotation becomes the object's.
    record.rotation = Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    record.gravityWeight = 0.5f;
    controller.OnAnimatorMoveBuiltin(record);
    const float fall = 0.02f * -9.81f;
    EXPECT_EQ(1, record.handled);
    EXPECT_NEAR(1.0f, object.GetTransform()->GetPosition().x, 1e-5f);
    // The weight mixes two vertical moves. Gravity gives 0.02 * -0.1962 * 0.5 = -0.00196 and the
    // animation 0.2 * 0.5 = 0.1, so y ends near 0.098. The sideways move of 1 is taken whole.
    EXPECT_NEAR(0.02f * fall * 0.5f + 0.2f * 0.5f, object.GetTransform()->GetPosition().y, 1e-5f);
    EXPECT_NEAR(0.70710677f, object.GetTransform()->GetRotation().y, 1e-5f);

    // Disabled: the record stays unhandled.
    controller.SetEnabled(false);
    AnimatorMoveRecord ignored;
    // A record left at 0 tells the sender that nobody applied the motion.
    controller.OnAnimatorMoveBuiltin(ignored);
    EXPECT_EQ(0, ignored.handled);
}

TEST_F(CharacterControllerTest, BoundsAndFitting)
{
    GameObject& object = scene.CreateGameObject("Player");
    object.GetTransform()->SetPosition(Vector3f(0.0f, 3.0f, 0.0f));
    CharacterController& controller = Controller(object);
    controller.SetRadius(0.3f);
    controller.SetHeight(2.0f);
    controller.SetCenter(Vector3f(0.0f, 1.0f, 0.0f));
    const AABB bounds = controller.GetBounds();
    // The object's height of 3 plus the centre's 1 gives 4. Half the straight part, 0.7, plus the
    // radius gives a vertical extent of 1, so the skin width is not part of the bounds.
    EXPECT_NEAR(4.0f, bounds.m_Center.y, 1e-5f);
    EXPECT_NEAR(0.3f, bounds.m_Extent.x, 1e-5f);
    EXPECT_NEAR(0.7f + 0.3f, bounds.m_Extent.y, 1e-5f);
    // Without local bounds the defaults; the centre stays.
    controller.FitToBounds();
    EXPECT_EQ(0.5f, controller.GetRadius());
    EXPECT_EQ(2.0f, controller.GetHeight());
    EXPECT_EQ(1.0f, controller.GetCenter().y);
}
TEST_F(CharacterControllerTest, AControllerListFreedFirstLeavesTheComponentWithoutOne)
{
    GameObject& object = scene.CreateGameObject("Player");
    CharacterController& controller = Controller(object);
    ASSERT_NE(nullptr, controller.GetController());
    // This is the list of live actors, not of those ever created, so it shrinks by one when the
    // manager takes the capsule with it.
    const size_t actors = RecordingKit::GetMainScene()->actors.size();
    DestroyControllerManager();
    // The component must notice that its controller went away with the manager; a kept pointer
    // would dangle.
    EXPECT_EQ(nullptr, controller.GetController());
    EXPECT_EQ(nullptr, controller.GetShape());
    EXPECT_EQ(actors - 1, RecordingKit::GetMainScene()->actors.size());
    EXPECT_EQ(0, controller.Move(Vector3f(0.0f, -1.0f, 0.0f)));
    // The manager has to exist again before the component can make a controller from it.
    CreateControllerManager();
    controller.ForceRecreate();
    EXPECT_NE(nullptr, controller.GetController());
}

TEST_F(CharacterControllerTest, SerializedFormHasNoColliderFields)
{
    GameObject& object = scene.CreateGameObject("Player");
    CharacterController& controller = Controller(object);
    // The whole list is compared, so an added, missing or reordered field fails the test, as does
    // a changed flag number.
    EXPECT_EQ((std::vector<std::string>{
                  "PPtr<GameObject> m_GameObject 65601 int m_FileID 65601 int m_PathID 65601",
                  "float m_Height 2048",
                  "float m_Radius 2048",
                  "float m_SlopeLimit 2048",
                  "float m_StepOffset 2048",
                  "float m_SkinWidth 2048",
                  "float m_MinMoveDistance 0",
                  "Vector3f m_Center 0 float x 0 float y 0 float z 0",
              }),
              TreeRows(controller));
}
} // namespace
