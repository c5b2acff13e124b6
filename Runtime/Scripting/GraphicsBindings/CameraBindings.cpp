// VexelEngine.Camera: the camera's settings, matrices, viewports and targets, the space
// conversions, the camera lists of the render manager, renders on demand and the oblique
// projection. `this` is converted first everywhere (a dead camera raises before anything
// changes); optional object arguments give null or 0 when they do not resolve.

#include <cmath>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObjectQueries.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraOnDemand.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRenderSetup.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
// Exposes the native Camera to scripts through one table of calls. Plain properties are generated
// from member pointers by kGet, kSet and kCall, while functions and lambdas cover those that need
// array checks, optional objects or a choice of path. Each call on a camera goes through
// kCameraOf, which yields the native object or raises. The camera lists and the current camera are
// held by the render manager as instance IDs, and are turned into wrappers only when a script
// asks.
constexpr auto kCameraOf = &ScriptingObjectToNativeOrRaise<Camera>;

// The member pointer is a template argument, so each property gets a plain function of its own
// that the table can hold, with the raising conversion built in.
template <auto Member> constexpr auto kGet = ScriptingGetter<kCameraOf, Member>;
template <auto Member> constexpr auto kSet = ScriptingSetter<kCameraOf, Member>;
template <auto Method> constexpr auto kCall = ScriptingMemberCall<kCameraOf, Method>;

// A camera-space or screen-space conversion: (self, ref Vector3, out Vector3).
template <Vector3f (Camera::*Convert)(const Vector3f&) const>
void ConvertPoint(ScriptingObjectPtr self, const Vector3f& point, Vector3f* result)
{
    *result = (kCameraOf(self)->*Convert)(point);
}

// Only x and y of the point are used; its z has no effect on the ray.
template <Ray (Camera::*ToRay)(float, float) const>
void PointToRay(ScriptingObjectPtr self, const Vector3f& point, Ray* result)
{
    *result = (kCameraOf(self)->*ToRay)(point.x, point.y);
}

void WorldToScreenPoint(ScriptingObjectPtr self, const Vector3f& point, Vector3f* result)
{
    *result = kCameraOf(self)->WorldToScreenPoint(point);
}

// An object argument that is only stored or passed on: its instance ID while it is alive,
// else 0.
int32_t LiveInstanceID(ScriptingObjectPtr wrapper)
{
    // An ID of 0 stands for no object and skips the lookup. A wrapper can outlive its native
    // object: if it still carries ID 1234 but nothing is found under it, the result is 0, so no
    // stale ID is stored.
    const int32_t id = ScriptingObjectGetInstanceID(wrapper);
    return id != 0 && InstanceIDToObject(id) != nullptr ? id : 0;
}

// Resolves the ID at the moment of the call, so a camera destroyed since it was listed gives a
// null wrapper.
ScriptingObjectPtr WrapperOfCamera(int32_t instanceID)
{
    return Scripting::GetManagedWrapper(DereferencePPtr<Camera>(instanceID));
}

// Counts list entries, including those that no longer resolve, and so equals the number of
// elements FillCameraArray writes. Without a render manager it is 0.
size_t CameraCount()
{
    const RenderManager* manager = GetRenderManager();
    return manager != nullptr ? manager->GetScreenCameras().size() + manager->GetOffscreenCameras().size()
                              : 0;
}

// The screen cameras by depth, then the offscreen ones; a camera that no longer resolves
// is null.
void FillCameraArray(ScriptingArrayPtr array)
{
    const RenderManager* manager = GetRenderManager();
    if (manager == nullptr)
        return;
    // Runs on across both lists: with 3 screen and 2 offscreen cameras, the offscreen ones land at
    // 3 and 4. The length is not tested here, so the array must have room for CameraCount()
    // elements.
    size_t index = 0;
    for (const RenderManager::CameraList* list :
         {&manager->GetScreenCameras(), &manager->GetOffscreenCameras()})
        for (const int32_t id : *list)
            SetScriptingArrayObjectElement(array, index++, WrapperOfCamera(id));
}

