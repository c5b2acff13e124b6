#pragma once

// The player loop's named slots for the feature modules that may be absent: the loop calls
// each at its fixed point of the frame. Filled with the engine's modules by default
// (DefaultPlayerLoopHooks: the 3D physics' five entries, the 2D physics' two, the animation
// update, the canvas UI's three, which do nothing without a canvas manager); tests replace
// entries with recorders; an empty slot is skipped (a module that does not exist yet: the
// navigation meshes, the animator). Main thread.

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

// The engine's modules' entries.
PlayerLoopHooks DefaultPlayerLoopHooks();
// Starts as DefaultPlayerLoopHooks.
PlayerLoopHooks& GetPlayerLoopHooks();
