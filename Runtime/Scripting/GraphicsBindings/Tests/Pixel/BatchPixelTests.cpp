// Static batching and a line renderer from scripts, drawn by the camera on the OpenGL ES 3.0
// device with back faces culled: four quads (one mirrored by its scale) give the same frame
// before and after StaticBatchingUtility.Combine; a line of one point draws nothing, a line
// of two across the view draws its colour.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Meshes/LineRenderer.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/Pixel/BindingPixelTest.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
// The unlit vertex-colour pass with back faces culled.
constexpr const char kCulledVertexColorShader[] =
    "Shader \"Culled Vertex Color\" {\n"
    "SubShader { Pass { Cull Back ZTest Always ZWrite Off\n"
    "Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3#version 300 es\n"
    "#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\nin highp vec4 _glesVertex;\n"
    "in lowp vec4 _glesColor;\nout lowp vec4 colour;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; colour = _glesColor; }\n"
    "#endif\n#ifdef FRAGMENT\nin lowp vec4 colour;\nout lowp vec4 _glesFragColor;\n"
    "void main() { _glesFragColor = colour; }\n#endif\" } }\n"
    "Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } } } }\n"
    "Fallback Off }";

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};

class BatchPixelTest : public BindingPixelTest
{
protected:
    std::vector<const EngineSubsystem*> SubsystemRows() const override
    {
        std::vector<const EngineSubsystem*> rows = ScriptPixelTest::SubsystemRows();
        rows.insert(rows.end(), {&kNamedObjectsSubsystem, &kScriptClassesSubsystem, &kMeshesSubsystem});
        return rows;
    }
    void BeforeRuntimeStarts() override { AddCoreScriptBindings(); }

    std::vector<Rgba> Render()
    {
        Clear(ColorRGBAf{0, 0, 0, 1});
        Renderer::ProcessPendingSceneUpdates();
        GetRenderManager()->RenderCameras();
        return ReadSurface();
    }
    static Rgba At(const std::vector<Rgba>& surface, int x, int y)
    {
        return surface[static_cast<size_t>(y * static_cast<int>(kTestSurfaceSize) + x)];
    }
};

TEST_F(BatchPixelTest, FourQuadsLookTheSameBatchedAndOneMirroredKeepsItsFaces)
{
    ScriptingObjectPtr material = Scripting::GetManagedWrapper(MakeMaterial(kCulledVertexColorShader));
    ScriptingObjectPtr quads = CallScript("BatchPixels", "Show", {material});
    const std::vector<Rgba> before = Render();
    ASSERT_FALSE(before.empty());
    // Every quad shows, the mirrored one (blue) included.
    EXPECT_EQ(At(before, 8, 32), kRed);
    EXPECT_EQ(At(before, 40, 32), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(At(before, 16, 32), kBlack);
    auto* batched = reinterpret_cast<ScriptingStringPtr>(CallScript("BatchPixels", "Combine", {quads}));
    EXPECT_EQ(ScriptingStringToStd(batched), "Combined Mesh (root: scene) True");
    EXPECT_EQ(Render(), before);
}

TEST_F(BatchPixelTest, ALineOfOnePointDrawsNothingAndOfTwoItsColour)
{
    SceneBuilder scene;
    GameObject& object = scene.CreateGameObject("line");
    LineRenderer& line = scene.AddComponent<LineRenderer>(object, ClassID::LineRenderer);
    ScriptingObjectPtr material = Scripting::GetManagedWrapper(MakeMaterial(kUnlitVertexColorShader));
    int32_t points = 1;
    CallScript("BatchPixels", "Line", {Scripting::GetManagedWrapper(&line), material, &points});
    EXPECT_EQ(At(Render(), 32, 32), kBlack);
    points = 2;
    CallScript("BatchPixels", "Line", {Scripting::GetManagedWrapper(&line), material, &points});
    const std::vector<Rgba> surface = Render();
    EXPECT_EQ(At(surface, 32, 32), kRed);
    EXPECT_EQ(At(surface, 32, 50), kBlack);
}
} // namespace
