// The mouse messages that the engine assembly's SendMouseEvents sends to game objects, and
// the scripts' ray queries under it, on real cameras over the fake world of the mouse-event
// support (Runtime/Scripting/CoreBindings/Testing/MouseEventScene.h). One test per process:
// the managed runtime starts once.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/CoreBindings/Testing/MouseEventScene.h"

namespace
{
using Texts = std::vector<std::string>;

constexpr uint32_t kClearSolidColor = 2;
constexpr uint32_t kClearDepthOnly = 3;

class MouseEventsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartMouseEventRuntime(VEXEL_MOUSE_EVENT_TEST_DATA, "GameScripts.dll"));
    }
    void TearDown() override
    {
        SetIRaycast(nullptr);
        SetIPhysics2D(nullptr);
    }

    // A game object whose receiver writes down what it hears ("<game object> <message>").
    GameObject& AddTarget(const char* name, GameObject* parent = nullptr)
    {
        return m_Scene.AddTarget(name, "MouseEventTests", "MouseReceiver", parent);
    }
    void Frame(float x, float y, bool held, int32_t mouseUsed = 0)
    {
        EXPECT_TRUE(RunMouseEventFrame(x, y, held, mouseUsed));
    }

    ScriptingObjectPtr CallFixture(const char* className, const char* method,
                                   std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("MouseEventTests", className);
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, className, method, arguments.data());
    }
    Texts Heard()
    {
        auto* heard = reinterpret_cast<ScriptingArrayPtr>(CallFixture("MouseReceiver", "TakeHeard"));
        Texts texts;
        for (size_t i = 0; i < GetScriptingArrayLength(heard); ++i)
            texts.emplace_back(
                ScriptingStringToStd(*ScriptingArrayElementAddress<ScriptingStringPtr>(heard, i)).c_str());
        return texts;
    }
    std::string CallForText(const char* className, const char* method, std::vector<void*> arguments = {})
    {
        return ScriptingStringToStd(
                   reinterpret_cast<ScriptingStringPtr>(CallFixture(className, method, arguments)))
            .c_str();
    }

    MouseEventScene m_Scene;
    FakePickingWorld& m_World = GetFakePickingWorld();
};

// A pointer position and button, and what the frame sends.
struct FrameCase
{
    float x, y;
    bool held;
    Texts heard;
};

// The Box lies under screen [270, 370) x [190, 290); (100, 100) is beside it.
constexpr PickingArea kBoxArea{-50.0f, -50.0f, 50.0f, 50.0f};

TEST_F(MouseEventsTest, OneChannelSendsItsMessagesInOrder)
{
    m_Scene.AddCamera("Camera");
    GameObject& box = AddTarget("Box");
    m_Scene.AddCollider(box, kBoxArea);
    const FrameCase frames[] = {
        {100.0f, 100.0f, false, {}},
        {320.0f, 240.0f, false, {"Box OnMouseEnter", "Box OnMouseOver"}},
        {320.0f, 240.0f, true, {"Box OnMouseDown", "Box OnMouseOver"}},
        {330.0f, 240.0f, true, {"Box OnMouseDrag", "Box OnMouseOver"}},
        {330.0f, 240.0f, false, {"Box OnMouseClick", "Box OnMouseUp", "Box OnMouseOver"}},
        // Dragged off: drags every held frame, the exit on the frame it leaves, no click.
        {320.0f, 240.0f, true, {"Box OnMouseDown", "Box OnMouseOver"}},
        {100.0f, 100.0f, true, {"Box OnMouseDrag", "Box OnMouseExit"}},
        {100.0f, 120.0f, true, {"Box OnMouseDrag"}},
        {100.0f, 120.0f, false, {"Box OnMouseUp"}},
        {100.0f, 120.0f, false, {}},
        // Pressed beside it and dragged over it: no press reaches the box.
        {100.0f, 120.0f, true, {}},
        {320.0f, 240.0f, true, {"Box OnMouseEnter", "Box OnMouseOver"}},
        {320.0f, 240.0f, false, {"Box OnMouseOver"}},
        // Outside every camera: the box hears its exit.
        {700.0f, 240.0f, false, {"Box OnMouseExit"}},
    };
    int frame = 0;
    for (const FrameCase& c : frames)
    {
        Frame(c.x, c.y, c.held);
        EXPECT_EQ(Heard(), c.heard) << "frame " << frame;
        ++frame;
    }
}

