#pragma once

// The fixture of the device tests that light real mesh renderers through a camera on an
// OpenGL ES device of the test's context (Mesa's llvmpipe, surfaceless, 64 x 64): the scene
// runtime with the meshes' classes and a render-texture pool, started once per process; per
// test the device, the built-in resource table, the global property sheet, a script mapper and
// quality settings whose level draws shadows of one cascade up to 50 units with four pixel
// lights (shadows themselves off until a test turns them on), and the helpers that build
// meshes, materials of shader text, renderers and lights and render a frame. Shader texts are
// written for either OpenGL ES version from one text.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Player/QualitySettings.h"

class Material;
class Mesh;
class ScriptMapper;

// One program of a pass: its keywords, vertex and fragment text.
struct ShaderVariant
{
    std::vector<std::string> keywords;
    std::string vertex;
    std::string fragment;
};

// A "SubProgram" of the API (ES 3.0 or 2.0) with its variant's keywords.
std::string ShaderSubProgram(bool es3, const ShaderVariant& variant);
// A pass of the state (tags, blending, tests) with one program per variant.
std::string ShaderPass(const std::string& state, bool es3, const std::vector<ShaderVariant>& variants);

// GLSL of either version from one text. The vertex stage's inputs (position, normal) and its
// outputs `worldPosition` and `worldNormal` are declared before `body`; the fragment stage
// declares the same inputs, then `declarations`, and writes FRAGMENT_COLOUR (texture2D and
// textureCube name ES 3.0's texture there).
std::string VertexText(bool es3, const std::string& body);
std::string FragmentText(bool es3, const std::string& declarations, const std::string& body);
// Distances to a point light, 0 to 1 of its range, kept in the four bytes of a texel:
// EncodeDistance and DecodeDistance.
extern const char* const kPointDistanceCoding;
// A caster's pass: its depth pushed back by the light's bias for the depth maps, its distance
// to a point light for the cubes (the bias value then belongs to whichever light drew last, so
// it is not read).
std::string ShadowCasterPass(bool es3);

using Rgb = std::array<int, 3>;

class LitMeshDeviceTest : public GLESDeviceTest
{
protected:
    // The device of the API (2 or 3) and what every test draws with; the test is skipped
    // without a context.
    void SetUpLitScene(int api);
    void TearDown() override;
    // What a test loaded besides its own objects, released before the managers go.
    virtual void ReleaseLoaded() {}

    QualitySetting& Level() { return const_cast<QualitySetting&>(m_Quality->GetCurrent()); }

    Mesh& MakeMesh(const std::vector<Vector3f>& positions, const std::vector<Vector3f>& normals,
                   const std::vector<uint32_t>& triangles);
    // A material of the shader text, which must be supported.
    Material& MakeShaderMaterial(const char* name, const std::string& shaderText);
    // A 2 x 2 x 2 cube around its origin, its normals the corners' directions.
    Mesh& MakeCube();
    MeshRenderer& AddRenderer(const char* name, const Vector3f& position, Mesh& mesh, Material& material);
    // An enabled light looking straight down, intensity 1.
    Light& AddLight(int32_t type, const Vector3f& position, const ColorRGBAf& color, float range,
                    float spotAngle);

    // Every enabled camera's frame, which must give back every temporary texture it borrowed
    // and end on the back buffer, whose pixels the test then reads.
    void RenderFrame();
    Rgb At(int x, int y);
    static void ExpectNear(const Rgb& actual, int expected, const char* what, int tolerance = 2);

    static inline const Quaternionf kLookDown = AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707963f);
    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    std::vector<Object*> m_Objects;
    ScriptMapper* m_Mapper = nullptr;
    QualitySettings* m_Quality = nullptr;
};
