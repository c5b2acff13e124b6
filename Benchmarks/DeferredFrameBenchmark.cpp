// A steady frame of a camera on the deferred-lighting path, on the OpenGL ES 3.0 device on
// llvmpipe, 256 x 256, with the built-in lighting, collection, blur, combine, depth and copy
// shaders and the light volumes of the resources file the data builder made: 25 boxes on a
// ground, a directional light with soft shadows, four point lights drawn as spheres, a spot
// light as its pyramid, and the depth-normals texture. BM_DeferredCameraFrame reports the
// engine's labelled allocations of one steady frame outside the temporary allocator (goal: 0)
// as "allocations", those of the temporary allocator (the shadow map's caster arrays) as
// "temp_allocations", and the render textures the frame left borrowed from the pool (goal: 0)
// as "kept_textures".

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Camera/Testing/CameraFrameFigures.h"
#include "Runtime/Graphics/Camera/Testing/PrePassResources.h"
#include "Runtime/Graphics/Camera/Testing/UnitCubeMesh.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
constexpr int kSize = 256;

// Normals out in the base pass, the light buffer (exp2(-light)) read back in the final pass,
// and a shadow caster.
constexpr const char* kPrePassShader =
    "Shader \"PrePassLit\" { SubShader { Cull Off\n"
    "Pass { Tags { \"LIGHTMODE\"=\"PREPASSBASE\" }\nProgram \"vp\" { SubProgram \"gles3 \" { "
    "\"!!GLES3#version 300 es\n#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\nin highp vec4 _glesVertex;\nin highp vec3 _glesNormal;\n"
    "out highp vec3 normal;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz; }\n#endif\n#ifdef FRAGMENT\n"
    "in highp vec3 normal;\nout lowp vec4 _glesFragColor;\n"
    "void main() { _glesFragColor = vec4(normalize(normal) * 0.5 + 0.5, 0.0); }\n#endif\" } }\n"
    "Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } } }\n"
    "Pass { Tags { \"LIGHTMODE\"=\"PREPASSFINAL\" } ZWrite Off\nProgram \"vp\" { SubProgram \"gles3 \" { "
    "\"!!GLES3#version 300 es\n#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\n"
    "in highp vec4 _glesVertex;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n#ifdef FRAGMENT\nuniform highp sampler2D _LightBuffer;\nuniform highp vec4 _ScreenParams;\n"
    "out lowp vec4 _glesFragColor;\nvoid main() {\n"
    "vec4 light = -log2(texture(_LightBuffer, gl_FragCoord.xy * (_ScreenParams.zw - 1.0)));\n"
    "_glesFragColor = vec4(0.2 + light.rgb, 1.0); }\n#endif\" } }\n"
    "Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } } }\n"
    "Pass { Tags { \"LIGHTMODE\"=\"SHADOWCASTER\" }\nProgram \"vp\" { SubProgram \"gles3 \" { "
    "\"!!GLES3#version 300 es\n#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp vec4 vexel_LightShadowBias;\nin highp vec4 _glesVertex;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "gl_Position.z += vexel_LightShadowBias.x * gl_Position.w; }\n#endif\n#ifdef FRAGMENT\n"
    "out lowp vec4 _glesFragColor;\nvoid main() { _glesFragColor = vec4(1.0); }\n#endif\" } }\n"
    "Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } } } }\nFallback Off }";

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The context, the scene runtime with the meshes' classes, the resources file, the device with
// the managers the path reads; once per process, since the built-in shaders keep the programs
// of the first device.
struct Environment
{
    Environment()
    {
        ready = context.Create(3, kSize, kSize, error);
        if (!ready)
            return;
        constexpr const EngineSubsystem* kRows[] = {&kMeshesSubsystem};
        StartCameraDrawingScene(kRows, nullptr, float(kSize), float(kSize));
        CreateBuiltinResourceTables();
        OpenBuiltinResourcesFile(VEXEL_BUILTIN_RESOURCES_FOLDER);
        device = CreateGfxDeviceGLES30();
        SetGfxDevice(device);
        GetGraphicsCaps().UpdateDeferredLightingSupport();
        ShaderKit::CreateGlobalPropertySheet();
        if (GetRenderTexturePool() == nullptr)
            CreateRenderTexturePool();
        InitializeBuiltinTextures();
        auto* mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault));
        SetManagerPtrInContext(kScriptMapperIndex, mapper);
        std::vector<Object*> loaded;
        error = AddPrePassBuiltinShaders(*mapper, loaded);
        if (!error.empty())
        {
            ready = false;
            return;
        }
        auto* quality = static_cast<QualitySettings*>(
            CreateObjectOfClass(ClassID::QualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
        quality->Reset();
        SetManagerPtrInContext(kQualitySettingsIndex, quality);
        QualitySetting& level = const_cast<QualitySetting&>(quality->GetCurrent());
        level.shadows = 2;
        level.shadowDistance = 50.0f;
        level.shadowCascades = 1;
        level.shadowProjection = 0;
        level.pixelLightCount = 8;
    }

    GLTestContext context;
    std::string error;
    bool ready = false;
    GfxDevice* device = nullptr;
};