TEST_F(MouseEventsTest, TheThreeChannelsKeepTheirOwnHitsAndGoToTheBodies)
{
    Camera& camera = m_Scene.AddCamera("Camera");
    GameObject& label = AddTarget("Label");
    m_Scene.AddGUIElement(camera, label, {300.0f, 200.0f, 340.0f, 280.0f});
    // The 3D collider sits on a child of the body, the 2D one on the body's own object.
    GameObject& body = AddTarget("Body");
    GameObject& part = AddTarget("Part", &body);
    m_Scene.AddCollider(part, kBoxArea, &body);
    GameObject& sprite = AddTarget("Sprite");
    m_Scene.AddCollider(sprite, kBoxArea, &sprite, true);

    Frame(320.0f, 240.0f, true);
    EXPECT_EQ(Heard(), (Texts{"Label OnMouseDown", "Label OnMouseEnter", "Label OnMouseOver",
                              "Body OnMouseDown", "Body OnMouseEnter", "Body OnMouseOver",
                              "Sprite OnMouseDown", "Sprite OnMouseEnter", "Sprite OnMouseOver"}));
    // Off the label only: the press of the GUI channel is released without a click.
    Frame(345.0f, 240.0f, false);
    EXPECT_EQ(Heard(),
              (Texts{"Label OnMouseUp", "Label OnMouseExit", "Body OnMouseClick", "Body OnMouseUp",
                     "Body OnMouseOver", "Sprite OnMouseClick", "Sprite OnMouseUp", "Sprite OnMouseOver"}));
}

TEST_F(MouseEventsTest, ALaterCameraDecidesAndOnlyAClearingOneHidesAMiss)
{
    // The front camera (depth 1) looks 1000 to the right, where nothing is.
    m_Scene.AddCamera("Back");
    Camera& front = m_Scene.AddCamera("Front", 1000.0f, 1.0f);
    GameObject& box = AddTarget("Box");
    m_Scene.AddCollider(box, kBoxArea);
    GameObject& sprite = AddTarget("Sprite");
    m_Scene.AddCollider(sprite, kBoxArea, nullptr, true);
    const struct
    {
        uint32_t clearFlags;
        Texts heard;
    } cases[] = {
        {1, {}},
        {kClearSolidColor, {}},
        {kClearDepthOnly,
         {"Box OnMouseEnter", "Box OnMouseOver", "Sprite OnMouseEnter", "Sprite OnMouseOver"}},
        {4, {"Box OnMouseOver", "Sprite OnMouseOver"}},
    };
    for (const auto& c : cases)
    {
        front.SetClearFlags(c.clearFlags);
        Frame(320.0f, 240.0f, false);
        EXPECT_EQ(Heard(), c.heard) << "clear flags " << c.clearFlags;
    }
    // A later camera that hits decides, whatever it clears.
    GameObject& far = AddTarget("Far");
    m_Scene.AddCollider(far, {950.0f, -50.0f, 1050.0f, 50.0f});
    Frame(320.0f, 240.0f, false);
    EXPECT_EQ(Heard(),
              (Texts{"Box OnMouseExit", "Far OnMouseEnter", "Far OnMouseOver", "Sprite OnMouseOver"}));
}

TEST_F(MouseEventsTest, TheQueriesTakeTheCameraMasksAndRangeWithoutLayerTwo)
{
    Camera& camera = m_Scene.AddCamera("Camera");
    camera.SetNear(0.5f);
    camera.SetFar(100.0f);
    GameObject& ignored = AddTarget("Ignored");
    ignored.SetLayer(2);
    m_Scene.AddCollider(ignored, kBoxArea);
    m_Scene.AddCollider(ignored, kBoxArea, nullptr, true);
    GameObject& label = AddTarget("Label");
    m_Scene.AddGUIElement(camera, label, {300.0f, 200.0f, 340.0f, 280.0f});
    const struct
    {
        uint32_t cullingMask, eventMask;
        int32_t queries;
        int32_t mask;
    } cases[] = {
        {0xFFFFFFFFu, 0xFFFFFFFFu, 1, ~4},
        {0x0000F0F7u, 0x00FF00FFu, 1, 0x000000F3},
        // No events for this camera: no physics queries, and still its GUI layer.
        {0xFFFFFFFFu, 0u, 0, 0},
    };
    for (const auto& c : cases)
    {
        camera.SetCullingMask(c.cullingMask);
        camera.SetEventMask(c.eventMask);
        m_World.queries3D = {};
        m_World.queries2D = {};
        Frame(320.0f, 240.0f, false);
        EXPECT_EQ(m_World.queries3D.count, c.queries);
        EXPECT_EQ(m_World.queries2D.count, c.queries);
        if (c.queries == 0)
            continue;
        EXPECT_EQ(m_World.queries3D.mask, c.mask);
        EXPECT_EQ(m_World.queries2D.mask, c.mask);
        // The view's depth along the ray, one more for the 3D query.
        EXPECT_FLOAT_EQ(m_World.queries3D.distance, 100.5f);
        EXPECT_FLOAT_EQ(m_World.queries2D.distance, 99.5f);
    }
    // The layer-2 colliders were never hit; the label kept its hover throughout.
    EXPECT_EQ(Heard(),
              (Texts{"Label OnMouseEnter", "Label OnMouseOver", "Label OnMouseOver", "Label OnMouseOver"}));
}

