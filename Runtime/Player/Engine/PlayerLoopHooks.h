#pragma once

// The player loop's hook slots for the feature modules that may be absent: the loop calls
// each named slot at its fixed point of the frame. A hook table (Runtime/Core/Interfaces/
// HookSlot.h). Owner: the player's start-up (InstallPlayerLoopHooks, PlayerLoopHookSetup.h),
// which installs the table once with the entries of the feature modules in the engine's
// subsystem table. An empty slot is skipped. Main thread.

#include "Runtime/Core/Interfaces/HookSlot.h"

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
