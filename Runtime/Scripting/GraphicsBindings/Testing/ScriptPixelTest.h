#pragma once

// The shared pixel fixture of tests that draw from scripts: the OpenGL ES 3.0 device on the
// harness's square RGBA8 surface (64 x 64 unless the suite asks for another size with
// SetUpTestSuiteOfSize; Mesa's llvmpipe, no display server), the object model with the camera,
// shader and texture classes and a screen of the surface's size, and the managed runtime over
// a data folder's assemblies and fixture scripts (one test per process), named by the derived
// fixture with its fixture namespace. An orthographic camera component draws the view: it
// looks down +Z from (size / 2, size / 2, -10), size / 2 units either side of its centre, so
// world x and y are the surface's pixel coordinates and a pixel's centre
// (x + 0.5, y + 0.5) is where a flat shape's edges are decided; it also clears. The passes
// turn depth testing and culling off themselves. It has three unlit materials' shaders (a
// colour, the vertex colours, a texture) and point-filtered textures, whose texel centres
// read back exactly.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/EngineSubsystem.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/ScriptingTypes.h"

// A pass that draws its `_Color` as it is; one program for each OpenGL ES version.
extern const char kUnlitColorShader[];
// A pass that draws the interpolated vertex colours.
extern const char kUnlitVertexColorShader[];
// A pass that draws `_MainTex` at the first texture coordinates.
extern const char kUnlitTextureShader[];
// The vertex-colour pass with back faces culled.
extern const char kCulledVertexColorShader[];

using Rgba = std::array<uint8_t, 4>;

class ScriptPixelTest : public GLES30DeviceTest
{
protected:
    // The data folder the runtime starts over and the namespace of its fixture classes.
    ScriptPixelTest(std::string dataFolder, std::string fixtureNamespace)
        : m_DataFolder(std::move(dataFolder)), m_FixtureNamespace(std::move(fixtureNamespace))
    {
    }

    void SetUp() override;
    void TearDown() override;

    // The engine subsystems the scene runtime starts with besides a camera's drawing rows;
    // the scripting runtime's unless a suite needs more (its renderers' rows, for example).
    virtual std::vector<const EngineSubsystem*> SubsystemRows() const;
    // The rows of a suite whose scripts make game objects with renderers: the default ones with
    // the named objects, the script classes and the meshes.
    static std::vector<const EngineSubsystem*> RendererSubsystemRows();
    // Runs after the graphics bindings are added and the empty shader name map is made, just
    // before the managed runtime starts: a suite adds its further bindings or sets up its data
    // files here.
    virtual void BeforeRuntimeStarts() {}

    // The static method of the fixture class `className` of the fixture namespace.
    ScriptingObjectPtr CallScript(const char* className, const char* method, std::vector<void*> arguments);

    // A shader parsed from the text, which must be supported here.
    Shader* MakeShader(const char* text);
    Material* MakeMaterial(const char* shaderText);
    // A width x height RGBA32 texture of the colours (bottom row first), point-filtered and
    // clamped, uploaded.
    Texture2D* MakePointTexture(int32_t width, int32_t height, const std::vector<Rgba>& colours);

    // The camera clears the surface to `colour` (its solid background colour).
    void Clear(const ColorRGBAf& colour);
    Camera& GetCamera() { return *m_Camera; }
    // A quad from (x0, y0) to (x1, y1) in pixels through the immediate batch with the pass
    // that is set; each corner takes its colour and the texture coordinates of its place on
    // the unit square (bottom-left (0, 0)). Corners: bottom-left, top-left, top-right,
    // bottom-right.
    void DrawQuad(float x0, float y0, float x1, float y1, const std::array<ColorRGBAf, 4>& colours);
    // The pixels of the surface (bottom row first) after the draws have finished.
    std::vector<Rgba> ReadSurface();
    // Clears to `clear`, brings the scene's pending renderer changes in and renders every
    // camera; the surface's pixels.
    std::vector<Rgba> RenderCameras(const ColorRGBAf& clear = ColorRGBAf{0, 0, 0, 1});
    // The pixel at (x, y) of a surface read back (bottom row first).
    Rgba PixelAt(const std::vector<Rgba>& surface, int x, int y) const;
    // The texture, made point-filtered and clamped, drawn with the unlit texture material over
    // the whole surface cleared to black; the surface's pixels (none when the pass is refused).
    std::vector<Rgba> DrawTextureOverSurface(Texture& texture);
    // The pixel at the centre of texel (column, row) of a columns x rows texture drawn over
    // the whole surface.
    Rgba TexelCentre(const std::vector<Rgba>& surface, int32_t columns, int32_t rows, int32_t column,
                     int32_t row) const;

private:
    std::string m_DataFolder;
    std::string m_FixtureNamespace;
    // The camera's game object, destroyed before the device goes.
    std::unique_ptr<SceneBuilder> m_Scene;
    Camera* m_Camera = nullptr;
};
