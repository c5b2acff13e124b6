#include "Runtime/Player/Engine/PlayerLoopModuleCalls.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics2D/Physics2DManager.h"

PlayerLoopModuleCalls DefaultPlayerLoopModuleCalls()
{
    return PlayerLoopModuleCalls{
        .PhysicsZeroTimeStep = &PhysicsStepZeroTime,
        .PhysicsBeforeFirstFixedStep = &PhysicsRestoreInterpolatedPoses,
        .AnimationUpdate = &Animation::UpdateManager,
        .PhysicsFixedUpdate = &PhysicsFixedUpdate,
        .Physics2DFixedUpdate = &Physics2DFixedUpdateHook,
        .PhysicsInterpolate = &PhysicsUpdateInterpolation,
        .Physics2DUpdate = &Physics2DUpdateHook,
        .ClothUpdate = &PhysicsStepCloth,
    };
}

PlayerLoopModuleCalls& GetPlayerLoopModuleCalls()
{
    static PlayerLoopModuleCalls hooks = DefaultPlayerLoopModuleCalls();
    return hooks;
}