// Builds a new array on each call, whereas GetAllCameras fills one that the script can reuse.
ScriptingArrayPtr AllCameras()
{
    ScriptingArrayPtr array =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().camera, CameraCount());
    FillCameraArray(array);
    return array;
}

// The array may be longer than needed: elements past the returned count keep their old contents,
// so the script must go by the count and not by the array's length.
int32_t GetAllCameras(ScriptingArrayPtr cameras)
{
    // Must come before the length test, which uses the unchecked variant.
    RequireNonNull(cameras);
    const size_t count = CameraCount();
    // Tested before anything is written, so an array that is too short is left as it was.
    if (GetScriptingArrayLengthUnchecked(cameras) < count)
        RaiseArgumentException(
            "Passed in array to fill with cameras is to small to hold the number of cameras. "
            "Use Camera.allCamerasCount to get the needed size.");
    FillCameraArray(cameras);
    return static_cast<int32_t>(count);
}

// Null when there is no render manager or when its current camera does not resolve.
ScriptingObjectPtr CurrentCamera()
{
    const RenderManager* manager = GetRenderManager();
    return manager != nullptr ? WrapperOfCamera(manager->GetCurrentCamera()) : nullptr;
}

// Returns a copy. Changing an element does not reach the camera until the script assigns the whole
// array back.
ScriptingArrayPtr LayerCullDistances(ScriptingObjectPtr self)
{
    const float* distances = kCameraOf(self)->GetLayerCullDistances();
    ScriptingArrayPtr array =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().floatSingle, Camera::kLayerCount);
    for (size_t i = 0; i < Camera::kLayerCount; ++i)
        *ScriptingArrayElementAddress<float>(array, i) = distances[i];
    return array;
}

void SetLayerCullDistances(ScriptingObjectPtr self, ScriptingArrayPtr distances)
{
    Camera& camera = *kCameraOf(self);
    RequireNonNull(distances);
    // The length must match exactly, because the setter below receives only a pointer to the first
    // float and cannot tell how many follow.
    if (GetScriptingArrayLengthUnchecked(distances) != Camera::kLayerCount)
        RaiseVexelException(" Array needs to contain exactly 32 floats for layerCullDistances.");
    camera.SetLayerCullDistances(ScriptingArrayElementAddress<float>(distances, 0));
}

// Passes the single color buffer as an array of one, so it takes the same native path as
// SetTargetBuffersMRT.
void SetTargetBuffers(ScriptingObjectPtr self, const CameraRenderBuffer& color,
                      const CameraRenderBuffer& depth)
{
    kCameraOf(self)->SetTargetBuffers(1, &color, depth);
}

void SetTargetBuffersMRT(ScriptingObjectPtr self, ScriptingArrayPtr colors, const CameraRenderBuffer& depth)
{
    Camera& camera = *kCameraOf(self);
    const size_t count = GetScriptingArrayLength(colors);
    // Tested before the address of element 0 is taken, which an empty array does not have. A wrong
    // count is logged and leaves the camera's targets unchanged.
    if (count < 1 || count > Camera::kMaxColorBuffers)
    {
        ErrorString("Invalid color buffer count for SetTargetBuffers");
        return;
    }
    camera.SetTargetBuffers(static_cast<int32_t>(count),
                            ScriptingArrayElementAddress<CameraRenderBuffer>(colors, 0), depth);
}

// With a live camera this makes it the current one. With a null or dead camera it does not raise
// but goes back to no camera and the back buffer.
void SetupCurrent(ScriptingObjectPtr cameraObject)
{
    if (Camera* camera = ScriptingObjectToNative<Camera>(cameraObject))
    {
        SetupCurrentCamera(*camera);
        return;
    }
    // Camera ID 0 stands for none, so CurrentCamera returns null afterwards. The manager and the
    // device are tested separately; either part is done without the other.
    if (RenderManager* manager = GetRenderManager())
        manager->SetCurrentCamera(0);
    if (GfxDevice* device = GetGfxDevice())
    {
        // Held in a local because the call below takes an array of color surfaces, here one of
        // length 1.
        RenderSurfaceHandle color = device->GetBackBufferColorSurface();
        device->SetRenderTargets(1, &color, device->GetBackBufferDepthSurface(), 0, -1);
        // Set along with the surfaces, so that the device's notion of the active render texture
        // agrees with the back buffer just bound.
        device->SetActiveRenderTexture(nullptr);
    }
}

