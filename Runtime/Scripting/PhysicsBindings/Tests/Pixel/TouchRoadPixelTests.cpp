// The road of a touch: a 200 x 80 trigger box drawn as a quad by the OpenGL ES 3.0 device
// (Mesa's llvmpipe, a 256 x 256 surface, one unit a pixel), and the ray a script makes from
// the camera through a pixel centre, cast into the physics scene over the Bullet kit. The ray
// through the quad's centre pixel hits the box, one pixel past its edge misses it, and the
// pixels read back there are the quad's and the background's.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Testing/ScriptPixelTest.h"
#include "Runtime/Scripting/PhysicsBindings/PhysicsBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptComponentLookup.h"

namespace
{
constexpr int kSize = 256;
// The box's quad on the surface, in pixels: 200 x 80 about the surface's centre.
constexpr float kLeft = 28.0f;
constexpr float kBottom = 88.0f;
constexpr float kRight = 228.0f;
constexpr float kTop = 168.0f;

class TouchRoadPixelTest : public ScriptPixelTest
{
protected:
    TouchRoadPixelTest() : ScriptPixelTest(VEXEL_BINDING_TEST_DATA, "PhysicsBindingTests") {}

    static void SetUpTestSuite() { SetUpTestSuiteOfSize(kSize); }

    std::vector<const EngineSubsystem*> SubsystemRows() const override
    {
        std::vector<const EngineSubsystem*> rows = ScriptPixelTest::SubsystemRows();
        rows.insert(rows.end(), {&kPhysicsSubsystem, &kNamedObjectsSubsystem});
        return rows;
    }

    void BeforeRuntimeStarts() override
    {
        AddCoreScriptBindings();
        AddPhysicsScriptBindings();
        AddComponentLookupInternalCalls();
        for (const auto& [classID, index] : {std::pair{ClassID::TimeManager, kTimeManagerIndex},
                                             std::pair{ClassID::PhysicsManager, kPhysicsManagerIndex}})
            if (GetManagerPtrFromContext(index) == nullptr)
                SetManagerPtrInContext(index,
                                       CreateObjectOfClass(classID, 0, kMemManager, kCreateObjectDefault));
    }

    // The name of the collider the script's ray through pixel (x, y) hits, "none" for none.
    std::string TouchAt(int32_t x, int32_t y)
    {
        ScriptingObjectPtr camera = Scripting::GetManagedWrapper(&GetCamera());
        auto* text = reinterpret_cast<ScriptingStringPtr>(CallScript("TouchRoad", "Touch", {camera, &x, &y}));
        return ScriptingStringToStd(text).c_str();
    }

    // The box goes before the device and the scene runtime do.
    void TearDown() override
    {
        scene.reset();
        ScriptPixelTest::TearDown();
    }

    std::unique_ptr<SceneBuilder> scene = std::make_unique<SceneBuilder>();
};

TEST_F(TouchRoadPixelTest, ARayThroughAPixelOfTheDrawnTriggerHitsItAndOnePastItsEdgeMisses)
{
    GameObject& object = scene->CreateGameObject("Button");
    object.GetTransform()->SetPosition(Vector3f((kLeft + kRight) / 2.0f, (kBottom + kTop) / 2.0f, 0.0f));
    auto& box = scene->AddComponent<BoxCollider>(object, ClassID::BoxCollider);
    box.SetSize(Vector3f(kRight - kLeft, kTop - kBottom, 1.0f));
    box.SetIsTrigger(true);
    ASSERT_NE(nullptr, box.GetShape());

    Material* material = MakeMaterial(kUnlitVertexColorShader);
    Clear(ColorRGBAf{0, 0, 1, 1});
    material->SetPass(0);
    const ColorRGBAf red{1, 0, 0, 1};
    DrawQuad(kLeft, kBottom, kRight, kTop, {red, red, red, red});
    const std::vector<Rgba> surface = ReadSurface();
    const auto pixel = [&](int x, int y) { return surface[static_cast<size_t>(y * kSize + x)]; };

    struct Case
    {
        const char* name;
        int32_t x;
        int32_t y;
        const char* hit;
        Rgba colour;
    };
    const Rgba quad{255, 0, 0, 255};
    const Rgba background{0, 0, 255, 255};
    const Case cases[] = {
        {"centre", 128, 128, "Button", quad},
        {"last column", 227, 128, "Button", quad},
        {"one past the right edge", 228, 128, "none", background},
        {"one below the bottom edge", 128, 87, "none", background},
        {"first row", 128, 88, "Button", quad},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.hit, TouchAt(c.x, c.y)) << c.name;
        EXPECT_EQ(c.colour, pixel(c.x, c.y)) << c.name;
    }
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
