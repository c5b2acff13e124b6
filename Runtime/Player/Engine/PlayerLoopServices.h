#pragma once

// Everything the player loop calls besides the module hooks and the graphics device, one
// entry per call, filled with the engine's subsystems by default. Tests replace entries
// with recorders; an empty entry is skipped.
// Main thread.

#include <cstdint>

struct PlayerLoopServices
{
    void (*updateProceduralMaterials)() = nullptr;
    void (*updateCursorInsideScreen)() = nullptr;
    void (*updateTime)() = nullptr;
    // True while the fixed-step loop goes on; the clock is the fixed one inside the steps.
    bool (*stepFixedTime)() = nullptr;
    float (*timeScale)() = nullptr;
    void (*updateWebStreams)() = nullptr;
    void (*updatePreloading)() = nullptr;
    void (*notifyInvisibleRenderers)() = nullptr;
    void (*collectRenderTextures)() = nullptr;
    void (*cleanupTextGenerators)() = nullptr;
    void (*processInput)() = nullptr;
    // Runs the delayed calls selected by the mode bits.
    void (*delayedCallUpdate)(int32_t mode) = nullptr;
    void (*deliverPlatformEvents)() = nullptr;
    void (*audioFixedUpdate)() = nullptr;
    void (*fixedBehaviourUpdate)() = nullptr;
    bool (*textFieldInput)() = nullptr;
    void (*processGUIEvents)() = nullptr;
    void (*sendMouseEvents)() = nullptr;
    void (*behaviourUpdate)() = nullptr;
    void (*networkUpdate)() = nullptr;
    void (*beginParticleUpdate)() = nullptr;
    void (*lateBehaviourUpdate)() = nullptr;
    void (*audioUpdate)() = nullptr;
    void (*updateLegacyParticles)() = nullptr;
    void (*endParticleUpdate)() = nullptr;
    void (*updateRendererScene)() = nullptr;
    void (*skinMeshes)() = nullptr;
    void (*deliverPluginMessages)() = nullptr;
    void (*updateManagerUpdate)() = nullptr;
    void (*audioUpdateVideoTextures)() = nullptr;
    void (*renderOffscreenCameras)() = nullptr;
    void (*renderScreenCameras)() = nullptr;
    void (*repaintGUI)() = nullptr;
    void (*removeIntermediateRenderers)() = nullptr;
    // True when a requested resolution change was applied.
    bool (*applyRequestedResolution)() = nullptr;
    void (*clearInputFrameState)() = nullptr;
    void (*clearInputEvents)() = nullptr;
    void (*releaseUnloadedShaders)() = nullptr;
    // After rendering: shaders whose programs failed draw with the error shader from now on.
    void (*replaceFailedShaders)() = nullptr;
    void (*resetInputAxes)() = nullptr;
    void (*memoryFrameEnd)() = nullptr;
    void (*deliverGameCenterCallback)() = nullptr;
};

// The engine's services: the time and input managers, the web streams, the delayed calls,
// the platform's deferred script events, the behaviour managers, the scripts' mouse events,
// the particle, renderer-scene, camera, skinning, GUI and audio calls, the memory manager's
// end of frame.
PlayerLoopServices DefaultPlayerLoopServices();
// The cursor is inside when the input manager's mouse position lies within the screen,
// edges included; tells the screen manager.
void UpdateCursorInsideScreen();
// Starts as DefaultPlayerLoopServices.
PlayerLoopServices& GetPlayerLoopServices();
