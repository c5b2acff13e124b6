// What the frame reads of a camera's view and puts back after it: the frustum planes, the
// node sets a cull reads, and the view and target states a stereo or cubemap render changes.

#include <cmath>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Scene/RendererScene.h"

namespace
{
// Below this length an axis is treated as zero, so that normalizing it cannot divide by almost
// nothing.
constexpr float kMinimumAxisLength = 1e-5f;
} // namespace

void Camera::GetSceneNodeSets(CullNodeSetView (&sets)[kNodeSetCount]) const
{
    // Emptied first, so a missing renderer scene or terrain manager leaves null pointers with a
    // count of 0, which a walk passes over.
    for (CullNodeSetView& set : sets)
        set = CullNodeSetView{};
    if (const RendererScene* rendererScene = GetRendererScene())
    {
        sets[kStaticNodes] = {rendererScene->StaticBounds(), rendererScene->StaticNodes(),
                              rendererScene->StaticNodeCount()};
        sets[kDynamicNodes] = {rendererScene->DynamicBounds(), rendererScene->DynamicNodes(),
                               rendererScene->DynamicNodeCount()};
        const IntermediateRenderers& frame = rendererScene->GetFrameIntermediates();
        sets[kFrameIntermediateNodes] = {frame.GetBoundingBoxes(), frame.GetSceneNodes(),
                                         static_cast<int32_t>(frame.Size())};
    }
    const IntermediateRenderers& own = m_IntermediateRenderers;
    sets[kCameraIntermediateNodes] = {own.GetBoundingBoxes(), own.GetSceneNodes(),
                                      static_cast<int32_t>(own.Size())};
    if (ITerrainManager* terrain = GetITerrainManager())
    {
        CullNodeSetView& terrainNodes = sets[kTerrainNodes];
        terrain->CollectCameraTreeData(terrainNodes.nodes, terrainNodes.bounds, terrainNodes.count);
    }
}

// baseFarDistance is the far plane's distance without farDistance, so a caller can place a far
// plane at another distance d as baseFarDistance + d.
void Camera::CalculateFrustumPlanes(Plane planes[6], const Matrix4x4f& worldToClip, float farDistance,
                                    float& baseFarDistance, bool force) const
{
    ExtractProjectionPlanes(worldToClip, planes);
    // A view matrix set by hand keeps the near and far planes extracted from the matrix, unless
    // the caller forces the rebuild.
    if (!m_ImplicitWorldToCamera && !force)
    {
        baseFarDistance = planes[kPlaneFar].distance - farDistance;
        return;
    }
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    Vector3f axis = cameraToWorld.GetAxisZ();
    const float length = Magnitude(axis);
    axis = length > kMinimumAxisLength ? axis / length : Vector3f::zero;
    const Vector3f position = cameraToWorld.GetPosition();
    // The camera looks along its negative Z axis. At z = 10 with axis (0, 0, 1), near 0.3 and far
    // 100, the near plane has normal (0, 0, -1) and distance 9.7, and the far plane has normal (0,
    // 0, 1) and distance 90, which is zero at z = -90.
    planes[kPlaneNear] = Plane(-axis, Dot(axis, position) - m_NearClip);
    planes[kPlaneFar] = Plane(axis, -Dot(axis, position) + farDistance);
    baseFarDistance = -Dot(axis, position);
}

Camera::ViewState Camera::GetViewState() const
{
    return ViewState{GetWorldToCameraMatrix(), GetProjectionMatrix(), m_CullingProjection,
                     m_ImplicitWorldToCamera,  m_ImplicitProjection,  m_ImplicitCullingMatrix};
}

void Camera::RestoreViewState(const ViewState& state)
{
    m_WorldToCameraMatrix = state.worldToCamera;
    m_ProjectionMatrix = state.projection;
    m_CullingProjection = state.cullingProjection;
    m_ImplicitWorldToCamera = state.implicitWorldToCamera;
    m_ImplicitProjection = state.implicitProjection;
    m_ImplicitCullingMatrix = state.implicitCulling;
    // Implicit matrices are marked dirty and so rebuilt on demand, while explicit ones stay as
    // restored. The combined matrix depends on both and is always rebuilt.
    m_DirtyWorldToCamera = state.implicitWorldToCamera;
    m_DirtyProjection = state.implicitProjection;
    m_DirtyWorldToClip = true;
}

// A 90 degree view with aspect 1 lets six faces cover all directions without gaps. The target id
// is set directly and not through SetTargetTexture, so the camera's registration stays as it is.
// The returned state has to go to EndCubeFaces.
Camera::CubeFaceState Camera::BeginCubeFaces(int32_t cubeTexture)
{
    const CubeFaceState state{m_TargetTexture.GetInstanceID(), m_RenderingPath, m_FieldOfView, m_Aspect,
                              m_ImplicitAspect};
    m_TargetTexture.SetInstanceID(cubeTexture);
    SetFieldOfView(90.0f);
    SetAspect(1.0f);
    if (state.renderingPath == kRenderPathPrePass)
        m_RenderingPath = kRenderPathForward;
    return state;
}

void Camera::EndCubeFaces(const CubeFaceState& state)
{
    ResetWorldToCameraMatrix();
    m_RenderingPath = state.renderingPath;
    SetFieldOfView(state.fieldOfView);
    SetAspect(state.aspect);
    // Restored after SetAspect, so that the saved flag stands whatever that call does to it.
    m_ImplicitAspect = state.implicitAspect;
    m_TargetTexture.SetInstanceID(state.targetTexture);
    m_CurrentCubeFace = -1;
}
