// Static batching and a line renderer from scripts, drawn by the camera on the OpenGL ES 3.0
// device with back faces culled: four quads (one mirrored by its scale) give the same frame
// before and after StaticBatchingUtility.Combine; a line of one point draws nothing, a line
// of two across the view draws its colour.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Graphics/Meshes/LineRenderer.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/Pixel/BindingPixelTest.h"

namespace
{
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};

class BatchPixelTest : public BindingPixelTest
{
protected:
    std::vector<const EngineSubsystem*> SubsystemRows() const override { return RendererSubsystemRows(); }
    void BeforeRuntimeStarts() override { AddCoreScriptBindings(); }
};

TEST_F(BatchPixelTest, FourQuadsLookTheSameBatchedAndOneMirroredKeepsItsFaces)
{
    ScriptingObjectPtr material = Scripting::GetManagedWrapper(MakeMaterial(kCulledVertexColorShader));
    ScriptingObjectPtr quads = CallScript("BatchPixels", "Show", {material});
    const std::vector<Rgba> before = RenderCameras();
    ASSERT_FALSE(before.empty());
    // Every quad shows, the mirrored one (blue) included.
    EXPECT_EQ(PixelAt(before, 8, 32), kRed);
    EXPECT_EQ(PixelAt(before, 40, 32), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(before, 16, 32), kBlack);
    auto* batched = reinterpret_cast<ScriptingStringPtr>(CallScript("BatchPixels", "Combine", {quads}));
    EXPECT_EQ(ScriptingStringToStd(batched), "Combined Mesh (root: scene) True");
    EXPECT_EQ(RenderCameras(), before);
}

TEST_F(BatchPixelTest, ALineOfOnePointDrawsNothingAndOfTwoItsColour)
{
    SceneBuilder scene;
    GameObject& object = scene.CreateGameObject("line");
    LineRenderer& line = scene.AddComponent<LineRenderer>(object, ClassID::LineRenderer);
    ScriptingObjectPtr material = Scripting::GetManagedWrapper(MakeMaterial(kUnlitVertexColorShader));
    int32_t points = 1;
    CallScript("BatchPixels", "Line", {Scripting::GetManagedWrapper(&line), material, &points});
    EXPECT_EQ(PixelAt(RenderCameras(), 32, 32), kBlack);
    points = 2;
    CallScript("BatchPixels", "Line", {Scripting::GetManagedWrapper(&line), material, &points});
    const std::vector<Rgba> surface = RenderCameras();
    EXPECT_EQ(PixelAt(surface, 32, 32), kRed);
    EXPECT_EQ(PixelAt(surface, 32, 50), kBlack);
}
} // namespace