// A dead camera raises, but a missing texture is only logged and gives 0, the same value as a
// render that failed.
MonoBoolean RenderToCubemapRT(ScriptingObjectPtr self, ScriptingObjectPtr textureObject, int32_t faceMask)
{
    Camera& camera = *kCameraOf(self);
    RenderTexture* texture = ScriptingObjectToNative<RenderTexture>(textureObject);
    if (texture == nullptr)
    {
        ErrorString("Cubemap must not be null");
        return 0;
    }
    return RenderCameraToCubemap(camera, *texture, faceMask) ? 1 : 0;
}

// Differs from RenderToCubemapRT in the target's class, which selects another overload of
// RenderCameraToCubemap. The failures are handled alike.
MonoBoolean RenderToCubemapTexture(ScriptingObjectPtr self, ScriptingObjectPtr cubemapObject,
                                   int32_t faceMask)
{
    Camera& camera = *kCameraOf(self);
    Cubemap* cubemap = ScriptingObjectToNative<Cubemap>(cubemapObject);
    if (cubemap == nullptr)
    {
        ErrorString("Cubemap must not be null");
        return 0;
    }
    return RenderCameraToCubemap(camera, cubemap, faceMask) ? 1 : 0;
}

// The two objects are treated differently: a dead self raises, while a missing source is logged
// and leaves the camera as it was.
void CopyFrom(ScriptingObjectPtr self, ScriptingObjectPtr other)
{
    Camera& camera = *kCameraOf(self);
    const Camera* source = ScriptingObjectToNative<Camera>(other);
    if (source == nullptr)
    {
        ErrorString("Camera to copy from must not be null");
        return;
    }
    camera.CopyFrom(*source);
}

// Zero stays zero, which matters to CalculateObliqueMatrix: a plane that faces straight along the
// view axis then picks the middle of the far side and not a corner.
float Sign(float value)
{
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}

// The projection whose near plane is the camera-space plane: row 2 becomes plane * s - row 3
// with s = 2 / dot(plane, inverse projection * (sign a, sign b, 1, 1)). The camera keeps its
// projection.
void CalculateObliqueMatrix(ScriptingObjectPtr self, const Vector4f& plane, Matrix4x4f* result)
{
    // A copy, so the edits to row 2 below do not touch the camera.
    Matrix4x4f projection = kCameraOf(self)->GetProjectionMatrix();
    Matrix4x4f inverse;
    Matrix4x4f::Invert(projection, inverse);
    // The clip-space point on the far side towards which the plane leans. The scale is chosen so
    // that the new far plane passes through it.
    const float corner[4] = {Sign(plane.x), Sign(plane.y), 1.0f, 1.0f};
    const float* clip = plane.GetPtr();
    float dot = 0.0f;
    // q is one component of that point taken back to camera space, and dot adds up its product
    // with the plane. The full point is never stored.
    for (int row = 0; row < 4; ++row)
    {
        float q = 0.0f;
        for (int column = 0; column < 4; ++column)
            q += inverse.Get(row, column) * corner[column];
        dot += clip[row] * q;
    }
    // Say rows 2 and 3 are (0,0,-2,-3) and (0,0,-1,0), near 1 and far 3, and the plane is
    // (0,0,-1,-2). The corner (0,0,1,1) goes back to (0,0,-1,1/3), dot is 1/3 and scale is 6, so
    // row 2 becomes (0,0,-5,-12). Then z = -2 maps to depth -1, the near plane, and z = -3 still
    // maps to 1.
    const float scale = 2.0f / dot;
    // Only row 2 is written, so row 3 can be read in the same loop.
    for (int column = 0; column < 4; ++column)
        projection.Get(2, column) = clip[column] * scale - projection.Get(3, column);
    // The managed out value is not 16-byte aligned as the native matrix is.
    std::memcpy(static_cast<void*>(result), projection.GetPtr(), sizeof(Matrix4x4f));
}

