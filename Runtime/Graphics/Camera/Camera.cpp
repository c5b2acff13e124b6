/*
 * Holds a camera's settings and derives its view, projection and combined clip matrices from them
 * on demand. Setters and transform messages only mark cached matrices stale; the const getters
 * rebuild them at the next read, and the combined matrix pulls in the other two. A matrix set by
 * hand switches off its implicit flag and stays in force until the matching reset. While added to
 * its manager the camera is registered with the render manager, and changes of depth take it out
 * and add it again. Rendering itself is reached through hook tables whose entries may be empty.
 */
#include "Runtime/Graphics/Camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/CameraFrameHooks.h"
#include "Runtime/Graphics/Camera/CameraGUILayerHooks.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/TransferNameConversions.h"

IMPLEMENT_OBJECT_SERIALIZE(Camera)

namespace
{
// The cast is unchecked; it holds because InitializeClass registers this callback for the Camera
// class.
void HandleTransformChanged(Object* receiver, int32_t, MessageData&)
{
    static_cast<Camera*>(receiver)->TransformChanged();
}

// (49, 77, 121, 5) / 255.
constexpr ColorRGBAf kDefaultBackgroundColor{49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f};
} // namespace

Camera::Camera(MemoryLabel label) : Behaviour(label)
{
    if (GfxDevice* device = GetGfxDevice())
    {
        m_TargetColorBuffer[0] = device->GetBackBufferColorSurface();
        m_TargetDepthBuffer = device->GetBackBufferDepthSurface();
    }
}

Camera::~Camera()
{
    // The hook runs in the destructor's body, while the camera's members are still alive for it to
    // read.
    if (const auto release = HookSlot<CameraFrameHooks>::Get().releaseCamera)
        release(*this);
}

void Camera::RenderOnDemand(bool keepCurrent)
{
    // With no hook installed the request does nothing.
    if (const auto render = HookSlot<CameraFrameHooks>::Get().renderOnDemand)
        render(*this, keepCurrent);
}

void Camera::UpdateVelocity()
{
    // Needs a game object with a transform, unlike GetPosition, which falls back to zero.
    const Vector3f position = GetGameObject().GetTransform()->GetPosition();
    // Without a time manager (tools, tests) the camera keeps no velocity.
    const auto* time = static_cast<const TimeManager*>(GetManagerPtrFromContext(kTimeManagerIndex));
    // Distance since the last call times the inverse frame time: 0.5 units at 60 per second gives
    // 30 units per second. It must precede the update of m_LastPosition, or the difference would
    // be zero.
    m_Velocity = time != nullptr ? (position - m_LastPosition) * time->GetInvDeltaTime() : Vector3f::zero;
    m_LastPosition = position;
}

void Camera::RenderGUILayer()
{
    if (const auto render = HookSlot<CameraGUILayerHooks>::Get().renderGUILayer)
        render(*this);
}

void Camera::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &HandleTransformChanged, 0);
    RegisterRenamedField("Camera", "is ortho graphic", "orthographic");
}

void Camera::Reset()
{
    Behaviour::Reset();
    m_ClearFlags = kSkybox;
    m_BackGroundColor = kDefaultBackgroundColor;
    m_NormalizedViewPortRect = Rectf{0.0f, 0.0f, 1.0f, 1.0f};
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_FieldOfView = 60.0f;
    m_Orthographic = false;
    m_OrthographicSize = 5.0f;
    m_Depth = 0.0f;
    m_RenderingPath = kRenderPathUsePlayerSettings;
    m_TargetDisplay = 0;
    m_HDR = false;
    m_Aspect = 1.0f;
    m_SortMode = 0;
    // The fields above were written without their setters, so everything derived from them is
    // marked stale here.
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = true;
}

