// One camera frame with a directional light that casts hard shadows, on the recording null
// device (640 x 480): BM_ShadowedCameraFrame/N runs the render manager's screen cameras over N
// caster cubes above a receiving plane, so every frame culls the casters, takes the light's
// map from the temporary pool, draws the casters into it, draws the receivers with it and
// gives it back. It reports the engine's labelled allocations per steady frame outside the
// temporary allocator (goal: 0) as "allocations", those of the temporary allocator (the caster
// arrays) as "temp_allocations", and the render textures the frame left borrowed (goal: 0)
// as "kept_textures".

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Camera/Testing/CameraFrameFigures.h"
#include "Runtime/Graphics/Camera/Testing/ShadowDrawingCaps.h"
#include "Runtime/Graphics/Camera/Testing/UnitCubeMesh.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
constexpr float kWidth = 640.0f;
constexpr float kHeight = 480.0f;

// Counts the switches to a render texture's surfaces: the shadow map's among them.
class TargetCountingDevice final : public NullGfxDevice
{
public:
    void SetRenderTargets(int32_t count, RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle,
                          int32_t mipLevel, int32_t face) override
    {
        textureTargets += depthHandle != GetBackBufferDepthSurface() ? 1 : 0;
        NullGfxDevice::SetRenderTargets(count, colorHandles, depthHandle, mipLevel, face);
    }
    int64_t textureTargets = 0;
};

TargetCountingDevice& Device()
{
    static TargetCountingDevice s_Device;
    return s_Device;
}

void StartOnce()
{
    static const bool started = []
    {
        SetGfxDevice(&Device());
        constexpr const EngineSubsystem* kRows[] = {&kMeshesSubsystem};
        StartCameraDrawingScene(kRows, nullptr, kWidth, kHeight);
        CreateBuiltinResourceTables();
        ShaderKit::CreateGlobalPropertySheet();
        if (GetRenderTexturePool() == nullptr)
            CreateRenderTexturePool();
        SetShadowDrawingCaps(GetGraphicsCaps());
        return true;
    }();
    (void)started;
}

void BM_ShadowedCameraFrame(benchmark::State& state)
{
    StartOnce();
    TargetCountingDevice& device = Device();
    SceneBuilder scene;
    auto* quality = static_cast<QualitySettings*>(
        CreateObjectOfClass(ClassID::QualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
    quality->Reset();
    scene.Adopt(*quality);
    SetManagerPtrInContext(kQualitySettingsIndex, quality);
    QualitySetting& level = const_cast<QualitySetting&>(quality->GetCurrent());
    level.shadows = 1;
    level.shadowDistance = 50.0f;
    level.shadowCascades = 1;
    level.shadowProjection = 0;

    auto* shader =
        static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
    shader->SetScript("Shader \"Lit\" { SubShader {\n"
                      "Pass { Tags { \"LightMode\" = \"ForwardBase\" } }\n"
                      "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } } }");
    scene.Adopt(*shader);
    Material* material = Material::CreateMaterial(shader, 0);
    scene.Adopt(*material);
    Mesh& cube = MakeUnitCubeMesh(scene);
    const auto addRenderer = [&](const Vector3f& position, const Vector3f& scale)
    { AddMeshRenderer(scene, cube, *material, position, scale); };
    addRenderer(Vector3f(0.0f, -2.0f, 20.0f), Vector3f(40.0f, 0.1f, 40.0f));
    for (int64_t i = 0; i < state.range(0); ++i)
        addRenderer(Vector3f(float(i % 10) * 2.0f - 9.0f, 0.0f, 12.0f + float(i / 10) * 2.0f),
                    Vector3f(1.0f, 1.0f, 1.0f));

    GameObject& lightObject = scene.CreateGameObject("Light");
    lightObject.GetTransform()->SetRotation(Quaternionf(0.7071068f, 0.0f, 0.0f, 0.7071068f));
    Light& light = scene.AddComponent<Light>(lightObject, ClassID::Light);
    light.SetType(Light::kDirectional);
    light.SetShadows(1);
    light.SetEnabled(true);
    GameObject& cameraObject = scene.CreateGameObject("Camera");
    auto& camera = scene.AddComponent<Camera>(cameraObject, ClassID::Camera);
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetRenderingPath(Camera::kRenderPathForward);
    camera.SetEnabled(true);

    const auto frame = [&]
    {
        device.BeginFrame();
        Renderer::ProcessPendingSceneUpdates();
        RenderScreenCameras();
        device.EndFrame();
    };
    // The first frames make the lists, the map and the materials' sheets the later ones reuse.
    for (int i = 0; i < 3; ++i)
        frame();
    const int64_t targetsBefore = device.textureTargets;
    const CameraFrameFigures figures = MeasureCameraFrame(frame);
    if (device.textureTargets == targetsBefore)
        state.SkipWithError("the frame drew no shadow map");
    for (auto _ : state)
        frame();
    state.counters["allocations"] = double(figures.otherAllocations);
    state.counters["temp_allocations"] = double(figures.temporaryAllocations);
    state.counters["kept_textures"] = figures.keptTextures;
    GetRenderTexturePool()->Cleanup();
    SetManagerPtrInContext(kQualitySettingsIndex, nullptr);
}
BENCHMARK(BM_ShadowedCameraFrame)->Arg(100)->Unit(benchmark::kMicrosecond);
} // namespace