const ScriptingClassCalls kCamera("VexelEngine.Camera");

// Names and parameter lists must match the managed declarations. Entries without a camera
// argument, such as get_main and GetScreenWidth, do not go through kCameraOf; SetupCurrent accepts
// a missing camera.
const ScriptingInternalCall kCameraCalls[] = {
    kCamera.Call("get_fieldOfView", kGet<&Camera::GetFieldOfView>),
    kCamera.Call("set_fieldOfView", kSet<&Camera::SetFieldOfView>),
    kCamera.Call("get_nearClipPlane", kGet<&Camera::GetNear>),
    kCamera.Call("set_nearClipPlane", kSet<&Camera::SetNear>),
    kCamera.Call("get_farClipPlane", kGet<&Camera::GetFar>),
    kCamera.Call("set_farClipPlane", kSet<&Camera::SetFar>),
    kCamera.Call("get_renderingPath", kGet<&Camera::GetRenderingPath>),
    kCamera.Call("set_renderingPath", kSet<&Camera::SetRenderingPath>),
    kCamera.Call("get_actualRenderingPath", kGet<&Camera::CalculateRenderingPath>),
    kCamera.Call("get_hdr", kGet<&Camera::CalculateUsingHDR>),
    kCamera.Call("set_hdr", kSet<&Camera::SetHDR>),
    kCamera.Call("get_orthographicSize", kGet<&Camera::GetOrthographicSize>),
    kCamera.Call("set_orthographicSize", kSet<&Camera::SetOrthographicSize>),
    kCamera.Call("get_orthographic", kGet<&Camera::GetOrthographic>),
    kCamera.Call("set_orthographic", kSet<&Camera::SetOrthographic>),
    kCamera.Call("get_transparencySortMode", kGet<&Camera::GetTransparencySortMode>),
    kCamera.Call("set_transparencySortMode", kSet<&Camera::SetTransparencySortMode>),
    kCamera.Call("get_depth", kGet<&Camera::GetDepth>),
    kCamera.Call("set_depth", kSet<&Camera::SetDepth>),
    kCamera.Call("get_aspect", kGet<&Camera::GetAspect>),
    kCamera.Call("set_aspect", kSet<&Camera::SetAspect>),
    kCamera.Call("get_cullingMask", kGet<&Camera::GetCullingMask>),
    kCamera.Call("set_cullingMask", kSet<&Camera::SetCullingMask>),
    kCamera.Call("get_eventMask", kGet<&Camera::GetEventMask>),
    kCamera.Call("set_eventMask", kSet<&Camera::SetEventMask>),
    kCamera.Call("INTERNAL_get_backgroundColor", kGet<&Camera::GetBackgroundColor>),
    kCamera.Call("INTERNAL_set_backgroundColor", kSet<&Camera::SetBackgroundColor>),
    kCamera.Call("INTERNAL_get_rect", kGet<&Camera::GetNormalizedViewportRect>),
    kCamera.Call("INTERNAL_set_rect", kSet<&Camera::SetNormalizedViewportRect>),
    kCamera.Call("INTERNAL_get_pixelRect", [](ScriptingObjectPtr self, Rectf* result)
                 { *result = kCameraOf(self)->GetScreenViewportRect(true); }),
    kCamera.Call("INTERNAL_set_pixelRect", kSet<&Camera::SetScreenViewportRect>),
    kCamera.Call("get_targetTexture",
                 [](ScriptingObjectPtr self)
                 {
                     // The camera keeps its target as an ID, so a render texture destroyed in the
                     // meantime reads as null.
                     return Scripting::GetManagedWrapper(
                         DereferencePPtr<RenderTexture>(kCameraOf(self)->GetTargetTexture()));
                 }),
    kCamera.Call("set_targetTexture",
                 [](ScriptingObjectPtr self, ScriptingObjectPtr texture)
                 {
                     // Converted in a statement of its own, so a dead camera raises before the
                     // texture is looked at. A null or dead texture is passed on as a null
                     // pointer.
                     Camera& camera = *kCameraOf(self);
                     camera.SetTargetTexture(ScriptingObjectToNative<RenderTexture>(texture));
                 }),
    kCamera.Call("SetTargetBuffersImpl", &SetTargetBuffers),
    kCamera.Call("SetTargetBuffersMRTImpl", &SetTargetBuffersMRT),
    kCamera.Call("get_pixelWidth",
                 [](ScriptingObjectPtr self) { return kCameraOf(self)->GetScreenViewportRect(true).width; }),
    kCamera.Call("get_pixelHeight",
                 [](ScriptingObjectPtr self) { return kCameraOf(self)->GetScreenViewportRect(true).height; }),
    kCamera.Call("INTERNAL_get_cameraToWorldMatrix", kGet<&Camera::GetCameraToWorldMatrix>),
    kCamera.Call("INTERNAL_get_worldToCameraMatrix", kGet<&Camera::GetWorldToCameraMatrix>),
    kCamera.Call("INTERNAL_set_worldToCameraMatrix", kSet<&Camera::SetWorldToCameraMatrix>),
    kCamera.Call("INTERNAL_CALL_ResetWorldToCameraMatrix", kCall<&Camera::ResetWorldToCameraMatrix>),
    kCamera.Call("INTERNAL_get_projectionMatrix", kGet<&Camera::GetProjectionMatrix>),
    kCamera.Call("INTERNAL_set_projectionMatrix", kSet<&Camera::SetProjectionMatrix>),
    kCamera.Call("INTERNAL_CALL_ResetProjectionMatrix", kCall<&Camera::ResetProjectionMatrix>),
    kCamera.Call("INTERNAL_CALL_ResetAspect", kCall<&Camera::ResetAspect>),
    kCamera.Call("INTERNAL_get_velocity", kGet<&Camera::GetVelocity>),
    kCamera.Call("get_clearFlags", kGet<&Camera::GetClearFlags>),
    kCamera.Call("set_clearFlags", kSet<&Camera::SetClearFlags>),
    kCamera.Call("get_stereoEnabled", kGet<&Camera::IsStereoEnabled>),
    kCamera.Call("get_stereoSeparation", kGet<&Camera::GetStereoSeparation>),
    kCamera.Call("set_stereoSeparation", kSet<&Camera::SetStereoSeparation>),
    kCamera.Call("get_stereoConvergence", kGet<&Camera::GetStereoConvergence>),
    kCamera.Call("set_stereoConvergence", kSet<&Camera::SetStereoConvergence>),
    kCamera.Call("INTERNAL_CALL_WorldToScreenPoint", &WorldToScreenPoint),
    kCamera.Call("INTERNAL_CALL_WorldToViewportPoint", &ConvertPoint<&Camera::WorldToViewportPoint>),
    kCamera.Call("INTERNAL_CALL_ViewportToWorldPoint", &ConvertPoint<&Camera::ViewportToWorldPoint>),
    kCamera.Call("INTERNAL_CALL_ScreenToWorldPoint", &ConvertPoint<&Camera::ScreenToWorldPoint>),
    kCamera.Call("INTERNAL_CALL_ScreenToViewportPoint", &ConvertPoint<&Camera::ScreenToViewportPoint>),
    kCamera.Call("INTERNAL_CALL_ViewportToScreenPoint", &ConvertPoint<&Camera::ViewportToScreenPoint>),
    kCamera.Call("INTERNAL_CALL_ViewportPointToRay", &PointToRay<&Camera::ViewportPointToRay>),
    kCamera.Call("INTERNAL_CALL_ScreenPointToRay", &PointToRay<&Camera::ScreenPointToRay>),
    kCamera.Call("get_main", [] { return Scripting::GetManagedWrapper(FindMainCamera()); }),
    kCamera.Call("get_current", &CurrentCamera),
    kCamera.Call("get_allCameras", &AllCameras),
    kCamera.Call("get_allCamerasCount", [] { return static_cast<int32_t>(CameraCount()); }),
    kCamera.Call("GetAllCameras", &GetAllCameras),
    kCamera.Call("GetScreenWidth", [] { return static_cast<float>(GetScreenManager()->GetWidth()); }),
    kCamera.Call("GetScreenHeight", [] { return static_cast<float>(GetScreenManager()->GetHeight()); }),
    kCamera.Call("DoClear", kCall<&Camera::DoClear>),
    kCamera.Call("Render", [](ScriptingObjectPtr self)
                 { RenderCameraOnDemand(*kCameraOf(self), kRenderFlagSetRenderTarget, 0, ""); }),
    kCamera.Call("RenderWithShader",
                 [](ScriptingObjectPtr self, ScriptingObjectPtr shader, ScriptingStringPtr tag)
                 {
                     // C++ does not fix the order in which the arguments of one call are
                     // evaluated. Converting the camera here makes sure that it raises before the
                     // shader and the tag are resolved.
                     Camera& camera = *kCameraOf(self);
                     RenderCameraOnDemand(camera, kRenderFlagSetRenderTarget, LiveInstanceID(shader),
                                          ScriptingStringToStd(tag));
                 }),
    kCamera.Call("SetReplacementShader",
                 [](ScriptingObjectPtr self, ScriptingObjectPtr shader, ScriptingStringPtr tag)
                 {
                     // The same order as in RenderWithShader. The camera receives an ID and not a
                     // pointer, and a dead shader arrives as 0.
                     Camera& camera = *kCameraOf(self);
                     camera.SetReplacementShader(LiveInstanceID(shader), ScriptingStringToStd(tag));
                 }),
    kCamera.Call("INTERNAL_CALL_ResetReplacementShader", kCall<&Camera::ResetReplacementShader>),
    kCamera.Call("get_useOcclusionCulling", kGet<&Camera::GetOcclusionCulling>),
    kCamera.Call("set_useOcclusionCulling", kSet<&Camera::SetOcclusionCulling>),
    kCamera.Call("RenderDontRestore",
                 [](ScriptingObjectPtr self) {
                     // The same render as Render, with the flag added that leaves out the restore
                     // afterwards.
                     RenderCameraOnDemand(*kCameraOf(self),
                                          kRenderFlagSetRenderTarget | kRenderFlagDontRestore, 0, "");
                 }),
    kCamera.Call("SetupCurrent", &SetupCurrent),
    kCamera.Call("Internal_RenderToCubemapRT", &RenderToCubemapRT),
    kCamera.Call("Internal_RenderToCubemapTexture", &RenderToCubemapTexture),
    kCamera.Call("get_layerCullDistances", &LayerCullDistances),
    kCamera.Call("set_layerCullDistances", &SetLayerCullDistances),
    kCamera.Call("get_layerCullSpherical", kGet<&Camera::GetLayerCullSpherical>),
    kCamera.Call("set_layerCullSpherical", kSet<&Camera::SetLayerCullSpherical>),
    kCamera.Call("CopyFrom", &CopyFrom),
    kCamera.Call("get_depthTextureMode", kGet<&Camera::GetDepthTextureMode>),
    kCamera.Call("set_depthTextureMode", kSet<&Camera::SetDepthTextureMode>),
    kCamera.Call("get_clearStencilAfterLightingPass", kGet<&Camera::GetClearStencilAfterLightingPass>),
    kCamera.Call("set_clearStencilAfterLightingPass", kSet<&Camera::SetClearStencilAfterLightingPass>),
    // Every game object passes the filter.
    kCamera.Call("IsFiltered", [](ScriptingObjectPtr) -> MonoBoolean { return 1; }),
    kCamera.Call("INTERNAL_CALL_CalculateObliqueMatrix", &CalculateObliqueMatrix),
};
// Catches an entry added or dropped by mistake, but not a misspelled name or a wrong signature.
// The number must be changed together with the managed class.
static_assert(sizeof(kCameraCalls) / sizeof(kCameraCalls[0]) == 90,
              "the managed Camera has 90 internal calls");
} // namespace

void AddCameraInternalCalls()
{
    AddScriptingInternalCalls(kCameraCalls);
}
