#pragma once

// The player loop's named slots for the feature modules that may be absent: the loop calls
// each at its fixed point of the frame. Filled with the engine's modules by default
// (DefaultPlayerLoopModuleCalls: the 3D physics' five entries, the 2D physics' two, the
// animation update, the canvas UI's three, which do nothing without a canvas manager); tests
// replace entries with recorders; an empty slot is skipped (a module that does not exist yet:
// the navigation meshes, the animator). Main thread.

using PlayerLoopModuleCall = void (*)();

struct PlayerLoopModuleCalls
{
    PlayerLoopModuleCall CanvasUpdate = nullptr;
    PlayerLoopModuleCall PhysicsZeroTimeStep = nullptr;
    PlayerLoopModuleCall PhysicsBeforeFirstFixedStep = nullptr;
    PlayerLoopModuleCall AnimatorFixedUpdateFirstPhase = nullptr;
    // Updates the fixed-step animation list while the time manager is in a fixed step,
    // else the per-frame list.
    PlayerLoopModuleCall AnimationUpdate = nullptr;
    PlayerLoopModuleCall PhysicsFixedUpdate = nullptr;
    PlayerLoopModuleCall Physics2DFixedUpdate = nullptr;
    PlayerLoopModuleCall AnimatorFixedUpdateSecondPhase = nullptr;
    PlayerLoopModuleCall PhysicsInterpolate = nullptr;
    PlayerLoopModuleCall Physics2DUpdate = nullptr;
    PlayerLoopModuleCall NavMeshUpdate = nullptr;
    PlayerLoopModuleCall AnimatorUpdateFirstPhase = nullptr;
    PlayerLoopModuleCall AnimatorUpdateSecondPhase = nullptr;
    PlayerLoopModuleCall ClothUpdate = nullptr;
    PlayerLoopModuleCall CanvasPreRender = nullptr;
    PlayerLoopModuleCall CanvasRenderOverlay = nullptr;
};

// The engine's modules' entries.
PlayerLoopModuleCalls DefaultPlayerLoopModuleCalls();
// Starts as DefaultPlayerLoopModuleCalls.
PlayerLoopModuleCalls& GetPlayerLoopModuleCalls();