TEST_F(MouseEventsTest, AMouseTheGUIUsedClearsEveryChannel)
{
    Camera& camera = m_Scene.AddCamera("Camera");
    GameObject& label = AddTarget("Label");
    m_Scene.AddGUIElement(camera, label, {300.0f, 200.0f, 340.0f, 280.0f});
    GameObject& box = AddTarget("Box");
    m_Scene.AddCollider(box, kBoxArea);
    GameObject& sprite = AddTarget("Sprite");
    m_Scene.AddCollider(sprite, kBoxArea, nullptr, true);
    Frame(320.0f, 240.0f, true);
    Heard();

    Frame(320.0f, 240.0f, true, 1);
    EXPECT_EQ(Heard(), (Texts{"Label OnMouseDrag", "Label OnMouseExit", "Box OnMouseDrag", "Box OnMouseExit",
                              "Sprite OnMouseDrag", "Sprite OnMouseExit"}));
    EXPECT_EQ(m_World.queries3D.count, 1);
    Frame(320.0f, 240.0f, false, 1);
    EXPECT_EQ(Heard(), (Texts{"Label OnMouseUp", "Box OnMouseUp", "Sprite OnMouseUp"}));
}

TEST_F(MouseEventsTest, ADestroyedTargetNoLongerCounts)
{
    m_Scene.AddCamera("Camera");
    GameObject& box = AddTarget("Box");
    m_Scene.AddCollider(box, kBoxArea);
    Frame(320.0f, 240.0f, true);
    EXPECT_EQ(Heard(), (Texts{"Box OnMouseDown", "Box OnMouseEnter", "Box OnMouseOver"}));
    DestroyObjectChecked(&box);
    Frame(320.0f, 240.0f, false);
    EXPECT_EQ(Heard(), Texts{});
}

TEST_F(MouseEventsTest, ASteadyFrameOfTwoCamerasAllocatesNothing)
{
    m_Scene.AddTwoCamerasOverThreeChannels();
    // The first frames make the wrappers, the camera list and the methods' code.
    for (int i = 0; i < 3; ++i)
        Frame(320.0f, 240.0f, true);
    const int32_t heardBefore = QuietMouseMessageCount();

    // Two readings back to back: what reading itself allocates.
    const auto baselineStart = ManagedAllocatedBytes();
    const auto baselineEnd = ManagedAllocatedBytes();
    const auto start = ManagedAllocatedBytes();
    const uint64_t allocations = GetAllocationCount();
    constexpr int kFrames = 100;
    for (int i = 0; i < kFrames; ++i)
        Frame(320.0f, 240.0f, true);
    const uint64_t frameAllocations = GetAllocationCount() - allocations;
    const auto end = ManagedAllocatedBytes();

    // Each frame drags and hovers in all three channels.
    EXPECT_EQ(QuietMouseMessageCount() - heardBefore, kFrames * 6);
    EXPECT_EQ(end - start, baselineEnd - baselineStart);
    if (AllocationCountingAvailable())
    {
        EXPECT_EQ(frameAllocations, 0u);
    }
}

