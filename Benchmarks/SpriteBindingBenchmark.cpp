// Sprite renderer calls from a script beside bare internal calls of the same arguments, in
// the same run: spriteRenderer.sprite = s over two sprites in turn against a call that takes
// the two objects and calls the native setter (goal: at most 1.3 x), spriteRenderer.color = c
// against a call taking one object and a colour by reference that does nothing (goal: at most
// 1.3 x). Each script pass runs 10^6 calls, reported per call as "time_per_op".

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/Sprite.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

namespace
{
constexpr int32_t kOpsPerPass = 1000000;

SpriteRenderer* g_Renderer = nullptr;

const ScriptingClassCalls kLoops("VexelBenchmarks.SpriteLoops");

const ScriptingInternalCall kBareCalls[] = {
    kLoops.Call("BareSpriteSet",
                [](ScriptingObjectPtr, ScriptingObjectPtr sprite)
                {
                    int32_t instanceID = 0;
                    ScriptingObjectToPPtr<Sprite>(instanceID, sprite);
                    g_Renderer->SetSprite(instanceID);
                }),
    kLoops.Call("BareColorCall", [](ScriptingObjectPtr, const ColorRGBAf&) {}),
};

constexpr const EngineSubsystem* kBenchmarkRows[] = {&kPlayerManagersSubsystem, &kGraphicsSceneSubsystem,
                                                     &kTexturesSubsystem,       &kShaderAssetsSubsystem,
                                                     &kMeshesSubsystem,         &kScriptingRuntimeSubsystem};

Sprite* MakeSprite(Texture2D& texture)
{
    auto* sprite =
        static_cast<Sprite*>(CreateObjectOfClass(ClassID::Sprite, 0, kMemDefault, kCreateObjectDefault));
    sprite->Reset();
    if (!sprite->Initialize(&texture, Rectf{0, 0, 8, 8}, {0.5f, 0.5f}, 100.0f, 0, kSpriteMeshFullRect,
                            Vector4f(0, 0, 0, 0)))
        abort();
    sprite->PostLoad(kPostLoadCreatedAtRunTime);
    return sprite;
}

// The runtime starts once per process: the benchmarks share it, the renderer and the sprites.
ScriptingClassPtr SpriteLoops()
{
    static ScriptingClassPtr loops = []
    {
        static NullGfxDevice device;
        SetGfxDevice(&device);
        void (*const bindings[])() = {&AddGraphicsScriptBindings};
        if (!StartScriptHost({.rows = kBenchmarkRows,
                              .frameManagers = false,
                              .createManagers = &CreateBuiltinResourceTables,
                              .bindings = bindings,
                              .standIns = kBareCalls,
                              .dataFolder = VEXEL_BENCHMARK_DATA,
                              .scriptsAssembly = "BenchmarkScripts.dll"}))
            abort();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "SpriteLoops");
        if (found == nullptr)
            abort();
        static SceneBuilder scene;
        GameObject& gameObject = scene.CreateGameObject("Sprite");
        g_Renderer = &scene.AddComponent<SpriteRenderer>(gameObject, ClassID::SpriteRenderer);
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        if (!texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1))
            abort();
        texture->PostLoad(kPostLoadCreatedAtRunTime);
        void* arguments[] = {Scripting::GetManagedWrapper(g_Renderer),
                             Scripting::GetManagedWrapper(MakeSprite(*texture)),
                             Scripting::GetManagedWrapper(MakeSprite(*texture))};
        InvokeScriptLoop(ScriptLoopMethod(found, "Setup", 3), arguments);
        return found;
    }();
    return loops;
}

void ScriptPass(benchmark::State& state, const char* passName)
{
    RunScriptPasses(state, ScriptLoopMethod(SpriteLoops(), passName, 0), kOpsPerPass);
}
BENCHMARK_CAPTURE(ScriptPass, BareSpriteSet, "BareSpriteSets")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptPass, SpriteRendererSpriteSet, "SpriteSets")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptPass, BareColorCall, "BareColorCalls")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptPass, SpriteRendererColorSet, "ColorSets")->Unit(benchmark::kMillisecond);
} // namespace
