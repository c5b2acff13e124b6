/*
 * Renders cameras outside the plain frame walk: as a stereo pair, on request from a script, or
 * into the six faces of a cubemap. Each route temporarily changes shared state (the camera's view,
 * the current camera, the device's target and matrices), culls, calls the common camera render and
 * then puts the state back. A device frame is begun and ended in the on-demand and cubemap routes
 * only when none is running, so they can be called in the middle of another render. The cubemap
 * overloads check their target first and share one face loop.
 */
#include "Runtime/Graphics/Camera/RenderPaths/CameraOnDemand.h"

#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"

void RenderCameraStereo(Camera& camera, int32_t renderFlags)
{
    // Taken before any eye matrix is set; both eyes are derived from this copy and the camera gets
    // it back at the end.
    const Camera::ViewState own = camera.GetViewState();
    const float separation = camera.GetStereoSeparation();
    // Half the vertical field of view in radians: 60 degrees gives 30 degrees, about 0.5236.
    const float halfAngle = camera.GetFieldOfView() * 0.5f / 360.0f * 2.0f * 3.1415927f;
    const float shift =
        -(separation / 2.0f / camera.GetStereoConvergence()) / (std::tan(halfAngle) * camera.GetAspect());
    Matrix4x4f eyeWorldToCamera[2];
    Matrix4x4f eyeProjection[2];
    // One result set per eye, because both culls finish before the first draw and must stay valid
    // until their own eye is rendered.
    CullResults results[2];
    const auto setEye = [&](int32_t eye)
    {
        camera.SetWorldToCameraMatrix(eyeWorldToCamera[eye]);
        camera.SetProjectionMatrix(eyeProjection[eye]);
    };
    for (int32_t eye = 0; eye < 2; ++eye)
    {
        const float sign = static_cast<float>(2 * eye - 1);
        eyeWorldToCamera[eye] = own.worldToCamera;
        eyeWorldToCamera[eye].Get(0, 3) += sign * separation / 2.0f;
        eyeProjection[eye] = own.projection;
        eyeProjection[eye].Get(0, 2) += sign * shift;
        setEye(eye);
        CullCamera(camera, results[eye]);
    }
    GfxDevice* device = GetGfxDevice();
    // Tested after the culls, since their script messages can disable the camera. In that case
    // neither eye is drawn, but the view is still restored.
    if (camera.GetEnabled() && device != nullptr)
    {
        for (int32_t eye = 0; eye < 2; ++eye)
        {
            device->SetStereoTarget(eye);
            // The cull loop left the second eye's matrices on the camera, so each eye's are set
            // again before it is drawn.
            setEye(eye);
            // The first eye asks for the intermediates to be kept so that the second can still use
            // them; the second render goes without the flag.
            RenderCamera(camera, results[eye],
                         eye == 0 ? renderFlags | kRenderFlagKeepIntermediates : renderFlags);
        }
        device->SetStereoTarget(0);
    }
    camera.RestoreViewState(own);
}

void RenderCameraOnDemand(Camera& camera, int32_t renderFlags, int32_t replacementShader,
                          const core::string& tag)
{
    RenderManager* manager = GetRenderManager();
    // Remembered because this call may come from a script while another camera is rendering; 0
    // stands in when there is no manager.
    const int32_t previousCamera = manager != nullptr ? manager->GetCurrentCamera() : 0;
    if (manager != nullptr)
        manager->SetCurrentCamera(camera.GetInstanceID());
    // An aspect that was not set explicitly is recomputed before culling, because the frustum
    // depends on it.
    if (camera.IsAspectImplicit())
        camera.ResetAspect();
    CullResults results;
    CustomCullCamera(camera, replacementShader, tag, results);
    GfxDevice* device = GetGfxDevice();
    // Only the call that began the frame ends it; a nested call leaves the outer frame open.
    const bool beganFrame = device != nullptr && !device->IsInsideFrame();
    if (beganFrame)
        device->BeginFrame();
    // The replacement flag is added only for a nonzero shader ID, matching the ID given to the
    // cull above.
    RenderCamera(camera, results,
                 renderFlags | (replacementShader != 0 ? kRenderFlagOnDemand | kRenderFlagReplacementShader
                                                       : kRenderFlagOnDemand));
    // With the don't-restore flag, this camera stays the current one after the call.
    if ((renderFlags & kRenderFlagDontRestore) == 0 && manager != nullptr)
        manager->SetCurrentCamera(previousCamera);
    if (beganFrame)
        device->EndFrame();
}

