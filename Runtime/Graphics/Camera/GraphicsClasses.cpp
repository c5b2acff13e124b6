/*
 * Connects the camera-side classes and render state to the layers below them. Installation fills
 * class-registry entries and hands over three tables of function pointers. The functions defined
 * here look up the render manager, and the current camera where they need it, afresh on each call.
 * When that lookup fails, the readers return false and leave the caller's output untouched, so the
 * result must be tested before the output is used.
 */
#include "Runtime/Graphics/Camera/GraphicsClasses.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/Flare.h"
#include "Runtime/Graphics/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/Camera/Halo.h"
#include "Runtime/Graphics/Camera/LODGroup.h"
#include "Runtime/Graphics/Camera/OcclusionPortal.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Camera/Projector.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/Skybox.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderSceneHooks.h"
#include "Runtime/Graphics/Shaders/ShaderSystem.h"
#include "Runtime/Graphics/Textures/CameraTargetHooks.h"
#include "Runtime/Graphics/Textures/TextureReadbackHooks.h"

namespace
{
bool ReadRenderWindowRect(Rectf& rect)
{
    const RenderManager* manager = GetRenderManager();
    if (manager == nullptr)
        return false;
    rect = manager->GetWindowRect();
    return true;
}

constexpr TextureReadbackHooks kTextureReadbackHooks{.getWindowRect = &ReadRenderWindowRect};

// The manager gives the camera as an instance ID, which is looked up on each call rather than kept
// as a pointer. The class ID is compared before the cast because static_cast checks nothing at run
// time. Null covers a missing manager, an ID with no object and an object of another class.
const Camera* CurrentCamera()
{
    const RenderManager* manager = GetRenderManager();
    Object* object = manager != nullptr ? FindObjectInInstanceIDMap(manager->GetCurrentCamera()) : nullptr;
    return object != nullptr && object->GetClassID() == ClassID::Camera ? static_cast<const Camera*>(object)
                                                                        : nullptr;
}

bool ReadCurrentCameraPixelSize(int32_t& width, int32_t& height)
{
    const Camera* camera = CurrentCamera();
    if (camera == nullptr)
        return false;
    // The size comes from the converted integer rectangle, not from separate conversions of the
    // float width and height.
    const RectInt rect = RectfToRectInt(camera->GetScreenViewportRect(true));
    width = rect.width;
    height = rect.height;
    return true;
}

void SetWindowViewport()
{
    GfxDevice* device = GetGfxDevice();
    const RenderManager* manager = GetRenderManager();
    if (device == nullptr || manager == nullptr)
        return;
    RectInt viewport = RectfToRectInt(manager->GetWindowRect());
    // The flip changes the integer copy in place, so it has to come before SetViewport, which is
    // given the rectangle's final values.
    FlipScreenRectIfNeeded(*device, viewport);
    device->SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

bool ReadCurrentCameraWorldToCamera(Matrix4x4f& matrix)
{
    const Camera* camera = CurrentCamera();
    if (camera == nullptr)
        return false;
    matrix = camera->GetWorldToCameraMatrix();
    return true;
}

// The rendering camera as a grab pass needs it: its pixel viewport, the rectangle it renders
// into (the whole intermediate texture while it renders into one), its projection and
// whether it renders in HDR.
bool ReadGrabCamera(GrabCamera& grab)
{
    const Camera* camera = CurrentCamera();
    if (camera == nullptr)
        return false;
    const Rectf viewport = camera->GetScreenViewportRect(true);
    // The viewport size stays in floats here, while the rendering rectangle below is converted to
    // whole pixels.
    grab.viewportWidth = viewport.width;
    grab.viewportHeight = viewport.height;
    grab.renderingRect = RectfToRectInt(camera->GetRenderRectangle());
    grab.projection = camera->GetProjectionMatrix();
    grab.hdr = camera->CalculateUsingHDR();
    return true;
}

// The scene's fog mode is the one the render settings last pushed to the shaders.
constexpr ShaderSceneHooks kShaderSceneHooks{.getSceneFogMode = &GetSceneFogMode,
                                             .getCurrentCamera = &ReadGrabCamera};

constexpr CameraTargetHooks kCameraTargetHooks{.getCurrentCameraPixelSize = &ReadCurrentCameraPixelSize,
                                               .setWindowViewport = &SetWindowViewport,
                                               .getCurrentCameraWorldToCamera =
                                                   &ReadCurrentCameraWorldToCamera};
} // namespace

void InstallGraphicsClasses()
{
    // LabelConstructedClass supplies the basic entry. The callbacks are set on it before the
    // install call, so the registry is handed a complete entry.
    ClassImplementation settings = LabelConstructedClass<GraphicsSettings>();
    settings.init = &InitializeRenderManager;
    settings.cleanup = &CleanupRenderManager;
    InstallClassImplementation(ClassID::GraphicsSettings, settings);
    ClassImplementation camera = LabelConstructedClass<Camera>();
    camera.init = &Camera::InitializeClass;
    InstallClassImplementation(ClassID::Camera, camera);
    ClassImplementation lodGroup = LabelConstructedClass<LODGroup>();
    lodGroup.init = &LODGroup::InitializeClass;
    // LODGroup sets a cleanup as well as an init, like GraphicsSettings above; Camera and
    // Projector set only an init, and Skybox neither.
    lodGroup.cleanup = &LODGroup::CleanupClass;
    InstallClassImplementation(ClassID::LODGroup, lodGroup);
    ClassImplementation projector = LabelConstructedClass<Projector>();
    projector.init = &Projector::InitializeClass;
    InstallClassImplementation(ClassID::Projector, projector);
    // The halo classes are installed by their own source: this call covers HaloManager, Halo and
    // HaloLayer, and gives Halo its class init.
    InstallHaloClasses();
    InstallFlareClasses();
    InstallClassImplementation(ClassID::Skybox, LabelConstructedClass<Skybox>());
    InstallOcclusionClasses();
    // The three hook tables are constants with static storage, so they stay valid for as long as
    // lower layers may call through them.
    HookSlot<TextureReadbackHooks>::Install(kTextureReadbackHooks);
    HookSlot<CameraTargetHooks>::Install(kCameraTargetHooks);
    HookSlot<ShaderSceneHooks>::Install(kShaderSceneHooks);
}

namespace
{
// Dependencies are listed by the address of the other subsystem's row; a further one is added to
// this array.
constexpr const EngineSubsystem* kCameraSubsystemNeeds[] = {&kGraphicsSceneSubsystem};
} // namespace

// constinit makes the compiler reject an initialiser that would have to run at start-up, so other
// static initialisers can read this row in any order. The extern declaration in the header gives
// the const object external linkage.
constinit const EngineSubsystem kCameraSubsystem = {
    .name = "Camera", .needs = kCameraSubsystemNeeds, .install = &InstallGraphicsClasses};
