// Clips played by the legacy animation component onto a quad drawn by an orthographic camera
// on the OpenGL ES 3.0 device (Mesa's llvmpipe, no display server, 64 x 64): a clip that
// fades a material colour shows the sampled colour in the renderer's own material copy (in
// the project's colour space), and
// a clip that moves the quad uncovers what it covered.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/Assets/Testing/MaterialTestSupport.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// The side of the square viewport in pixels and, through the camera's size, also in world units.
constexpr int kSize = 64;

constexpr const EngineSubsystem* kAnimatedPixelRows[] = {&kMeshesSubsystem, &kAnimationSubsystem};

// Starts and stops the camera drawing scene once around the whole test run, while the fixture
// below builds its own objects for each test.
class AnimatedPixelEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartCameraDrawingScene(kAnimatedPixelRows, nullptr, kSize, kSize); }
    void TearDown() override { StopCameraDrawingScene(); }
};

// The variable exists for its initialiser, which registers the environment before the tests start.
// Googletest takes ownership of the pointer, so nothing here deletes it.
const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new AnimatedPixelEnvironment);

// Draws `_Color` as it is.
const char kUnlitColorShader[] = "Shader \"Unlit Color\" {\n"
                                 "Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) }\n"
                                 "SubShader { Pass { Cull Off ZTest Always ZWrite Off\n"
                                 "Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3#version 300 es\n"
                                 "#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\n"
                                 "in highp vec4 _glesVertex;\n"
                                 "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                 "#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Color;\n"
                                 "out lowp vec4 _glesFragColor;\n"
                                 "void main() { _glesFragColor = _Color; }\n#endif\" } }\n"
                                 "Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } } } }\n"
                                 "Fallback Off }";

using Rgba = std::array<uint8_t, 4>;

// A curve from (0, from) to (1, to), a straight line.
AnimationCurve Line(float from, float to)
{
    // The keys are one second apart, so the slope is simply to - from. With that slope at both
    // ends the segment is straight: Line(1, 0) is 0.75 at time 0.25, where flat ends would give
    // about 0.84.
    AnimationCurve curve;
    Keyframe start(0.0f, from);
    Keyframe end(1.0f, to);
    start.outSlope = end.inSlope = to - from;
    curve.AddKey(start);
    curve.AddKey(end);
    return curve;
}

