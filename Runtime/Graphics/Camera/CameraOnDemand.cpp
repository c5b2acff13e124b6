// What scripts ask of a camera outside the frame walk: renders on demand, the cubemap
// renders, making the camera current and clearing its rect. The device and script state a
// render changes is the render sequence's; these bodies cull and render through it.

#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/CullResults.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// Gives 0 when there are no quality settings or no levels; the current level is read only once one
// is known to exist.
int32_t QualityAntiAliasing()
{
    const QualitySettings* quality = TryGetQualitySettings();
    return quality != nullptr && quality->GetLevelCount() > 0 ? quality->GetCurrent().antiAliasing : 0;
}

// A setting of 1 is a single sample per pixel and so counts as no anti-aliasing.
bool AntiAliasingInEffect()
{
    return GetGraphicsCaps().hasMultiSample && QualityAntiAliasing() > 1;
}
} // namespace

// Culls both eyes first and then renders both, each time with the eye's matrices put in place. The
// camera's matrices serve as the carrier, so they and their implicit flags are saved here and
// written back to the fields at the end.
void Camera::RenderStereo(int32_t renderFlags)
{
    const Matrix4x4f worldToCamera = GetWorldToCameraMatrix();
    const Matrix4x4f projection = GetProjectionMatrix();
    const Matrix4x4f cullingProjection = m_CullingProjection;
    const bool implicitWorldToCamera = m_ImplicitWorldToCamera;
    const bool implicitProjection = m_ImplicitProjection;
    const bool implicitCulling = m_ImplicitCullingMatrix;
    // Half the vertical field of view in radians: 60 degrees gives 30 degrees, about 0.5236.
    const float halfAngle = m_FieldOfView * 0.5f / 360.0f * 2.0f * 3.1415927f;
    const float shift = -(m_StereoSeparation / 2.0f / m_StereoConvergence) / (std::tan(halfAngle) * m_Aspect);
    Matrix4x4f eyeWorldToCamera[2];
    Matrix4x4f eyeProjection[2];
    CullResults results[2];
    const auto setEye = [&](int32_t eye)
    {
        SetWorldToCameraMatrix(eyeWorldToCamera[eye]);
        SetProjectionMatrix(eyeProjection[eye]);
    };
    for (int32_t eye = 0; eye < 2; ++eye)
    {
        // -1 for eye 0 and +1 for eye 1, so the two are offset by equal amounts to opposite sides
        // of the camera's own view.
        const float sign = static_cast<float>(2 * eye - 1);
        eyeWorldToCamera[eye] = worldToCamera;
        eyeWorldToCamera[eye].Get(0, 3) += sign * m_StereoSeparation / 2.0f;
        eyeProjection[eye] = projection;
        // This entry multiplies the view-space z. In a perspective projection the divide takes the
        // z out again, so the whole picture slides sideways by the same amount at each depth.
        eyeProjection[eye].Get(0, 2) += sign * shift;
        setEye(eye);
        Cull(results[eye]);
    }
    GfxDevice* device = GetGfxDevice();
    // Asked after the culls, whose script messages may have disabled the camera. The matrices are
    // restored below whether or not anything was drawn.
    if (GetEnabled() && device != nullptr)
    {
        for (int32_t eye = 0; eye < 2; ++eye)
        {
            device->SetStereoTarget(eye);
            // The cull loop ended with the matrices of eye 1, so each eye's pair has to be set
            // again before its render.
            setEye(eye);
            // The first render keeps the intermediate renderers because the second eye still draws
            // them; the second gets the caller's flags unchanged.
            Render(results[eye], eye == 0 ? renderFlags | kRenderFlagKeepIntermediates : renderFlags);
        }
        device->SetStereoTarget(0);
    }
    // The camera's own matrices again; implicit ones are derived afresh when next read.
    m_WorldToCameraMatrix = worldToCamera;
    m_ProjectionMatrix = projection;
    m_CullingProjection = cullingProjection;
    m_ImplicitWorldToCamera = implicitWorldToCamera;
    m_ImplicitProjection = implicitProjection;
    m_ImplicitCullingMatrix = implicitCulling;
    m_DirtyWorldToCamera = implicitWorldToCamera;
    m_DirtyProjection = implicitProjection;
    m_DirtyWorldToClip = true;
}