namespace
{
// The view rotation of each cube face (+X, -X, +Y, -Y, +Z, -Z): its rows right, up, back.
constexpr float kCubeFaceRows[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};

// What a cubemap render changes on the device and the render manager, put back after it.
struct CameraRenderState
{
    int32_t viewport[4] = {};
    int32_t currentCamera = 0;
    RenderTexture* activeTexture = nullptr;
    Matrix4x4f world;
    Matrix4x4f view;
    Matrix4x4f projection;
};

// Must run before the face loop changes anything, since it reads the live device and manager.
CameraRenderState SaveRenderState(const GfxDevice& device)
{
    CameraRenderState state;
    device.GetViewport(state.viewport);
    if (const RenderManager* manager = GetRenderManager())
        state.currentCamera = manager->GetCurrentCamera();
    state.activeTexture = RenderTexture::GetActive();
    state.world = device.GetWorldMatrix();
    state.view = device.GetViewMatrix();
    state.projection = device.GetProjectionMatrix();
    return state;
}

// The viewport and matrices are set after the target is bound, so the saved values are the last
// ones written.
void RestoreRenderState(GfxDevice& device, const CameraRenderState& state)
{
    if (RenderManager* manager = GetRenderManager())
        manager->SetCurrentCamera(state.currentCamera);
    RenderTexture::SetActive(state.activeTexture);
    device.SetViewport(state.viewport[0], state.viewport[1], state.viewport[2], state.viewport[3]);
    device.SetWorldMatrix(state.world);
    device.SetViewMatrix(state.view);
    device.SetProjectionMatrix(state.projection);
}

// The face's rotation times the translation by minus the camera's position.
Matrix4x4f CubeFaceWorldToCamera(int32_t face, const Vector3f& position)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    for (int32_t row = 0; row < 3; ++row)
    {
        const float* axis = kCubeFaceRows[face][row];
        for (int32_t column = 0; column < 3; ++column)
            matrix.Get(row, column) = axis[column];
        // For the +Z face and a camera at (1, 2, 3) the column becomes (-1, 2, 3). The camera's
        // own position then maps to the origin, and the point (1, 2, 8) maps to (0, 0, -5), so
        // what lies ahead has negative z.
        matrix.Get(row, 3) = -(axis[0] * position.x + axis[1] * position.y + axis[2] * position.z);
    }
    return matrix;
}

