#pragma once

// The shared pixel fixture of the graphics binding tests: the OpenGL ES 3.0 device on the
// harness's 64 x 64 RGBA8 surface (Mesa's llvmpipe, no display server), the object model
// with the camera, shader and texture classes and a 64 x 64 screen, and the managed runtime
// over the engine assembly and the fixture scripts (one test per process). An orthographic
// camera component draws the view: it looks down +Z from (32, 32, -10), 32 units either side
// of its centre, so world x and y are the surface's pixel coordinates and a pixel's centre
// (x + 0.5, y + 0.5) is where a flat shape's edges are decided; it also clears. The passes
// turn depth testing and culling off themselves. It has three unlit materials' shaders (a
// colour, the vertex colours, a texture) and point-filtered textures, whose texel centres
// read back exactly.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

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

using Rgba = std::array<uint8_t, 4>;

class ScriptPixelTest : public GLES30DeviceTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The static method of the fixture class BindingTests.`className`.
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
    // The pixel at the centre of texel (column, row) of a columns x rows texture drawn over
    // the whole surface.
    Rgba TexelCentre(const std::vector<Rgba>& surface, int32_t columns, int32_t rows, int32_t column,
                     int32_t row) const;

private:
    // The camera's game object, destroyed before the device goes.
    std::unique_ptr<SceneBuilder> m_Scene;
    Camera* m_Camera = nullptr;
};
