// The kit's draw batches drawn by a camera on the OpenGL ES 3.0 device (Mesa's llvmpipe, a
// 128 x 128 surface, one unit a pixel): the batch's shader found by name in the shader name
// map of the data folder, its mesh rendered through the forward loop and read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Testing/ScriptPixelTest.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
constexpr int kSize = 128;
// The data folder's serialized files: the one with the shader name map and those it refers to.
constexpr const char* kMainData = "mainData";
constexpr const char* kDataFiles[] = {kMainData, "UIKitShaders.assets", "UIKitPixelTest.assets"};

class UIKitPixelTest : public ScriptPixelTest
{
protected:
    UIKitPixelTest() : ScriptPixelTest(VEXEL_UIKIT_PIXEL_TEST_DATA, "UIKitPixelTests") {}

    static void SetUpTestSuite() { SetUpTestSuiteOfSize(kSize); }

    std::vector<const EngineSubsystem*> SubsystemRows() const override
    {
        std::vector<const EngineSubsystem*> rows = ScriptPixelTest::SubsystemRows();
        rows.insert(rows.end(), {&kNamedObjectsSubsystem, &kScriptClassesSubsystem, &kMeshesSubsystem});
        return rows;
    }

    // The kit's scripts use the core and player bindings; the shader name map is the data folder's, its
    // files read from there by their plain names.
    void BeforeRuntimeStarts() override
    {
        AddCoreScriptBindings();
        AddPlayerScriptBindings();
        // Gamma rendering, as the player settings default.
        if (GetManagerPtrFromContext(kPlayerSettingsIndex) == nullptr)
            SetManagerPtrInContext(
                kPlayerSettingsIndex,
                CreateObjectOfClass(ClassID::PlayerSettings, 0, kMemDefault, kCreateObjectDefault));
        CreatePathNamePersistentManager();
        for (const char* file : kDataFiles)
            GetPersistentManager().SetPathRemap(file, std::string(VEXEL_UIKIT_PIXEL_TEST_DATA "/") + file);
        // The map is the first object of its file.
        Object* mapper = GetPersistentManager().LoadObject(
            GetPersistentManager().PathAndLocalIDToInstanceID(kMainData, 1));
        ASSERT_NE(mapper, nullptr);
        ASSERT_EQ(mapper->GetClassID(), ClassID::ScriptMapper);
        SetManagerPtrInContext(kScriptMapperIndex, mapper);
    }

    // Clears to black, then renders every camera.
    std::vector<Rgba> Render()
    {
        Clear(ColorRGBAf(0, 0, 0, 1));
        Renderer::ProcessPendingSceneUpdates();
        GetRenderManager()->RenderCameras();
        return ReadSurface();
    }

    bool Scene(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingObjectPtr result = CallScript("PixelScenes", method, std::move(arguments));
        return result != nullptr && *static_cast<bool*>(mono_object_unbox(result));
    }

    static Rgba At(const std::vector<Rgba>& surface, int x, int y)
    {
        return surface[static_cast<size_t>(y * kSize + x)];
    }

    // Every pixel inside [x0, x1] x [y0, y1] is `inside`, every other one black.
    static void ExpectRectangle(const std::vector<Rgba>& surface, int x0, int x1, int y0, int y1, Rgba inside)
    {
        int wrong = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const bool in = x >= x0 && x <= x1 && y >= y0 && y <= y1;
                const Rgba want = in ? inside : Rgba{0, 0, 0, 255};
                const Rgba got = At(surface, x, y);
                if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2])
                {
                    if (++wrong <= 5)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got[0]) << " "
                                      << int(got[1]) << " " << int(got[2]);
                }
            }
        EXPECT_EQ(wrong, 0);
    }
};

TEST_F(UIKitPixelTest, AStretchedSpriteOfTheDefaultShaderFillsItsRectangleExactly)
{
    ASSERT_TRUE(Scene("StretchedRed", {nullptr}));
    ExpectRectangle(Render(), 44, 83, 54, 73, Rgba{255, 0, 0, 255});
}

// The kit's quads wind clockwise on screen, the device's front-face winding: a shader that
// culls front faces draws none of them, so the batch's draw takes the shader's cull state.
TEST_F(UIKitPixelTest, TheSameSpriteUnderAFrontFaceCullingShaderDrawsNothing)
{
    ASSERT_TRUE(Scene("StretchedRed", {NewScriptingString("UIKit Test/Culled")}));
    ExpectRectangle(Render(), 1, 0, 1, 0, Rgba{0, 0, 0, 255});
}

TEST_F(UIKitPixelTest, AHalfFilledHorizontalBarLightsTheLeftTwentyColumns)
{
    ASSERT_TRUE(Scene("HalfBar"));
    ExpectRectangle(Render(), 44, 63, 54, 73, Rgba{255, 0, 0, 255});
}
} // namespace

// The managed runtime starts once: one test per process.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