// The cubemap renders' face loop: into the faces of a cube texture, or (with `readInto`) into
// the two-dimensional texture, each face read back into that cubemap.
bool RenderCubeFaces(Camera& camera, RenderTexture& texture, int32_t faceMask, Cubemap* readInto)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    const CameraRenderState state = SaveRenderState(*device);
    if (RenderManager* manager = GetRenderManager())
        manager->SetCurrentCamera(camera.GetInstanceID());
    const Camera::CubeFaceState own = camera.BeginCubeFaces(texture.GetInstanceID());
    // Shared by the failure exit and the normal end, so both undo the same changes: the camera's
    // first, then the device's.
    const auto restore = [&]
    {
        camera.EndCubeFaces(own);
        RestoreRenderState(*device, state);
    };
    const bool beganFrame = !device->IsInsideFrame();
    if (beganFrame)
        device->BeginFrame();
    // Checked only once a frame is open; on failure the frame begun here is closed before the
    // state is put back.
    if (!device->IsValidState())
    {
        if (beganFrame)
            device->EndFrame();
        restore();
        return false;
    }
    // A cubemap's faces are read back one by one from the texture's single surface.
    if (readInto != nullptr)
        RenderTexture::SetActive(&texture);
    device->SetUserBackfaceMode(true);
    // Read once before the loop, because the loop replaces the camera's view matrix for every
    // face.
    const Vector3f position = camera.GetPosition();
    const int32_t size = texture.GetWidth();
    for (int32_t face = 0; face < 6; ++face)
    {
        // Bit n selects face n: a mask of 5 renders faces 0 and 2, that is +X and +Y. A mask with
        // none of the six bits draws nothing and still returns true.
        if ((faceMask & (1 << face)) == 0)
            continue;
        if (readInto == nullptr)
        {
            // A cube texture needs the matching face bound each time, while the read-back route
            // keeps its single surface for all faces.
            camera.SetCurrentCubeFace(face);
            RenderTexture::SetActive(&texture, 0, face);
        }
        camera.SetWorldToCameraMatrix(CubeFaceWorldToCamera(face, position));
        CullResults results;
        // The on-demand cull is used so that a disabled camera can still fill a cubemap. It runs
        // per face, as each looks in a different direction.
        CustomCullCamera(camera, 0, core::string(), results);
        RenderCamera(camera, results, kRenderFlagOnDemand);
        // Must happen before the next pass of the loop, which draws over the same surface.
        if (readInto != nullptr)
            readInto->ReadPixels(face, 0, 0, size, size, 0, 0, device->GetInvertProjection(), false);
    }
    restore();
    device->SetUserBackfaceMode(false);
    if (beganFrame)
        device->EndFrame();
    return true;
}
} // namespace

bool RenderCameraToCubemap(Camera& camera, RenderTexture& texture, int32_t faceMask)
{
    // The face loop binds faces by index, so a texture of another dimension is refused with an
    // error. A device without cubemap rendering just returns false.
    if (texture.GetDimension() != kTexDimCube)
    {
        ErrorStringObject("Render texture must be a cubemap", texture.GetInstanceID());
        return false;
    }
    if (!GetGraphicsCaps().hasRenderToCubemap)
        return false;
    return RenderCubeFaces(camera, texture, faceMask, nullptr);
}

bool RenderCameraToCubemap(Camera& camera, Cubemap* cubemap, int32_t faceMask)
{
    if (cubemap == nullptr)
    {
        ErrorString("Cubemap is null");
        return false;
    }
    // Only these two formats are accepted as destinations for the read-back.
    if (cubemap->GetTextureFormat() != kTexFormatRGB24 && cubemap->GetTextureFormat() != kTexFormatARGB32)
    {
        ErrorStringObject("Unsupported cubemap format - needs to be ARGB32 or RGB24",
                          cubemap->GetInstanceID());
        return false;
    }
    RenderTexturePool* pool = GetRenderTexturePool();
    if (!RenderTexture::IsEnabled() || pool == nullptr)
        return false;
    // The temporary texture matches the cubemap's width on both sides, so one read covers a whole
    // face: a 128-wide cubemap gets a 128 by 128 surface.
    const int32_t size = cubemap->GetDataWidth();
    RenderTexture* texture = pool->GetTemporary(size, size, 1, 0, 0, 0, 1);
    if (texture == nullptr)
    {
        ErrorStringObject("Error while rendering to cubemap - failed to get temporary render texture",
                          cubemap->GetInstanceID());
        return false;
    }
    const bool rendered = RenderCubeFaces(camera, *texture, faceMask, cubemap);
    // Returned to the pool before the result is looked at, so a failed render does not keep it
    // borrowed.
    pool->ReleaseTemporary(texture);
    if (!rendered)
        return false;
    cubemap->SetStoredColorSpace(1);
    // Runs once, after all selected faces have been read back; a failed render returns earlier and
    // skips it.
    cubemap->UpdateImageData();
    return true;
}