void Camera::PostLoad(int32_t mode)
{
    Behaviour::PostLoad(mode);
    // Loading may have changed the depth, so a registered camera is taken out and added back, as
    // in SetDepth. Objects loaded on demand skip this.
    if ((mode & kPostLoadLoadedOnDemand) == 0 && IsRegistered())
    {
        GetRenderManager()->RemoveCamera(*this);
        GetRenderManager()->AddCamera(*this);
    }
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = true;
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::CheckConsistency()
{
    Behaviour::CheckConsistency();
    m_RenderingPath = std::clamp<int32_t>(m_RenderingPath, kRenderPathUsePlayerSettings, kRenderPathPrePass);
    // An orthographic camera may keep a zero or negative near plane; a perspective one may not.
    if (!m_Orthographic && m_NearClip < 0.01f)
        m_NearClip = 0.01f;
    // Must follow the near clamp, since it builds on the result: a perspective camera with near
    // and far both 0 ends with 0.01 and 0.02.
    if (m_FarClip < m_NearClip + 0.01f)
        m_FarClip = m_NearClip + 0.01f;
}

bool Camera::IsRegistered() const
{
    // Both parts matter: callers use GetRenderManager() without a null check once this returns
    // true.
    return IsAddedToManager() && GetRenderManager() != nullptr;
}

void Camera::AddToManager()
{
    if (RenderManager* manager = GetRenderManager())
        manager->AddCamera(*this);
    if (m_ImplicitAspect)
        ResetAspect();
    // Starting from the current position keeps the first UpdateVelocity from measuring a jump from
    // wherever the camera was before.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f::zero;
    const ScreenManager* screen = GetScreenManager();
    // Without a screen manager one display is assumed, so display 0 stays enabled and display 1
    // disables the camera.
    const int32_t displays = screen != nullptr ? screen->GetDisplayCount() : 1;
    // Comparing in 64 bits keeps both values intact whatever the signedness of the index.
    if (static_cast<int64_t>(m_TargetDisplay) >= displays)
        SetEnabled(false);
}

void Camera::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManager())
        manager->RemoveCamera(*this);
}

void Camera::SetDepth(float depth)
{
    // Stored before the camera is added back, so the manager sees the new depth when it takes the
    // camera in.
    m_Depth = depth;
    if (IsRegistered())
    {
        GetRenderManager()->RemoveCamera(*this);
        GetRenderManager()->AddCamera(*this);
    }
}

void Camera::SetLayerCullDistances(const float distances[kLayerCount])
{
    // The parameter is really a pointer, so the compiler does not check its length; the caller
    // must supply kLayerCount floats.
    std::copy(distances, distances + kLayerCount, m_LayerCullDistances);
}

void Camera::SetReplacementShader(int32_t shader, const core::string& tag)
{
    m_ReplacementShader = shader;
    m_ReplacementTag = tag;
}

void Camera::ResetReplacementShader()
{
    // Shader 0 stands for no replacement.
    m_ReplacementShader = 0;
    m_ReplacementTag.clear();
}

// The clip matrix contains the projection, so both go stale together. While a projection set by
// hand is in force, the projection flag just stays pending and the getter leaves the matrix alone.
void Camera::MarkProjectionDirty()
{
    m_DirtyProjection = true;
    m_DirtyWorldToClip = true;
}

void Camera::SetFieldOfView(float degrees)
{
    m_FieldOfView = degrees;
    MarkProjectionDirty();
}

void Camera::SetNear(float distance)
{
    m_NearClip = distance;
    MarkProjectionDirty();
}

void Camera::SetFar(float distance)
{
    m_FarClip = distance;
    MarkProjectionDirty();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    MarkProjectionDirty();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    MarkProjectionDirty();
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    MarkProjectionDirty();
    // From here on PostLoad and AddToManager leave the aspect alone, until ResetAspect.
    m_ImplicitAspect = false;
}

void Camera::ResetAspect()
{
    const Rectf viewport = GetScreenViewportRect(true);
    // A 1920 by 1080 viewport gives about 1.78; one of zero height gives 1 instead of a division
    // by zero.
    m_Aspect = viewport.height != 0.0f ? viewport.width / viewport.height : 1.0f;
    MarkProjectionDirty();
    m_ImplicitAspect = true;
}

