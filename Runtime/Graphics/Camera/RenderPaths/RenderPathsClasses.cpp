/*
 * Connects lower layers to the render paths through two tables of function pointers.
 * InstallRenderPaths puts both tables into their hook slots; from then on, calls through a slot
 * reach the small adapters here, which pass them to the render manager, a camera's image filters
 * or the on-demand renderer. The subsystem row names that install function and the camera
 * subsystem it needs.
 */
#include "Runtime/Graphics/Camera/RenderPaths/RenderPathsClasses.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/CameraFrameHooks.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraFrame.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraOnDemand.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/ImageFilters.h"
#include "Runtime/Scripting/ScriptClasses/ScriptRenderHooks.h"

namespace
{
// Without a render manager the node is left out of the list, with no error.
void AddOnRenderObject(ListNode<MonoBehaviour>& node)
{
    if (RenderManager* manager = GetRenderManager())
        manager->AddOnRenderObject(node);
}

// The cast is unchecked: `camera` has to be a Camera.
void AddImageFilter(Component& camera, Component& owner, ImageFilterRenderFunc renderFunc,
                    bool transformsToLDR, bool afterOpaque)
{
    GetCameraImageFilters(static_cast<Camera&>(camera))
        .AddImageFilter(ImageFilter{&owner, renderFunc, transformsToLDR, afterOpaque});
}

// A filter is named here by owner and function alone; the remaining members take their defaults.
void RemoveImageFilter(Component& camera, Component& owner, ImageFilterRenderFunc renderFunc)
{
    GetCameraImageFilters(static_cast<Camera&>(camera)).RemoveImageFilter(ImageFilter{&owner, renderFunc});
}

constexpr ScriptRenderHooks kScriptRenderHooks{.addOnRenderObject = &AddOnRenderObject,
                                               .addImageFilter = &AddImageFilter,
                                               .removeImageFilter = &RemoveImageFilter};

void RenderOnDemandForFrameHooks(Camera& camera, bool keepCurrent)
{
    // The parentheses matter: `|` binds tighter than `?:`, so without them the first flag would
    // become part of the condition.
    RenderCameraOnDemand(camera, kRenderFlagSetRenderTarget | (keepCurrent ? kRenderFlagDontRestore : 0), 0,
                         "");
}

constexpr CameraFrameHooks kCameraFrameHooks{.releaseCamera = &ReleaseCameraFrameData,
                                             .renderOnDemand = &RenderOnDemandForFrameHooks};

constexpr const EngineSubsystem* kRenderPathsSubsystemNeeds[] = {&kCameraSubsystem};
} // namespace

void InstallRenderPaths()
{
    HookSlot<ScriptRenderHooks>::Install(kScriptRenderHooks);
    HookSlot<CameraFrameHooks>::Install(kCameraFrameHooks);
}

// constinit guarantees compile-time initialisation, so other tables can refer to this row whatever
// the order of static initialisation.
constinit const EngineSubsystem kRenderPathsSubsystem = {
    .name = "Render paths", .needs = kRenderPathsSubsystemNeeds, .install = &InstallRenderPaths};
