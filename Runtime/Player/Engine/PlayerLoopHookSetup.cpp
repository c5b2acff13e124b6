/*
 * Fills the player loop's hook table with physics, 2D physics and animation functions and installs
 * it in one step.
 */
#include "Runtime/Player/Engine/PlayerLoopHookSetup.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Player/Engine/PlayerLoopHooks.h"

void InstallPlayerLoopHooks()
{
    // Designated initializers must follow the order in which the struct declares its members, so a
    // new entry goes in at its declared place.
    static constexpr PlayerLoopHooks kHooks{
        .PhysicsZeroTimeStep = &PhysicsStepZeroTime,
        .PhysicsBeforeFirstFixedStep = &PhysicsRestoreInterpolatedPoses,
        .AnimationUpdate = &Animation::UpdateManager,
        .PhysicsFixedUpdate = &PhysicsFixedUpdate,
        .Physics2DFixedUpdate = &Physics2DFixedUpdateHook,
        .PhysicsInterpolate = &PhysicsUpdateInterpolation,
        .Physics2DUpdate = &Physics2DUpdateHook,
        .ClothUpdate = &PhysicsStepCloth,
    };
    HookSlot<PlayerLoopHooks>::Install(kHooks);
}