// Takes the planes as parameters, so culling can ask for other planes without disturbing the
// camera's own or the cached matrix.
Matrix4x4f Camera::CalculateImplicitProjection(float nearPlane, float farPlane) const
{
    Matrix4x4f matrix;
    // The orthographic size is half the height: size 5 with aspect 2 spans -10 to 10 across and -5
    // to 5 up.
    if (m_Orthographic)
        matrix.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
                        m_OrthographicSize, nearPlane, farPlane);
    else
        matrix.SetPerspective(m_FieldOfView, m_Aspect, nearPlane, farPlane);
    return matrix;
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    // A projection set by hand is returned as it is, even with the flag set. The reference is to
    // the cached member, so its contents change with later updates.
    if (m_DirtyProjection && m_ImplicitProjection)
    {
        m_ProjectionMatrix = CalculateImplicitProjection(m_NearClip, m_FarClip);
        m_DirtyProjection = false;
    }
    return m_ProjectionMatrix;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjection = false;
    m_DirtyWorldToClip = true;
    // Oblique near planes (third row, columns 0 and 1) would tilt the culling planes.
    if (matrix.Get(2, 0) == 0.0f && matrix.Get(2, 1) == 0.0f)
    {
        m_CullingProjection = matrix;
        m_ImplicitCullingMatrix = false;
    }
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjection = true;
    m_ImplicitCullingMatrix = true;
    // The cache still holds the matrix set by hand, so it has to be rebuilt at the next read.
    MarkProjectionDirty();
}

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    if (m_DirtyWorldToCamera && m_ImplicitWorldToCamera)
    {
        Matrix4x4f flipZ;
        // View space looks down negative z while the transform looks down positive z: a point 10
        // units ahead gets z = -10. The flip stands on the left so that it applies after the move
        // into local space.
        flipZ.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        const GameObject* gameObject = GetGameObjectOrNull();
        const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
        m_WorldToCameraMatrix =
            transform != nullptr ? flipZ * transform->GetWorldToLocalMatrixNoScale() : flipZ;
        m_DirtyWorldToCamera = false;
    }
    return m_WorldToCameraMatrix;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    // Later transform changes still set the stale flag, but the getter ignores it until
    // ResetWorldToCameraMatrix.
    m_ImplicitWorldToCamera = false;
    m_DirtyWorldToClip = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCamera = true;
    m_DirtyWorldToCamera = true;
    m_DirtyWorldToClip = true;
}

// Inverted anew on each call, from a view matrix that is brought up to date first.
Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    Matrix4x4f inverse;
    Matrix4x4f::Invert(GetWorldToCameraMatrix(), inverse);
    return inverse;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    if (m_DirtyWorldToClip)
    {
        // The view applies first, then the projection. Code that changes either factor must also
        // set m_DirtyWorldToClip, or this product stays old.
        m_WorldToClipMatrix = GetProjectionMatrix() * GetWorldToCameraMatrix();
        m_DirtyWorldToClip = false;
    }
    return m_WorldToClipMatrix;
}