// Builds the managers, a camera and one animated quad for each test. The scene owns the game
// objects and their components, while the mesh, shader, material and clips are kept in m_Objects
// and deleted by TearDown.
class AnimatedRendererPixelTest : public GLES30DeviceTest
{
protected:
    void SetUp() override
    {
        GLES30DeviceTest::SetUp();
        // The base class may have skipped the test. TearDown makes the same check, so it undoes
        // only a set-up that went past this point.
        if (IsSkipped())
            return;
        // The resource tables, the property sheet and the managers come before MakeQuad, which
        // parses a shader and creates a material.
        CreateBuiltinResourceTables();
        ShaderKit::CreateGlobalPropertySheet();
        m_Mapper = CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault);
        SetManagerPtrInContext(kScriptMapperIndex, m_Mapper);
        m_Time = static_cast<TimeManager*>(
            CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault));
        m_Time->Reset();
        SetManagerPtrInContext(kTimeManagerIndex, m_Time);
        MakeCamera();
        MakeQuad();
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            // The scene goes first, because its renderer and animation components refer to the
            // objects deleted next.
            m_Scene.reset();
            for (Object* object : m_Objects)
                DeleteObject(object);
            // Each manager's slot in the context is cleared before the manager is deleted, so that
            // a lookup cannot return a dead object.
            SetManagerPtrInContext(kTimeManagerIndex, nullptr);
            DeleteObject(m_Time);
            SetManagerPtrInContext(kScriptMapperIndex, nullptr);
            DeleteObject(m_Mapper);
            DestroyBuiltinResourceTables();
        }
        // The base class is torn down last, after the objects that were drawn with its device.
        GLES30DeviceTest::TearDown();
    }

    // World x and y are pixel coordinates; the camera clears to black.
    void MakeCamera()
    {
        GameObject& gameObject = m_Scene->CreateGameObject("Camera");
        // The camera stands in the middle of the viewport, 10 units in front of the quad's plane
        // at z = 0.
        gameObject.GetTransform()->SetPosition(Vector3f(kSize / 2.0f, kSize / 2.0f, -10.0f));
        auto& camera = m_Scene->AddComponent<Camera>(gameObject, ClassID::Camera);
        camera.SetOrthographic(true);
        // The orthographic size is half the height of the view, so 32 shows 64 units on 64 pixels,
        // from 0 to 64 on both axes.
        camera.SetOrthographicSize(kSize / 2.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf{0, 0, 0, 1});
        camera.SetEnabled(true);
    }
    // A 16 x 16 quad around its object at the centre, red, with an Animation component.
    void MakeQuad()
    {
        // Placed at (32, 32), these corners cover pixels 24 to 40 on both axes. The tests pick
        // their sample points by that range.
        static const Vector3f kCorners[] = {Vector3f(-8, -8, 0), Vector3f(8, -8, 0), Vector3f(8, 8, 0),
                                            Vector3f(-8, 8, 0)};
        static const uint32_t kTriangles[] = {0, 1, 2, 0, 2, 3};
        auto* mesh =
            static_cast<Mesh*>(CreateObjectOfClass(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        m_Objects.push_back(mesh);
        mesh->SetVertices(kCorners, 4);
        mesh->SetSubMeshIndices(0, kTriangles, 6, kPrimitiveTriangles, 0);
        mesh->RecalculateBounds();

        auto* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(kUnlitColorShader);
        ASSERT_TRUE(shader->IsSupported());
        m_Objects.push_back(shader);
        m_Material = Material::CreateMaterial(shader, 0);
        m_Objects.push_back(m_Material);
        m_Color.Init("_Color");
        // The same red that the fade clip has at time 0. Green 0 and alpha 1 are not animated, so
        // they keep these values.
        m_Material->SetColor(m_Color, ColorRGBAf{1, 0, 0, 1});

        m_Quad = &m_Scene->CreateGameObject("Quad");
        m_Quad->GetTransform()->SetPosition(Vector3f(kSize / 2.0f, kSize / 2.0f, 0.0f));
        m_Renderer = &m_Scene->AddComponent<MeshRenderer>(*m_Quad, ClassID::MeshRenderer);
        m_Renderer->SetSharedMesh(mesh->GetInstanceID());
        m_Renderer->SetMaterialCount(1);
        m_Renderer->SetMaterial(m_Material->GetInstanceID(), 0);
        // The component sits on the quad itself, which is why the clips address their target with
        // an empty path.
        m_Animation = &m_Scene->AddComponent<Animation>(*m_Quad, ClassID::Animation);
    }
    // The clip is named before use because Play and GetState look it up by name. The Animation
    // refers to it by instance ID, m_Objects deletes it, and the returned reference stays valid
    // until TearDown.
    AnimationClip& AddClip(const char* name)
    {
        auto* clip = static_cast<AnimationClip*>(
            CreateObjectOfClass(ClassID::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
        clip->Reset();
        clip->SetName(name);
        m_Objects.push_back(clip);
        m_Animation->GetClips().push_back(PPtr<AnimationClip>(clip->GetInstanceID()));
        return *clip;
    }
    // Plays the clip alone and samples it at the time.
    void SampleAt(const char* name, float time)
    {
        ASSERT_TRUE(m_Animation->Play(name, Animation::kStopAll));
        AnimationState* state = m_Animation->GetState(name);
        ASSERT_NE(state, nullptr);
        // The time is set by hand and Sample applies it at once, so the result does not depend on
        // how long a frame takes.
        state->SetTime(time);
        m_Animation->Sample();
    }
    std::vector<Rgba> Render()
    {
        // Changes that a sample made to the quad have to reach the renderer's scene data before
        // the cameras draw, or the image could show the earlier state.
        Renderer::ProcessPendingSceneUpdates();
        RenderScreenCameras();
        // Waits until the drawing commands are complete before the pixels are read.
        GL().glFinish();
        std::vector<Rgba> pixels(kSize * kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                pixels[static_cast<size_t>(y * kSize + x)] = Pixel(x, y);
        return pixels;
    }
    // Uses the row order that Render stores: pixel (4, 4) is element 4 * 64 + 4 = 260.
    static Rgba At(const std::vector<Rgba>& pixels, int x, int y)
    {
        return pixels[static_cast<size_t>(y * kSize + x)];
    }

    // Held by pointer so that TearDown can destroy it at a chosen moment, ahead of the assets. The
    // pointers to the quad and its components dangle from then on.
    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    std::vector<Object*> m_Objects;
    Object* m_Mapper = nullptr;
    TimeManager* m_Time = nullptr;
    GameObject* m_Quad = nullptr;
    MeshRenderer* m_Renderer = nullptr;
    Animation* m_Animation = nullptr;
    Material* m_Material = nullptr;
    // Needs Init with the property's name before it can select a colour, which MakeQuad does.
    FastPropertyName m_Color;
};

TEST_F(AnimatedRendererPixelTest, AColourClipShowsTheSampledColourInTheRenderersOwnMaterial)
{
    AnimationClip& clip = AddClip("Fade");
    const AnimationCurve red = Line(1.0f, 0.0f);
    const AnimationCurve blue = Line(0.0f, 1.0f);
    // Each curve drives one channel of the colour, named by the suffix of the property.
    clip.SetCurve("", ClassID::Material, PPtr<MonoScript>(), "_Color.r", &red);
    clip.SetCurve("", ClassID::Material, PPtr<MonoScript>(), "_Color.b", &blue);
    // Drawn before a clip has played, this shows that the quad and its material work without
    // animation.
    ASSERT_EQ(At(Render(), 32, 32), (Rgba{255, 0, 0, 255}));

    // Half way (0.5, 0, 0.5): as it is in gamma space; in linear space the program gets the
    // linear value of 0.5, 0.214 (54.6 of 255).
    const struct
    {
        // In gamma space half way is 0.5 * 255 = 127.5, so 128 is expected. The linear case rounds
        // 54.6 to 55.
        const char* what;
        int colorSpace;
        int expected;
    } cases[] = {{"gamma", 0, 128}, {"linear", 1, 55}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        LinearProject project;
        // Set before sampling and drawing, since the expected colour depends on it.
        project.Settings().m_ActiveColorSpace = c.colorSpace;
        SampleAt("Fade", 0.5f);
        const std::vector<Rgba> pixels = Render();
        const Rgba centre = At(pixels, 32, 32);
        const int expected[] = {c.expected, 0, c.expected};
        // Two steps of tolerance absorb rounding on the way to 8 bits. The casts to int keep the
        // subtraction signed and make the message print a number, not a character.
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_LE(std::abs(int(centre[channel]) - expected[channel]), 2)
                << "channel " << channel << ": " << int(centre[channel]);
        // Outside the quad the clear colour.
        EXPECT_EQ(At(pixels, 4, 4), (Rgba{0, 0, 0, 255}));
    }
    // The shared material is as it was; the renderer draws its own copy.
    EXPECT_EQ(m_Material->GetColor(m_Color).r, 1.0f);
    EXPECT_EQ(m_Material->GetColor(m_Color).b, 0.0f);
    // The renderer's slot no longer holds the shared material's ID, so the animated colour went
    // into another material.
    EXPECT_NE(m_Renderer->GetMaterial(0), m_Material->GetInstanceID());
}

TEST_F(AnimatedRendererPixelTest, AMovingClipUncoversWhatTheQuadCovered)
{
    AnimationClip& clip = AddClip("Slide");
    // Half the viewport to the right.
    const AnimationCurve x = Line(kSize / 2.0f, kSize);
    // Equal ends give a constant. With y and z given curves as well, the clip sets the whole
    // position and not x alone.
    const AnimationCurve y = Line(kSize / 2.0f, kSize / 2.0f);
    const AnimationCurve z = Line(0.0f, 0.0f);
    clip.SetCurve("", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.x", &x);
    clip.SetCurve("", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.y", &y);
    clip.SetCurve("", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.z", &z);

    // At time 0 the quad's centre is at x = 32, so it covers 24 to 40: pixel 28 lies inside and
    // pixel 60 outside.
    SampleAt("Slide", 0.0f);
    const Rgba red{255, 0, 0, 255};
    const Rgba black{0, 0, 0, 255};
    std::vector<Rgba> pixels = Render();
    EXPECT_EQ(At(pixels, 28, 32), red);
    EXPECT_EQ(At(pixels, 60, 32), black);

    // At time 1 the centre is at x = 64 and the quad covers 56 to 72, cut off at the viewport's
    // edge. Pixel 60 is now inside, and pixel 28 must be back to the clear colour.
    SampleAt("Slide", 1.0f);
    pixels = Render();
    // Checks the transform apart from the image, so a failure tells whether the sampling or the
    // drawing went wrong.
    EXPECT_EQ(m_Quad->GetTransform()->GetLocalPosition().x, float(kSize));
    EXPECT_EQ(At(pixels, 28, 32), black);
    EXPECT_EQ(At(pixels, 60, 32), red);
}
} // namespace