TEST_F(MouseEventsTest, ScriptRayQueriesGoThroughTheModules)
{
    GameObject& box = AddTarget("Box");
    m_Scene.AddCollider(box, kBoxArea);
    float x = 0.0f;
    float length = 1.0f;
    std::vector<void*> arguments{&x, &length};
    EXPECT_EQ(CallForText("Queries", "Raycast", arguments), "True Box 10");
    // A direction too short to have one asks nothing.
    length = 1e-5f;
    m_World.queries3D = {};
    EXPECT_EQ(CallForText("Queries", "Raycast", arguments), "False null 0");
    EXPECT_EQ(m_World.queries3D.count, 0);
    length = 2e-5f;
    EXPECT_EQ(CallForText("Queries", "Raycast", arguments), "True Box 10");
    length = 1.0f;
    x = 200.0f;
    EXPECT_EQ(CallForText("Queries", "Raycast", arguments), "False null 0");
    SetIRaycast(nullptr);
    x = 0.0f;
    EXPECT_EQ(CallForText("Queries", "Raycast", arguments), "False null 0");

    // The 2D results fill the array from the front; a collider that is gone is left out.
    GameObject& first = AddTarget("First");
    GameObject& gone = AddTarget("Gone");
    GameObject& second = AddTarget("Second");
    for (GameObject* gameObject : {&first, &gone, &second})
        m_Scene.AddCollider(*gameObject, kBoxArea, nullptr, true);
    DestroyObjectChecked(&gone);
    const struct
    {
        int32_t length;
        const char* found;
    } cases[] = {
        {-1, "0:"},
        {0, "0:"},
        {1, "1: First@1"},
        {4, "2: First@1 Second@3 -@-1 -@-1"},
    };
    for (const auto& c : cases)
    {
        int32_t arrayLength = c.length;
        EXPECT_EQ(CallForText("Queries", "RayIntersections", {&arrayLength}), c.found) << c.length;
    }
    SetIPhysics2D(nullptr);
    int32_t arrayLength = 2;
    EXPECT_EQ(CallForText("Queries", "RayIntersections", {&arrayLength}), "0: -@-1 -@-1");
}

TEST_F(MouseEventsTest, ScriptPointOverlapsGoThroughThe2DModule)
{
    GameObject& first = AddTarget("First");
    GameObject& gone = AddTarget("Gone");
    GameObject& second = AddTarget("Second");
    GameObject& ignored = AddTarget("Ignored");
    ignored.SetLayer(2);
    for (GameObject* gameObject : {&first, &gone, &second, &ignored})
        m_Scene.AddCollider(*gameObject, kBoxArea, nullptr, true);
    DestroyObjectChecked(&gone);
    const struct
    {
        float x;
        int32_t mask;
        const char* found;
    } cases[] = {
        {0.0f, -5, "First | First Second"},
        {0.0f, -1, "First | First Second Ignored"},
        {0.0f, 1 << 2, "Ignored | Ignored"},
        {0.0f, 0, "- |"},
        {500.0f, -1, "- |"},
    };
    for (const auto& c : cases)
    {
        float x = c.x;
        int32_t mask = c.mask;
        EXPECT_EQ(CallForText("Queries", "OverlapPoints", {&x, &mask}), c.found) << c.mask;
    }
    SetIPhysics2D(nullptr);
    float x = 0.0f;
    int32_t mask = -1;
    EXPECT_EQ(CallForText("Queries", "OverlapPoints", {&x, &mask}), "- |");
}

TEST_F(MouseEventsTest, BarycentricWeightsSurviveAReadAndWriteBack)
{
    // The first weight is derived from the other two; what is read back writes back unchanged.
    const struct
    {
        float x, y, z;
        const char* read;
    } cases[] = {
        {0.5f, 0.2f, 0.3f, "0.5 0.2 0.3 | 0.5 0.2 0.3"},
        {0.0f, 0.0f, 1.0f, "0 0 1 | 0 0 1"},
        {9.0f, 0.25f, 0.25f, "0.5 0.25 0.25 | 0.5 0.25 0.25"},
    };
    for (const auto& c : cases)
    {
        float x = c.x, y = c.y, z = c.z;
        EXPECT_EQ(CallForText("Queries", "Barycentric", {&x, &y, &z}), c.read) << c.x;
    }
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}

// The component properties find the components by their classes' bases: a box collider as
// the collider, a 2D box collider as the 2D collider, a GUI text as the GUI element.
TEST_F(MouseEventsTest, ComponentPropertiesFindDerivedComponents)
{
    GameObject& part = AddTarget("Part");
    GameObject& body = AddTarget("Body");
    m_Scene.AddCollider(part, kBoxArea, &body);
    GameObject& sprite = AddTarget("Sprite");
    m_Scene.AddCollider(sprite, kBoxArea, &sprite, true);
    Camera& camera = m_Scene.AddCamera("Camera");
    m_Scene.AddGUIElement(camera, AddTarget("Label"), kBoxArea);
    EXPECT_EQ(CallForText("Queries", "ComponentProperties"),
              "Part: Part - - - - | Part - - - -; Body: - Body - - - | - Body - - -; "
              "Sprite: - - Sprite Sprite - | - - Sprite Sprite -; Label: - - - - Label | - - - - Label");
}