// Needs the camera's HDR option, a device and support for its default HDR format. Beyond that, the
// quality setting must be exactly 0 unless the path is pre-pass: with a setting of 4, forward
// gives false and pre-pass true. The setting counts here even if the hardware cannot multisample.
bool Camera::CalculateUsingHDR() const
{
    const GfxDevice* device = GetGfxDevice();
    if (!m_HDR || device == nullptr ||
        !GetGraphicsCaps().supportsRenderTextureFormat[device->GetDefaultHDRRTFormat()])
        return false;
    return QualityAntiAliasing() == 0 || CalculateRenderingPath() == kRenderPathPrePass;
}

// The tests are in order of rank: pre-pass requires the texture whatever the anti-aliasing,
// anti-aliasing in effect rules it out for the other paths, and only then do image filters after
// the opaque objects decide.
bool Camera::NeedsIntermediateTexture() const
{
    if (CalculateRenderingPath() == kRenderPathPrePass)
        return true;
    if (AntiAliasingInEffect())
        return false;
    return !m_RenderLoop->GetImageFilters().GetAfterOpaque().empty();
}

bool Camera::IsBackBufferDirect(bool intermediate) const
{
    GfxDevice* device = GetGfxDevice();
    if (intermediate || m_TargetTexture.GetInstanceID() != 0 || device == nullptr ||
        m_TargetColorBuffer[0] != device->GetBackBufferColorSurface())
        return false;
    // The two clear modes leave the colour already in the back buffer, so the camera has to draw
    // over it in place.
    return AntiAliasingInEffect() || m_ClearFlags == kDepthOnly || m_ClearFlags == kDontClear;
}

// The count comes from the target texture and not from the quality settings; a camera without a
// target texture reports 1.
int32_t Camera::GetAntiAliasingSamples() const
{
    const RenderTexture* target = ResolveRenderTexture(m_TargetTexture.GetInstanceID());
    if (target != nullptr && GetGraphicsCaps().hasMultiSample &&
        CalculateRenderingPath() != kRenderPathPrePass)
        return target->GetAntiAliasing();
    return 1;
}

// Makes the camera current, culls and renders it at once. It goes through CustomCull, so a
// disabled camera renders too, and it can run inside a frame that is already open.
void Camera::RenderOnDemand(int32_t renderFlags, int32_t replacementShader, const core::string& tag)
{
    RenderManager* manager = GetRenderManager();
    const int32_t previousCamera = manager != nullptr ? manager->GetCurrentCamera() : 0;
    if (manager != nullptr)
        manager->SetCurrentCamera(GetInstanceID());
    // Done before the cull, so that the culling and the drawing use the same aspect.
    if (m_ImplicitAspect)
        ResetAspect();
    CullResults results;
    CustomCull(replacementShader, tag, results);
    GfxDevice* device = GetGfxDevice();
    // Only a frame begun here is ended here; inside an outer frame, both calls are left to whoever
    // opened it.
    const bool beganFrame = device != nullptr && !device->IsInsideFrame();
    if (beganFrame)
        device->BeginFrame();
    Render(results, renderFlags | (replacementShader != 0 ? kRenderFlagOnDemand | kRenderFlagReplacementShader
                                                          : kRenderFlagOnDemand));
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
    // Stays 0 when there is no render manager.
    int32_t currentCamera = 0;
    RenderTexture* activeTexture = nullptr;
    Matrix4x4f world;
    Matrix4x4f view;
    Matrix4x4f projection;
};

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
        // Minus the rotated position, so that the camera's own position maps to the origin. For
        // face +Z and the position (1, 2, 3) the column is (-1, 2, 3), and the point (1, 2, 4),
        // one unit ahead, gets z = -1.
        matrix.Get(row, 3) = -(axis[0] * position.x + axis[1] * position.y + axis[2] * position.z);
    }
    return matrix;
}
} // namespace

// Renders straight into the faces of a cube render texture, so no pixels are read back.
bool Camera::RenderToCubemap(RenderTexture& texture, int32_t faceMask)
{
    if (texture.GetDimension() != kTexDimCube)
    {
        ErrorStringObject("Render texture must be a cubemap", texture.GetInstanceID());
        return false;
    }
    if (!GetGraphicsCaps().hasRenderToCubemap)
        return false;
    return RenderCubeFaces(texture, faceMask, nullptr);
}

