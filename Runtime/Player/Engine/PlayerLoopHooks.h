#pragma once

// The player loop's hook slots for the feature modules that may be absent. Each module
// stores its functions during its class initialisation; an empty slot is skipped. Main
// thread.

using PlayerLoopHook = void (*)();

struct PlayerLoopHooks
{
    PlayerLoopHook CanvasUpdate = nullptr;
    PlayerLoopHook PhysicsZeroTimeStep = nullptr;
    PlayerLoopHook PhysicsBeforeFirstFixedStep = nullptr;
    PlayerLoopHook AnimatorFixedUpdateFirstPhase = nullptr;
    // Updates the fixed-step animation list while the time manager is in a fixed step,
    // else the per-frame list.
    PlayerLoopHook AnimationUpdate = nullptr;
    PlayerLoopHook PhysicsFixedUpdate = nullptr;
    PlayerLoopHook Physics2DFixedUpdate = nullptr;
    PlayerLoopHook AnimatorFixedUpdateSecondPhase = nullptr;
    PlayerLoopHook PhysicsInterpolate = nullptr;
    PlayerLoopHook Physics2DUpdate = nullptr;
    PlayerLoopHook NavMeshUpdate = nullptr;
    PlayerLoopHook AnimatorUpdateFirstPhase = nullptr;
    PlayerLoopHook AnimatorUpdateSecondPhase = nullptr;
    PlayerLoopHook ClothUpdate = nullptr;
    PlayerLoopHook CanvasPreRender = nullptr;
    PlayerLoopHook CanvasRenderOverlay = nullptr;
};

PlayerLoopHooks& GetPlayerLoopHooks();
