#include "Runtime/Player/Engine/PlayerLoopHookSetup.h"

#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Player/Engine/PlayerLoopHooks.h"

void InstallPlayerLoopHooks()
{
    static constexpr PlayerLoopHooks kHooks{
        .PhysicsZeroTimeStep = &PhysicsStepZeroTime,
        .PhysicsBeforeFirstFixedStep = &PhysicsRestoreInterpolatedPoses,
        .PhysicsFixedUpdate = &PhysicsFixedUpdate,
        .PhysicsInterpolate = &PhysicsUpdateInterpolation,
        .ClothUpdate = &PhysicsStepCloth,
    };
    HookSlot<PlayerLoopHooks>::Install(kHooks);
}
