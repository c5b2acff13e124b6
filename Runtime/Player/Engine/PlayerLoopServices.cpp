/*
 * Fills a table of plain function pointers with the engine's own subsystems, so that the frame
 * loop reaches them through one replaceable layer. Entries that need a null check or some argument
 * work go through the small functions in the unnamed namespace; the others point straight at a
 * subsystem call or at a short lambda. The table lives in a function-local static, and the
 * screenshot code reads the same one to render its sub-frames. Nothing here fixes the order of the
 * calls within a frame; that belongs to whoever walks the table.
 */
#include "Runtime/Player/Engine/PlayerLoopServices.h"

#include "Runtime/Audio/AudioModuleCalls.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/BehaviourManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Meshes/SkinnedMeshUpdate.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceSystem.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Particles/ParticleSystemUpdate.h"
#include "Runtime/Platform/Device/DeferredScriptEvents.h"
#include "Runtime/Platform/Device/GameCenter.h"
#include "Runtime/Platform/Device/PluginMessageQueue.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/InputEventQueue.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Runtime/Serialize/WebStream.h"

namespace
{
void ProcessGUIEvents()
{
    if (IMGUIManager* gui = GetIMGUIManager())
        gui->ProcessEvents();
}

// Scripts with mouse handlers get the frame's mouse events from the engine assembly, told
// whether the GUI already used the mouse; the cameras drawing into render textures are
// skipped. What the handlers throw is discarded.
void SendMouseEvents()
{
    const BuildSettings* build = TryGetBuildSettings();
    MonoManager* scripting = FindMonoManager();
    // Leaves before touching the managed side when the build uses no mouse handlers, or when the
    // build settings or the script manager do not exist.
    if (build == nullptr || !build->usesOnMouseEvents || scripting == nullptr)
        return;
    ScriptingMethodPtr method = scripting->GetCommonClasses().doSendMouseEvents;
    if (method == nullptr)
        return;
    const IMGUIManager* gui = GetIMGUIManager();
    ScriptingInvocation invocation(method);
    invocation.logException = false;
    // The arguments are added in the order of the script method's parameters. A missing GUI
    // manager counts as a mouse the GUI did not use, so the scripts still get their events.
    invocation.AddInt(gui != nullptr && gui->GetGUIUsedMouse() ? 1 : 0);
    invocation.AddInt(1);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

void UpdateNetworkManagers()
{
    // Either manager may be absent from the context, so each is looked up by index on every call
    // and skipped when null; the call goes through the GameManager base, which keeps this code
    // free of the network types.
    for (const int32_t index : {kNetworkManagerIndex, kMasterServerInterfaceIndex})
    {
        if (Object* manager = GetManagerPtrFromContext(index))
            static_cast<GameManager*>(manager)->PlayerFrameHook();
    }
}

void CollectRenderTextures()
{
    if (RenderTexturePool* pool = GetRenderTexturePool())
        pool->GarbageCollect(15);
}

bool ApplyRequestedResolution()
{
    ScreenManager* screen = GetScreenManager();
    // Without a screen manager the answer is false, the same as when no change was applied.
    return screen != nullptr && screen->ApplyRequestedResolution();
}

void RepaintGUI()
{
    if (IMGUIManager* gui = GetIMGUIManager())
        gui->Repaint();
}
} // namespace

PlayerLoopServices DefaultPlayerLoopServices()
{
    // The lambdas capture nothing, which is what lets them convert to plain function pointers.
    // Each one fetches its manager when it is called, not when the table is built, so the table
    // can be built before the managers exist.
    PlayerLoopServices services;
    services.updateProceduralMaterials = []
    {
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->Update(false);
    };
    services.updateCursorInsideScreen = &UpdateCursorInsideScreen;
    services.updateTime = [] { GetTimeManager().Update(); };
    services.stepFixedTime = [] { return GetTimeManager().StepFixedTime(); };
    services.timeScale = [] { return GetTimeManager().GetTimeScale(); };
    services.updateWebStreams = &UpdateAllWebStreams;
    services.updatePreloading = [] { GetPreloadManager().UpdatePreloading(); };
    services.networkUpdate = &UpdateNetworkManagers;
    services.notifyInvisibleRenderers = &RendererSceneNotifyInvisible;
    services.collectRenderTextures = &CollectRenderTextures;
    // The frame count is read at the time of the call, so the expiry is measured against the
    // current frame.
    services.cleanupTextGenerators = [] { ExpireTextMeshGenerators(GetTimeManager().GetFrameCount()); };
    services.processInput = [] { GetInputManager().ProcessInput(); };
    services.delayedCallUpdate = [](int32_t mode) { GetDelayedCallManager().Update(mode); };
    services.deliverPlatformEvents = &FireDeferredScriptEvents;
    services.deliverPluginMessages = [] { DrainPluginMessages(); };
    services.deliverGameCenterCallback = &GameCenter::DeliverPendingCallback;
    services.audioFixedUpdate = &AudioFixedUpdate;
    services.fixedBehaviourUpdate = [] { GetFixedBehaviourManager().Update(); };
    services.textFieldInput = [] { return GetInputManager().GetTextFieldInput(); };
    services.processGUIEvents = &ProcessGUIEvents;
    services.sendMouseEvents = &SendMouseEvents;
    services.behaviourUpdate = [] { GetBehaviourManager().Update(); };
    services.beginParticleUpdate = &ParticleSystemBeginUpdateAll;
    services.lateBehaviourUpdate = [] { GetLateBehaviourManager().Update(); };
    services.audioUpdate = &AudioUpdate;
    services.updateLegacyParticles = &UpdateLegacyParticleEmitters;
    services.endParticleUpdate = &ParticleSystemEndUpdateAll;
    services.updateRendererScene = &Renderer::ProcessPendingSceneUpdates;
    services.skinMeshes = [] { UpdateAllSkinnedMeshes(kSkinnedMeshPlayerLoop); };
    services.updateManagerUpdate = [] { GetUpdateManager().Update(); };
    services.audioUpdateVideoTextures = &AudioUpdateVideoTextures;
    services.renderOffscreenCameras = &RenderOffscreenCameras;
    services.renderScreenCameras = &RenderScreenCameras;
    services.repaintGUI = &RepaintGUI;
    services.removeIntermediateRenderers = &RendererSceneRemoveIntermediateRenderers;
    services.applyRequestedResolution = &ApplyRequestedResolution;
    services.clearInputFrameState = [] { GetInputManager().ClearFrameState(); };
    services.clearInputEvents = &ClearInputEventQueue;
    services.releaseUnloadedShaders = &Shader::UnloadAllParsedShaders;
    services.replaceFailedShaders = &Shader::ReplaceFailedShadersWithErrorShader;
    services.resetInputAxes = [] { GetInputManager().ResetInputAxes(); };
    services.memoryFrameEnd = &MemoryManagerFrameEnd;
    return services;
}

void UpdateCursorInsideScreen()
{
    ScreenManager* screen = GetScreenManager();
    // Looked up by index, unlike the GetInputManager() calls in the table, because the result is
    // checked for null here: without either manager the screen's last state is kept.
    InputManager* input = static_cast<InputManager*>(GetManagerPtrFromContext(kInputManagerIndex));
    if (screen == nullptr || input == nullptr)
        return;
    const Vector3f mouse = input->GetMousePosition();
    // On an 800 x 600 screen (800, 600) and (0, 0) are inside, while (800.5, 10) and (-1, 10) are
    // not.
    const bool inside = mouse.x >= 0.0f && mouse.x <= static_cast<float>(screen->GetWidth()) &&
                        mouse.y >= 0.0f && mouse.y <= static_cast<float>(screen->GetHeight());
    screen->SetCursorInsideWindow(inside);
}

PlayerLoopServices& GetPlayerLoopServices()
{
    // Built on the first call and kept for the process, so a replaced entry stays replaced;
    // assigning DefaultPlayerLoopServices() to the returned reference restores the engine's
    // entries.
    static PlayerLoopServices services = DefaultPlayerLoopServices();
    return services;
}
