// A steady camera frame with the one-frame and effect renderers the game does not use, on the
// OpenGL ES 2.0 device on llvmpipe, 256 x 256: a mesh queued for every camera each frame (as
// Graphics.DrawMesh queues one), a halo, a lens flare over a camera with a flare layer and a
// projector over the queued mesh, with the built-in halo and flare shaders of the resources
// file the data builder made. BM_CameraEffectsFrame reports the engine's labelled
// allocations of one steady frame (goal: 0) as "allocations", and those of the frame's end
// clearing the renderer scene's one-frame list with nothing queued as "clear_allocations"
// (goal: 0).

#include <benchmark/benchmark.h>

#include <chrono>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/Flare.h"
#include "Runtime/Graphics/Camera/Halo.h"
#include "Runtime/Graphics/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/Camera/Projector.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"

#include "MaterialDrawingDevice.h"

namespace
{
constexpr int kSize = 256;

// A flat grey pass for the queued mesh, and the projector's additive red one.
constexpr const char* kFlatShader =
    "Shader \"Flat\" { SubShader { Tags { \"Queue\"=\"Geometry\" } Pass { Cull Off\n"
    "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
    "uniform highp mat4 glstate_matrix_mvp;\nattribute highp vec4 _glesVertex;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef FRAGMENT\n"
    "void main() { gl_FragColor = vec4(0.25, 0.25, 0.25, 1.0); }\n#endif\" } }\n"
    "Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } }\nFallback Off }";
constexpr const char* kProjectorShader =
    "Shader \"Projected\" { SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { Cull Off ZWrite Off "
    "Blend One One\nProgram \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
    "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Projector;\nattribute highp vec4 "
    "_glesVertex;\n"
    "varying highp vec4 uv;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _Projector * "
    "_glesVertex; }\n#endif\n#ifdef FRAGMENT\nvarying highp vec4 uv;\n"
    "void main() { gl_FragColor = vec4(0.5 * step(0.0, uv.x / uv.w), 0.0, 0.0, 1.0); }\n#endif\" } }\n"
    "Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } }\nFallback Off }";

int32_t InstanceIDInResourceFile(const core::string& path, int32_t localID)
{
    return GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), localID);
}

void StartOnce()
{
    static const bool started = []
    {
        constexpr const EngineSubsystem* kRows[] = {&kMeshesSubsystem};
        StartCameraDrawingScene(kRows, nullptr, float(kSize), float(kSize));
        CreatePathNamePersistentManager();
        GetPersistentManager().SetPathRemap("library/vexel default resources",
                                            VEXEL_BUILTIN_RESOURCES_FOLDER "/vexel default resources");
        CreateBuiltinResourceTables();
        GetBuiltinResourceTable().RegisterResources(&InstanceIDInResourceFile);
        return true;
    }();
    (void)started;
}

template <class T> T& Make(SceneBuilder& scene, int32_t classID)
{
    auto* object = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
    scene.Adopt(*object);
    return *object;
}

Material& MakeMaterial(SceneBuilder& scene, const char* text)
{
    auto& shader = Make<Shader>(scene, ClassID::Shader);
    shader.SetScript(core::string(text));
    Material* material = Material::CreateMaterial(&shader, 0);
    scene.Adopt(*material);
    return *material;
}

// The built-in shader of the file name, known to the script mapper as `name`.
bool UseBuiltinShader(const char* fileName, const char* name)
{
    Object* shader =
        InstanceIDToObject(GetBuiltinResourceTable().GetResourceInstanceID(ClassID::Shader, fileName));
    if (shader == nullptr)
        return false;
    GetScriptMapper()->GetShaders().Add(shader->GetInstanceID(), name);
    return static_cast<Shader*>(shader)->IsSupported();
}