Matrix4x4f Camera::GetCullingProjection(float nearPlane) const
{
    if (m_ImplicitCullingMatrix)
        return CalculateImplicitProjection(nearPlane, m_FarClip);
    // The stored projection re-derived for another near plane: the frustum's size and
    // centre at the camera's near plane, scaled to the new one.
    const Matrix4x4f& c = m_CullingProjection;
    const float n = m_NearClip;
    const float f = m_FarClip;
    // Frustum extents grow in proportion to distance: with n = 0.3 and a new near of 0.6, t is 2.
    // The camera's near plane must not be zero here.
    const float t = nearPlane / n;
    const float width = 2.0f * n / c.Get(0, 0);
    const float height = 2.0f * n / c.Get(1, 1);
    // (c02 + 1) / 2 is the share of the width lying right of the axis, and that minus 1 is the
    // signed left share. A centred frustum has c02 = 0, giving 0.5 and -0.5; c02 = 0.5 gives 0.75
    // and -0.25.
    const float right = t * (width * ((c.Get(0, 2) + 1.0f) * 0.5f));
    const float left = t * (width * ((c.Get(0, 2) + 1.0f) * 0.5f - 1.0f));
    const float top = t * (height * ((c.Get(1, 2) + 1.0f) * 0.5f));
    const float bottom = t * (height * ((c.Get(1, 2) + 1.0f) * 0.5f - 1.0f));
    Matrix4x4f result;
    // Extents and near plane were scaled alike, so the x and y terms come out as in the stored
    // matrix: c00 = 1 and near 0.3 give a width of 0.6, at near 0.6 a width of 1.2, and 2 * 0.6 /
    // 1.2 is 1 again.
    result.Get(0, 0) = 2.0f * nearPlane / (right - left);
    result.Get(0, 2) = (right + left) / (right - left);
    result.Get(1, 1) = 2.0f * nearPlane / (top - bottom);
    result.Get(1, 2) = (top + bottom) / (top - bottom);
    // These two terms take depth -nearPlane to -1 and -f to 1 after the divide by w.
    result.Get(2, 2) = -(nearPlane + f) / (f - nearPlane);
    result.Get(2, 3) = -(2.0f * f * nearPlane) / (f - nearPlane);
    result.Get(3, 2) = -1.0f;
    return result;
}

Matrix4x4f Camera::GetCullingProjectionWithNearFar(float nearPlane, float farPlane) const
{
    // Uses the camera's settings even when a projection or culling matrix was set by hand.
    return CalculateImplicitProjection(nearPlane, farPlane);
}

namespace
{
// A projection set by hand whose upper-left 3 x 3 block is diagonal gives its own planes.
bool HasOffDiagonalTerms(const Matrix4x4f& p)
{
    // Checks just the upper-left block, so the translation column is allowed. An off-centre
    // perspective has terms in column 2 and counts as off-diagonal.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (row != column && p.Get(row, column) != 0.0f)
                return true;
    return false;
}
} // namespace

float Camera::GetProjectionNear() const
{
    const Matrix4x4f& p = GetProjectionMatrix();
    if (m_ImplicitProjection || HasOffDiagonalTerms(p))
        return m_NearClip;
    // The near plane is the sum of the third and fourth rows, and its offset over the normal's
    // length is the distance. For a perspective of near 1 and far 3, the terms -2, -3 and -1 give
    // a normal z of -3 and an offset of -3, hence 1.
    const Vector3f normal(p.Get(2, 0) + p.Get(3, 0), p.Get(2, 1) + p.Get(3, 1), p.Get(2, 2) + p.Get(3, 2));
    return -(p.Get(2, 3) + p.Get(3, 3)) / Magnitude(normal);
}

float Camera::GetProjectionFar() const
{
    const Matrix4x4f& p = GetProjectionMatrix();
    if (m_ImplicitProjection || HasOffDiagonalTerms(p))
        return m_FarClip;
    // The far plane is the fourth row minus the third: in the same perspective the normal z is -1
    // + 2 = 1 and the offset 0 + 3, hence 3.
    const Vector3f normal(p.Get(3, 0) - p.Get(2, 0), p.Get(3, 1) - p.Get(2, 1), p.Get(3, 2) - p.Get(2, 2));
    return (p.Get(3, 3) - p.Get(2, 3)) / Magnitude(normal);
}

Vector3f Camera::GetPosition() const
{
    const GameObject* gameObject = GetGameObjectOrNull();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f::zero;
}

// The projection does not depend on the transform, so its flag is left alone.
void Camera::TransformChanged()
{
    m_DirtyWorldToCamera = true;
    m_DirtyWorldToClip = true;
}

bool Camera::IsValidToRender() const
{
    const Rectf& r = m_NormalizedViewPortRect;
    if (r.width <= 1e-5f || r.height <= 1e-5f)
        return false;
    // Rejects a viewport wholly outside the unit square, edges included: x = -0.5 with width 0.5
    // fails, with width 0.6 it passes.
    if (r.x >= 1.0f || r.x + r.width <= 0.0f || r.y >= 1.0f || r.y + r.height <= 0.0f)
        return false;
    if (m_NearClip >= m_FarClip)
        return false;
    // A negative size passes, as only its magnitude counts, and the near plane may be zero or
    // negative here.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 1e-6f;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 1e-6f;
}

