// Mesh renderers whose meshes, materials, enabled flag and sorting order scripts set, drawn
// by the camera through the renderers' loop on the OpenGL ES 3.0 device: a quad over the left
// half shows its vertex colour there and the clear colour on the right; a disabled renderer
// draws nothing; of two overlapping quads the one of the higher sorting order is on top; the
// ambient light a script sets reaches the next frame's draws.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/Pixel/BindingPixelTest.h"

namespace
{
constexpr Rgba kQuadClear{0, 0, 0, 255};
constexpr Rgba kQuadRed{255, 0, 0, 255};
constexpr Rgba kQuadBlue{0, 0, 255, 255};

class MeshPixelTest : public BindingPixelTest
{
protected:
    std::vector<const EngineSubsystem*> SubsystemRows() const override { return RendererSubsystemRows(); }

    // A game object with a mesh filter and a mesh renderer; the script gives it a quad from x0
    // to x1 of one colour at depth z, drawn with the vertex-colour material unless another is
    // given.
    MeshRenderer& MakeQuad(float x0, float x1, Rgba colour, float z = 0.0f, Material* material = nullptr)
    {
        GameObject& object = m_Scene.CreateGameObject("quad");
        auto& filter = m_Scene.AddComponent<MeshFilter>(object, ClassID::MeshFilter);
        auto& renderer = m_Scene.AddComponent<MeshRenderer>(object, ClassID::MeshRenderer);
        if (m_Material == nullptr)
            m_Material = MakeMaterial(kUnlitVertexColorShader);
        int32_t r = colour[0], g = colour[1], b = colour[2];
        CallScript("MeshPixels", "Show",
                   {Scripting::GetManagedWrapper(&filter), Scripting::GetManagedWrapper(&renderer),
                    Scripting::GetManagedWrapper(material != nullptr ? material : m_Material), &x0, &x1, &r,
                    &g, &b, &z});
        return renderer;
    }

    SceneBuilder m_Scene;
    Material* m_Material = nullptr;
};

TEST_F(MeshPixelTest, AScriptsQuadShowsItsColourUntilItsRendererIsDisabled)
{
    MeshRenderer& renderer = MakeQuad(0, 32, kQuadRed);
    std::vector<Rgba> surface = RenderCameras();
    EXPECT_EQ(PixelAt(surface, 16, 32), kQuadRed);
    EXPECT_EQ(PixelAt(surface, 48, 32), kQuadClear);

    bool enabled = false;
    CallScript("MeshPixels", "SetEnabled", {Scripting::GetManagedWrapper(&renderer), &enabled});
    surface = RenderCameras();
    EXPECT_EQ(PixelAt(surface, 16, 32), kQuadClear);
    EXPECT_EQ(PixelAt(surface, 48, 32), kQuadClear);

    enabled = true;
    CallScript("MeshPixels", "SetEnabled", {Scripting::GetManagedWrapper(&renderer), &enabled});
    EXPECT_EQ(PixelAt(RenderCameras(), 16, 32), kQuadRed);
}

// Both quads cover the centre; only their sorting orders decide which one is on top.
TEST_F(MeshPixelTest, OfTwoOverlappingQuadsTheHigherSortingOrderIsOnTop)
{
    MeshRenderer& red = MakeQuad(8, 40, kQuadRed);
    MeshRenderer& blue = MakeQuad(24, 56, kQuadBlue);
    for (const auto& [redOrder, blueOrder] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{5, -5}})
    {
        int32_t order = redOrder;
        CallScript("MeshPixels", "SetOrder", {Scripting::GetManagedWrapper(&red), &order});
        order = blueOrder;
        CallScript("MeshPixels", "SetOrder", {Scripting::GetManagedWrapper(&blue), &order});
        const std::vector<Rgba> surface = RenderCameras();
        EXPECT_EQ(PixelAt(surface, 32, 32), redOrder > blueOrder ? kQuadRed : kQuadBlue)
            << redOrder << " " << blueOrder;
        EXPECT_EQ(PixelAt(surface, 16, 32), kQuadRed);
        EXPECT_EQ(PixelAt(surface, 48, 32), kQuadBlue);
        EXPECT_EQ(PixelAt(surface, 60, 32), kQuadClear);
    }
}

// The device's built-in ambient value, which the draws take from the render settings at half
// strength: doubled back, it is the colour the script set.
constexpr const char kAmbientShader[] =
    "Shader \"Ambient\" {\n"
    "SubShader { Pass { Cull Off ZTest Always ZWrite Off\n"
    "Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3#version 300 es\n"
    "#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\nin highp vec4 _glesVertex;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n#ifdef FRAGMENT\nuniform lowp vec4 glstate_lightmodel_ambient;\nout lowp vec4 _glesFragColor;\n"
    "void main() { _glesFragColor = vec4(glstate_lightmodel_ambient.rgb * 2.0, 1.0); }\n#endif\" } }\n"
    "Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } } } }\n"
    "Fallback Off }";

TEST_F(MeshPixelTest, TheAmbientLightAScriptSetsReachesTheNextFrame)
{
    auto* settings = static_cast<RenderSettings*>(
        CreateObjectOfClass(ClassID::RenderSettings, 0, kMemBaseObject, kCreateObjectDefault));
    settings->Reset();
    SetManagerPtrInContext(kRenderSettingsIndex, settings);
    MakeQuad(0, 64, kQuadClear, 0.0f, MakeMaterial(kAmbientShader));
    const struct
    {
        float r, g, b;
        Rgba expected;
    } frames[] = {{0.8f, 0.4f, 0.2f, Rgba{204, 102, 51, 255}}, {0.2f, 0.6f, 1.0f, Rgba{51, 153, 255, 255}}};
    for (const auto& frame : frames)
    {
        float r = frame.r, g = frame.g, b = frame.b;
        CallScript("Settings", "SetAmbient", {&r, &g, &b});
        const Rgba centre = PixelAt(RenderCameras(), 32, 32);
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(int(centre[c]) - int(frame.expected[c])), 1) << c << ": " << int(centre[c]);
    }
    SetManagerPtrInContext(kRenderSettingsIndex, nullptr);
    DeleteObject(settings);
}
} // namespace