// Renders each face into a temporary flat texture and reads it back into the cubemap. The checks
// come first, so a refused call leaves the cubemap as it was.
bool Camera::RenderToCubemap(Cubemap* cubemap, int32_t faceMask)
{
    if (cubemap == nullptr)
    {
        ErrorString("Cubemap is null");
        return false;
    }
    if (cubemap->GetTextureFormat() != kTexFormatRGB24 && cubemap->GetTextureFormat() != kTexFormatARGB32)
    {
        ErrorStringObject("Unsupported cubemap format - needs to be ARGB32 or RGB24",
                          cubemap->GetInstanceID());
        return false;
    }
    RenderTexturePool* pool = GetRenderTexturePool();
    if (!RenderTexture::IsEnabled() || pool == nullptr)
        return false;
    const int32_t size = cubemap->GetDataWidth();
    RenderTexture* texture = pool->GetTemporary(size, size, 1, 0, 0, 0, 1);
    if (texture == nullptr)
    {
        ErrorStringObject("Error while rendering to cubemap - failed to get temporary render texture",
                          cubemap->GetInstanceID());
        return false;
    }
    const bool rendered = RenderCubeFaces(*texture, faceMask, cubemap);
    // Given back before the result is looked at, so the failing path returns it to the pool as
    // well.
    pool->ReleaseTemporary(texture);
    if (!rendered)
        return false;
    cubemap->SetStoredColorSpace(1);
    cubemap->UpdateImageData();
    return true;
}

// Shared by both kinds of cubemap: readInto is null when the texture itself has the faces. It
// borrows the camera's own settings for the renders, so each return after they are changed has to
// go through "restore".
bool Camera::RenderCubeFaces(RenderTexture& texture, int32_t faceMask, Cubemap* readInto)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    const CameraRenderState state = SaveRenderState(*device);
    if (RenderManager* manager = GetRenderManager())
        manager->SetCurrentCamera(GetInstanceID());
    const int32_t target = m_TargetTexture.GetInstanceID();
    const bool implicitAspect = m_ImplicitAspect;
    const int32_t path = m_RenderingPath;
    const float fieldOfView = m_FieldOfView;
    const float aspect = m_Aspect;
    m_TargetTexture.SetInstanceID(texture.GetInstanceID());
    // A square 90 degree view covers exactly one cube face, so the six faces meet at their edges
    // without gaps.
    SetFieldOfView(90.0f);
    SetAspect(1.0f);
    if (path == kRenderPathPrePass)
        m_RenderingPath = kRenderPathForward;
    const auto restore = [&]
    {
        ResetWorldToCameraMatrix();
        m_RenderingPath = path;
        SetFieldOfView(fieldOfView);
        SetAspect(aspect);
        // Set after SetAspect, so that the saved flag stands whatever the setter does to it.
        m_ImplicitAspect = implicitAspect;
        m_TargetTexture.SetInstanceID(target);
        m_CurrentCubeFace = -1;
        RestoreRenderState(*device, state);
    };
    const bool beganFrame = !device->IsInsideFrame();
    if (beganFrame)
        device->BeginFrame();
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
    // Read once before the loop: scripts run during each face's cull, and all faces must share one
    // viewpoint.
    const Vector3f position = GetPosition();
    const int32_t size = texture.GetWidth();
    for (int32_t face = 0; face < 6; ++face)
    {
        // One bit per face in the order of kCubeFaceRows: 63 renders all six, and 5 renders +X and
        // +Y.
        if ((faceMask & (1 << face)) == 0)
            continue;
        if (readInto == nullptr)
        {
            m_CurrentCubeFace = face;
            RenderTexture::SetActive(&texture, 0, face);
        }
        SetWorldToCameraMatrix(CubeFaceWorldToCamera(face, position));
        CullResults results;
        CustomCull(0, core::string(), results);
        Render(results, kRenderFlagOnDemand);
        // Read before the next face is drawn, because that one goes to the same surface.
        if (readInto != nullptr)
            readInto->ReadPixels(face, 0, 0, size, size, 0, 0, device->GetInvertProjection(), false);
    }
    restore();
    device->SetUserBackfaceMode(false);
    if (beganFrame)
        device->EndFrame();
    return true;
}

// Saves nothing: the camera stays current and its render setup stays in place after the call.
void Camera::SetupCurrent()
{
    if (RenderManager* manager = GetRenderManager())
        manager->SetCurrentCamera(GetInstanceID());
    SetupRender(kRenderFlagOnDemand | kRenderFlagSetRenderTarget);
}