void Camera::CopyFrom(const Camera& other)
{
    const GameObject* otherObject = other.GetGameObjectOrNull();
    GameObject* gameObject = GetGameObjectOrNull();
    if (otherObject != nullptr && gameObject != nullptr)
    {
        const Transform* source = otherObject->GetTransform();
        Transform* transform = gameObject->GetTransform();
        if (source != nullptr && transform != nullptr)
        {
            // The transform is written before the matrices and flags are copied, so stale marks
            // raised by moving it are replaced by the other camera's state below.
            transform->SetLocalScale(source->GetLocalScale());
            transform->SetPosition(source->GetPosition());
            transform->SetRotation(NormalizeSafe(source->GetRotation()));
        }
        // The layer is copied even when either object has no transform.
        gameObject->SetLayer(otherObject->GetLayer());
    }
    m_ClearFlags = other.m_ClearFlags;
    m_BackGroundColor = other.m_BackGroundColor;
    m_NormalizedViewPortRect = other.m_NormalizedViewPortRect;
    m_CullingMask = other.m_CullingMask;
    m_EventMask = other.m_EventMask;
    m_Depth = other.m_Depth;
    // Copied together with the last position, so the next UpdateVelocity measures from where the
    // other camera was last sampled.
    m_Velocity = other.m_Velocity;
    m_LastPosition = other.m_LastPosition;
    m_OrthographicSize = other.m_OrthographicSize;
    m_FieldOfView = other.m_FieldOfView;
    m_NearClip = other.m_NearClip;
    m_FarClip = other.m_FarClip;
    m_Aspect = other.m_Aspect;
    // Each cached matrix travels with its stale and implicit flags; a matrix the other camera had
    // not rebuilt yet arrives stale and is rebuilt here from this camera's own transform and
    // settings.
    m_WorldToCameraMatrix = other.m_WorldToCameraMatrix;
    m_ProjectionMatrix = other.m_ProjectionMatrix;
    m_WorldToClipMatrix = other.m_WorldToClipMatrix;
    m_DirtyWorldToCamera = other.m_DirtyWorldToCamera;
    m_DirtyProjection = other.m_DirtyProjection;
    m_DirtyWorldToClip = other.m_DirtyWorldToClip;
    m_ImplicitWorldToCamera = other.m_ImplicitWorldToCamera;
    m_ImplicitProjection = other.m_ImplicitProjection;
    m_ImplicitAspect = other.m_ImplicitAspect;
    m_Orthographic = other.m_Orthographic;
    m_TargetTexture = other.m_TargetTexture;
    m_CurrentTargetTexture = other.m_CurrentTargetTexture;
    // Copies the whole array, not just the first m_TargetColorBufferCount surfaces.
    std::copy(other.m_TargetColorBuffer, other.m_TargetColorBuffer + kMaxColorBuffers, m_TargetColorBuffer);
    m_TargetColorBufferCount = other.m_TargetColorBufferCount;
    m_TargetDepthBuffer = other.m_TargetDepthBuffer;
    m_TargetBuffersTexture = other.m_TargetBuffersTexture;
    m_ReplacementShader = other.m_ReplacementShader;
    m_ReplacementTag = other.m_ReplacementTag;
    m_DepthTextureMode = other.m_DepthTextureMode;
    m_ClearStencilAfterLightingPass = other.m_ClearStencilAfterLightingPass;
    m_StereoSeparation = other.m_StereoSeparation;
    m_StereoConvergence = other.m_StereoConvergence;
    m_TargetDisplay = other.m_TargetDisplay;
    m_RenderingPath = other.m_RenderingPath;
    std::copy(other.m_LayerCullDistances, other.m_LayerCullDistances + kLayerCount, m_LayerCullDistances);
    m_SortMode = other.m_SortMode;
    m_LayerCullSpherical = other.m_LayerCullSpherical;
    m_OcclusionCulling = other.m_OcclusionCulling;
}