Environment* Ready(benchmark::State& state)
{
    static Environment environment;
    if (!environment.ready)
    {
        state.SkipWithError(environment.error.c_str());
        return nullptr;
    }
    return &environment;
}

void BM_DeferredCameraFrame(benchmark::State& state)
{
    Environment* environment = Ready(state);
    if (environment == nullptr)
        return;
    GfxDevice& device = *environment->device;
    SceneBuilder scene;
    auto* shader =
        static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
    shader->SetScript(core::string(kPrePassShader));
    scene.Adopt(*shader);
    if (!shader->IsSupported())
    {
        state.SkipWithError("the pre-pass shader cannot run");
        return;
    }
    Material* material = Material::CreateMaterial(shader, 0);
    scene.Adopt(*material);
    Mesh& box = MakeUnitCubeMesh(scene);
    const auto addRenderer = [&](const Vector3f& position, const Vector3f& scale)
    { AddMeshRenderer(scene, box, *material, position, scale); };
    addRenderer(Vector3f(0, -0.5f, 0), Vector3f(20, 1, 20));
    for (int i = 0; i < 25; ++i)
        addRenderer(Vector3f(float(i % 5) * 3.0f - 6.0f, 0.5f, float(i / 5) * 3.0f - 6.0f),
                    Vector3f(1, 1, 1));

    const Quaternionf down = AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707963f);
    const auto addLight = [&](int32_t type, const Vector3f& position, float range)
    {
        GameObject& gameObject = scene.CreateGameObject("Light");
        gameObject.GetTransform()->SetPosition(position);
        gameObject.GetTransform()->SetRotation(down);
        Light& light = scene.AddComponent<Light>(gameObject, ClassID::Light);
        light.SetType(type);
        light.SetColor(ColorRGBAf{0.3f, 0.3f, 0.3f, 1.0f});
        light.SetRange(range);
        light.SetSpotAngle(60.0f);
        light.SetEnabled(true);
        return &light;
    };
    Light* sun = addLight(Light::kDirectional, Vector3f(0, 20, 0), 10.0f);
    sun->SetShadows(2);
    for (const Vector3f& position :
         {Vector3f(-4, 1, -4), Vector3f(4, 1, -4), Vector3f(-4, 1, 4), Vector3f(4, 1, 4)})
        addLight(Light::kPoint, position, 3.0f);
    addLight(Light::kSpot, Vector3f(0, 4, 0), 6.0f);

    GameObject& cameraObject = scene.CreateGameObject("Camera");
    cameraObject.GetTransform()->SetPosition(Vector3f(0, 15, 0));
    cameraObject.GetTransform()->SetRotation(down);
    auto& camera = scene.AddComponent<Camera>(cameraObject, ClassID::Camera);
    camera.SetFieldOfView(60.0f);
    camera.SetFar(40.0f);
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetRenderingPath(Camera::kRenderPathPrePass);
    camera.SetDepthTextureMode(2);
    camera.SetEnabled(true);
    if (camera.CalculateRenderingPath() != Camera::kRenderPathPrePass)
    {
        state.SkipWithError("the device does not draw the deferred path");
        return;
    }

    const auto frame = [&]
    {
        device.BeginFrame();
        Renderer::ProcessPendingSceneUpdates();
        RenderScreenCameras();
        device.EndFrame();
    };
    // The first frames make the lists, the textures in the pool and the materials' sheets the
    // later ones reuse.
    for (int i = 0; i < 3; ++i)
        frame();
    GL().glFinish();
    // The ground between the boxes, under the sun: brighter than the ambient.
    uint8_t pixel[4] = {};
    GL().glReadPixels(kSize / 2 + 12, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    if (pixel[0] < 60)
        state.SkipWithError("the frame lit nothing");

    const CameraFrameFigures figures = MeasureCameraFrame(frame);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        frame();
        GL().glFinish();
        state.SetIterationTime(Seconds(start));
    }
    state.counters["allocations"] = double(figures.otherAllocations);
    state.counters["temp_allocations"] = double(figures.temporaryAllocations);
    state.counters["kept_textures"] = figures.keptTextures;
    GetRenderTexturePool()->Cleanup();
}
BENCHMARK(BM_DeferredCameraFrame)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