void BM_CameraEffectsFrame(benchmark::State& state)
{
    StartOnce();
    GLTestContext context;
    if (!CreateBenchmarkContext(state, context, kSize, kSize))
        return;
    MaterialDrawingDevice drawing;
    GfxDevice* device = &drawing.Device();
    InitializeBuiltinTextures();
    {
        SceneBuilder scene;
        if (!UseBuiltinShader("Internal-Halo.shader", "Hidden/Internal-Halo") ||
            !UseBuiltinShader("Internal-Flare.shader", "Hidden/Internal-Flare"))
        {
            state.SkipWithError("the built-in halo and flare shaders are missing or cannot run");
            return;
        }
        FastPropertyName falloff;
        falloff.Init("_HaloFalloff");
        ShaderKit::GetGlobalPropertySheet()->SetTextureWithPlacement(falloff, GetBuiltinHaloTexture(), 1, 1,
                                                                     0, 0);

        Material& flat = MakeMaterial(scene, kFlatShader);
        Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
        scene.Adopt(*mesh);
        const Vector3f corners[4] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
        mesh->SetVertices(corners, 4);
        mesh->SetSubMeshCount(1);
        const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
        mesh->ReplaceSubMeshIndices(0, 6, quad, kPrimitiveTriangles, kIndicesFrom16Bit);
        mesh->RecalculateBounds();

        GameObject& cameraObject = scene.CreateGameObject("camera");
        cameraObject.GetTransform()->SetPosition(Vector3f(0, 0, -10));
        auto& camera = scene.AddComponent<Camera>(cameraObject, ClassID::Camera);
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(2.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetEnabled(true);
        scene.AddComponent<FlareLayer>(cameraObject, ClassID::FlareLayer).SetEnabled(true);

        auto& haloManager = Make<HaloManager>(scene, ClassID::HaloManager);
        SetManagerPtrInContext(kHaloManagerIndex, &haloManager);
        haloManager.PostLoad(0);
        ColorRGBA32 haloColour;
        haloColour.rgba = 0xFF3264C8u;
        haloManager.UpdateHalo(haloManager.AddHalo(), Vector3f(-1, 1, 0), haloColour, 0.5f, 1u);

        auto& flare = Make<Flare>(scene, ClassID::Flare);
        flare.Reset();
        flare.SetTexture(GetBuiltinWhiteTexture()->GetInstanceID());
        flare.SetTextureLayout(2);
        flare.GetElements()[0].size = 5.0f;
        GameObject& flareObject = scene.CreateGameObject("flare");
        flareObject.GetTransform()->SetPosition(Vector3f(1, 1, 0));
        auto& lensFlare = scene.AddComponent<LensFlare>(flareObject, ClassID::LensFlare);
        lensFlare.SetFlare(flare.GetInstanceID());
        lensFlare.SetEnabled(true);
        // Fully visible after one fade step.
        lensFlare.SetFadeSpeed(1000.0f);

        GameObject& projectorObject = scene.CreateGameObject("projector");
        projectorObject.GetTransform()->SetPosition(Vector3f(0, 0, -5));
        auto& projector = scene.AddComponent<Projector>(projectorObject, ClassID::Projector);
        projector.SetOrthographic(true);
        projector.SetOrthographicSize(0.5f);
        projector.SetFarClipPlane(20.0f);
        projector.SetMaterial(MakeMaterial(scene, kProjectorShader).GetInstanceID());
        projector.SetEnabled(true);

        RendererScene& rendererScene = *GetRendererScene();
        const auto frame = [&]
        {
            device->BeginFrame();
            DrawMeshIntermediate(Matrix4x4f::identity, mesh, flat.GetInstanceID(), 0, true, true, 0, nullptr);
            Renderer::ProcessPendingSceneUpdates();
            RenderScreenCameras();
            device->EndFrame();
            rendererScene.ClearFrameIntermediates();
        };
        // The first frames make the buffers, programs and lists the later ones reuse.
        for (int i = 0; i < 3; ++i)
            frame();
        GL().glFinish();
        // 64 pixels a unit: the mesh with the projector at the centre, the halo up left, the
        // flare up right, each brighter than the clear colour.
        const auto red = [](int x, int y)
        {
            uint8_t pixel[4] = {};
            GL().glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            return pixel[0];
        };
        if (red(kSize / 2, kSize / 2) < 100 || red(64, 192) == 0 || red(192, 192) == 0)
            state.SkipWithError("the queued mesh, the projector, the halo or the flare drew nothing");

        const uint64_t before = GetLabelledAllocationCount();
        frame();
        const uint64_t allocations = GetLabelledAllocationCount() - before;
        const uint64_t beforeClear = GetLabelledAllocationCount();
        rendererScene.ClearFrameIntermediates();
        const uint64_t clearAllocations = GetLabelledAllocationCount() - beforeClear;
        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            frame();
            GL().glFinish();
            state.SetIterationTime(Seconds(start));
        }
        state.counters["allocations"] = double(allocations);
        state.counters["clear_allocations"] = double(clearAllocations);
        SetManagerPtrInContext(kHaloManagerIndex, nullptr);
    }
    CleanupBuiltinTextures();
}
// A fixed count runs the benchmark once: the built-in shaders, loaded once per process, keep
// the programs of the first run's device.
BENCHMARK(BM_CameraEffectsFrame)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
