/*
 * Builds the default table of feature-module entry points and keeps the one shared copy that the
 * loop reads and tests may overwrite.
 */
#include "Runtime/Player/Engine/PlayerLoopModuleCalls.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/UI/CanvasManager.h"

PlayerLoopModuleCalls DefaultPlayerLoopModuleCalls()
{
    // Designated initialisers must follow the members' declaration order, so a new slot goes in at
    // its place in the struct; slots not named here stay null.
    return PlayerLoopModuleCalls{
        .CanvasUpdate = &UI::UpdateLayouts,
        .PhysicsZeroTimeStep = &PhysicsStepZeroTime,
        .PhysicsBeforeFirstFixedStep = &PhysicsRestoreInterpolatedPoses,
        .AnimationUpdate = &Animation::UpdateManager,
        .PhysicsFixedUpdate = &PhysicsFixedUpdate,
        .Physics2DFixedUpdate = &Physics2DFixedUpdateHook,
        .PhysicsInterpolate = &PhysicsUpdateInterpolation,
        .Physics2DUpdate = &Physics2DUpdateHook,
        .ClothUpdate = &PhysicsStepCloth,
        .CanvasPreRender = &UI::SubmitCameraCanvases,
        .CanvasRenderOverlay = &UI::DrawOverlayCanvases,
    };
}

PlayerLoopModuleCalls& GetPlayerLoopModuleCalls()
{
    static PlayerLoopModuleCalls hooks = DefaultPlayerLoopModuleCalls();
    return hooks;
}
