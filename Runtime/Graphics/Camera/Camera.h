#pragma once

// The component that turns a transform into a view (class ID 20): the view and projection
// matrices, the viewport on its render target, the clear settings, the culling mask and
// distances, the render path and the target (the screen, a render texture or a set of
// render buffers). It is registered with the render manager while it is enabled and its
// game object active. Implicit matrices are rebuilt lazily by their getters when dirty; the
// transform-changed message and the setters mark what depends on them dirty.
//
// The camera draws nothing itself: the frame (RenderPaths/) culls and renders it, keeping
// the storage of its render loop, image filters and depth textures by camera.
//
// Files: Camera.cpp (state, setters, matrices, life cycle, the GUI layer), CameraTargets.cpp
// (viewports, target rectangles, targets, the HDR and anti-aliasing decisions),
// CameraConversions.cpp (world, viewport and screen space), CameraViews.cpp (frustum
// planes, the node sets a cull reads, the states a stereo or cubemap render puts back),
// CameraClear.cpp (clears and the skybox). Main thread.

#include <cstdint>

#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Core/Utilities/BitField.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Graphics/Camera/CullNodeSets.h"
#include "Runtime/Graphics/Scene/IntermediateRenderer.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Serialize/BitFieldTransfer.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/RectTransfer.h"

template <> struct PPtrClassName<RenderTexture>
{
    static const char* Get() { return "RenderTexture"; }
};

struct Plane;

// A render buffer as scripts hand it over: the render texture that owns the surface (0 for
// the screen) and the surface, null for the back buffer's.
struct CameraRenderBuffer
{
    int32_t renderTexture = 0;
    RenderSurfaceHandle surface = nullptr;
};

class Camera : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID::Camera;
    static constexpr int32_t kMaxColorBuffers = 4;
    static constexpr int32_t kLayerCount = 32;

    enum ClearMode : uint32_t
    {
        kSkybox = 1,
        kSolidColor = 2,
        kDepthOnly = 3,
        kDontClear = 4,
    };

    enum RenderingPath : int32_t
    {
        kRenderPathUsePlayerSettings = -1,
        kRenderPathVertex = 0,
        kRenderPathForward = 1,
        kRenderPathPrePass = 2,
    };

    explicit Camera(MemoryLabel label);
    ~Camera() override;
    DECLARE_OBJECT_SERIALIZE(Camera)
    int32_t GetClassID() const override { return kClassID; }
    void PostLoad(int32_t mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // The class's transform-changed handler and its older field name.
    static void InitializeClass();

    // Clear and culling settings.
    uint32_t GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(uint32_t flags) { m_ClearFlags = flags; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    uint32_t GetCullingMask() const { return m_CullingMask.bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.bits = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    float GetDepth() const { return m_Depth; }
    // Re-sorts the camera among the registered ones when it is registered.
    void SetDepth(float depth);
    int32_t GetRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int32_t path) { m_RenderingPath = path; }
    // As stored; CalculateUsingHDR gives the decision.
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    // HDR wanted, the device has its HDR render-texture format, and no anti-aliasing unless
    // the path is deferred.
    bool CalculateUsingHDR() const;
    // The scene must render off screen: the deferred path, or after-opaque filters (the
    // frame knows whether the camera has any) without the quality level's anti-aliasing on a
    // device with anti-aliased render textures.
    bool NeedsIntermediateTexture(bool hasAfterOpaqueFilters) const;
    // The scene renders straight into the back buffer: no intermediate, no target texture,
    // back-buffer colour surfaces, and anti-aliasing in effect or a clear that keeps what is
    // there (depth only, none).
    bool IsBackBufferDirect(bool intermediate) const;
    // The target texture's anti-aliasing where the device has anti-aliased render textures
    // and the path is not deferred; else 1.
    int32_t GetAntiAliasingSamples() const;
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    void SetOcclusionCulling(bool culling) { m_OcclusionCulling = culling; }
    int32_t GetTransparencySortMode() const { return m_SortMode; }
    void SetTransparencySortMode(int32_t mode) { m_SortMode = mode; }
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    // 0: the far plane.
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[kLayerCount]);
    int32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int32_t mode) { m_DepthTextureMode = mode; }
    bool GetClearStencilAfterLightingPass() const { return m_ClearStencilAfterLightingPass; }
    void SetClearStencilAfterLightingPass(bool clear) { m_ClearStencilAfterLightingPass = clear; }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    void SetStereoSeparation(float separation) { m_StereoSeparation = separation; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    void SetStereoConvergence(float convergence) { m_StereoConvergence = convergence; }
    uint32_t GetTargetDisplay() const { return m_TargetDisplay; }
    void SetTargetDisplay(uint32_t display) { m_TargetDisplay = display; }
    int32_t GetReplacementShader() const { return m_ReplacementShader; }
    const core::string& GetReplacementTag() const { return m_ReplacementTag; }
    // The shader by instance ID, 0 for none.
    void SetReplacementShader(int32_t shader, const core::string& tag);
    void ResetReplacementShader();

    // Projection settings.
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees);
    float GetNear() const { return m_NearClip; }
    void SetNear(float distance);
    float GetFar() const { return m_FarClip; }
    void SetFar(float distance);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic);
    float GetAspect() const { return m_Aspect; }
    // The aspect is no longer derived from the viewport.
    void SetAspect(float aspect);
    // Derives the aspect from the pixel viewport again.
    void ResetAspect();
    bool IsAspectImplicit() const { return m_ImplicitAspect; }

    // Matrices.
    const Matrix4x4f& GetProjectionMatrix() const;
    // Stored as given; without oblique near-plane terms it also becomes the culling
    // projection.
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    bool IsProjectionImplicit() const { return m_ImplicitProjection; }
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    Matrix4x4f GetCameraToWorldMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    // The projection for another near plane (skybox and culling planes).
    Matrix4x4f GetCullingProjection(float nearPlane) const;
    Matrix4x4f GetCullingProjectionWithNearFar(float nearPlane, float farPlane) const;
    // The planes of the projection: the fields, or derived from a projection set by hand.
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    Vector3f GetPosition() const;
    const Vector3f& GetVelocity() const { return m_Velocity; }
    // Marks the world-to-camera and world-to-clip matrices dirty.
    void TransformChanged();

    // Viewports and targets (CameraTargets.cpp).
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    // The pixel rectangle drawn into, clipped to the target.
    Rectf GetScreenViewportRect(bool zeroOrigin = true) const;
    void SetScreenViewportRect(const Rectf& pixels);
    // The pixel rectangle of the target.
    Rectf GetCameraTargetRect(bool zeroOrigin) const;
    Rectf GetRenderRectangle() const;
    int32_t GetTargetTexture() const { return m_TargetTexture.GetInstanceID(); }
    // Null draws to the screen.
    void SetTargetTexture(RenderTexture* texture);
    // Refused with an error, the target unchanged, when the buffers mix render textures and
    // the screen or differ in size.
    void SetTargetBuffers(int32_t count, const CameraRenderBuffer* colorBuffers,
                          const CameraRenderBuffer& depthBuffer);
    int32_t GetTargetColorBufferCount() const { return m_TargetColorBufferCount; }
    RenderSurfaceHandle GetTargetColorBuffer(int32_t index) const { return m_TargetColorBuffer[index]; }
    RenderSurfaceHandle GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    int32_t GetTargetBuffersTexture() const { return m_TargetBuffersTexture; }
    // Binds the target buffers (the target texture's or the screen's surfaces).
    void SetTargetSurfacesActive();
    // The render texture drawn into during a render (0: the target surfaces).
    int32_t GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    void SetCurrentTargetTexture(int32_t texture) { m_CurrentTargetTexture = texture; }
    bool IsValidToRender() const;
    int32_t CalculateRenderingPath() const;
    bool IsStereoEnabled() const;

    // Conversions (CameraConversions.cpp). R is the pixel viewport with zero origin.
    Vector3f WorldToScreenPoint(const Vector3f& world, bool* canProject = nullptr) const;
    Vector3f WorldToViewportPoint(const Vector3f& world) const;
    Vector3f ScreenToWorldPoint(const Vector3f& screen) const;
    Vector3f ViewportToWorldPoint(const Vector3f& viewport) const;
    Vector3f ScreenToViewportPoint(const Vector3f& screen) const;
    Vector3f ViewportToScreenPoint(const Vector3f& viewport) const;
    Ray ScreenPointToRay(float x, float y) const;
    Ray ViewportPointToRay(float x, float y) const;
    float GetFarPlaneWidth() const;
    Vector3f ViewportToCameraPoint(float x, float y, float distance) const;

    // Everything a copy of the other camera needs, but its culling projection and HDR; the
    // camera is not re-registered.
    void CopyFrom(const Camera& other);

    // The six planes of worldToClip; the near and far planes exact from the transform unless
    // the world-to-camera matrix was set by hand (and force is not set). baseFarDistance:
    // the far plane's distance less farDistance.
    void CalculateFrustumPlanes(Plane planes[6], const Matrix4x4f& worldToClip, float farDistance,
                                float& baseFarDistance, bool force) const;

    // Draws the screen-space GUI elements through the GUI layer on the camera's game object,
    // when there is an enabled one (CameraGUILayerHooks).
    void RenderGUILayer();
    // The built-in shader values of this camera on the device: position, camera frames, clip
    // planes, time, projection, screen and depth-buffer parameters, the colour space's grey.
    void SetCameraShaderProps();
    // Clears the camera's rect as its clear flags say (the background colour as stored), then
    // draws the skybox.
    void DoClear();
    // The render loops' clear: colour, depth and stencil as the clear flags say (only the
    // colour when asked), the background colour in the active colour space.
    void Clear(bool onlyColor);
    // Clears the rect (pixels of the active target) only, through the scissor.
    void ClearRect(uint32_t clearBits, const Rectf& rect, const ColorRGBAf& color);
    // The camera's own skybox material, else the render settings'; 0 for none.
    int32_t GetSkyboxMaterial() const;
    // Draws the skybox when the clear flags ask for one and a material exists.
    void RenderSkybox();

    // Set by the frame while it culls or renders the camera.
    bool IsCulling() const { return m_IsCulling; }
    void SetCulling(bool culling) { m_IsCulling = culling; }
    bool IsRendering() const { return m_IsRendering; }
    void SetRendering(bool rendering) { m_IsRendering = rendering; }
    // The cube face a cubemap render draws into; -1 otherwise.
    int32_t GetCurrentCubeFace() const { return m_CurrentCubeFace; }
    void SetCurrentCubeFace(int32_t face) { m_CurrentCubeFace = face; }
    // The velocity from the position of the last render to this one (none without a time
    // manager); the frame calls it as a render starts.
    void UpdateVelocity();

    // The matrices and their implicit flags, as a stereo render saves and puts them back:
    // implicit ones are derived afresh when next read.
    struct ViewState
    {
        Matrix4x4f worldToCamera;
        Matrix4x4f projection;
        Matrix4x4f cullingProjection;
        bool implicitWorldToCamera;
        bool implicitProjection;
        bool implicitCulling;
    };
    ViewState GetViewState() const;
    void RestoreViewState(const ViewState& state);
    // A cubemap render's settings: the cube texture as target (without re-registering the
    // camera), 90 degrees, aspect 1, the forward path for a deferred camera. End puts the
    // camera's own back, with the world-to-camera matrix implicit again and no cube face.
    struct CubeFaceState
    {
        int32_t targetTexture;
        int32_t renderingPath;
        float fieldOfView;
        float aspect;
        bool implicitAspect;
    };
    CubeFaceState BeginCubeFaces(int32_t cubeTexture);
    void EndCubeFaces(const CubeFaceState& state);

    // Culls and renders now into the camera's target through the frame (CameraFrameHooks),
    // also inside another camera's cull, for the subsystems that draw into textures of their
    // own; nothing without a frame. keepCurrent leaves this camera current and the device's
    // target and viewport as the render leaves them (for immediate draws after it); else the
    // current camera is put back.
    void RenderOnDemand(bool keepCurrent);

    // The renderers queued for this camera only; they stay until it renders (without
    // kRenderFlagKeepIntermediates) or is destroyed.
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    // Views of the node sets this camera culls as they are now: the renderer scene's static
    // and dynamic nodes, the frame's and this camera's one-frame renderers, the terrains. A
    // script called since a cull may have added or removed renderers, so what runs after one
    // takes fresh views rather than the cull's.
    void GetSceneNodeSets(CullNodeSetView (&sets)[kNodeSetCount]) const;

private:
    void MarkProjectionDirty();
    void SetTargetBuffersImpl(RenderTexture* texture, int32_t count, const RenderSurfaceHandle* colors,
                              RenderSurfaceHandle depth, int32_t buffersTexture);
    Matrix4x4f CalculateImplicitProjection(float nearPlane, float farPlane) const;
    bool IsRegistered() const;

    mutable Matrix4x4f m_WorldToCameraMatrix = Matrix4x4f::identity;
    mutable Matrix4x4f m_ProjectionMatrix = Matrix4x4f::identity;
    mutable Matrix4x4f m_WorldToClipMatrix = Matrix4x4f::identity;
    Matrix4x4f m_CullingProjection = Matrix4x4f::identity;
    PPtr<RenderTexture> m_TargetTexture;
    RenderSurfaceHandle m_TargetColorBuffer[kMaxColorBuffers] = {};
    int32_t m_TargetColorBufferCount = 1;
    RenderSurfaceHandle m_TargetDepthBuffer = nullptr;
    // The render texture that owns the first colour buffer given to SetTargetBuffers.
    int32_t m_TargetBuffersTexture = 0;
    int32_t m_CurrentTargetTexture = 0;
    uint32_t m_TargetDisplay = 0;
    int32_t m_ReplacementShader = 0;
    core::string m_ReplacementTag;
    IntermediateRenderers m_IntermediateRenderers;
    uint32_t m_ClearFlags = kSkybox;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect{0.0f, 0.0f, 1.0f, 1.0f};
    BitField m_CullingMask{0xFFFFFFFFu};
    uint32_t m_EventMask = 0xFFFFFFFFu;
    float m_Depth = 0.0f;
    Vector3f m_Velocity = Vector3f::zero;
    Vector3f m_LastPosition = Vector3f::zero;
    float m_OrthographicSize = 5.0f;
    float m_FieldOfView = 60.0f;
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    int32_t m_RenderingPath = kRenderPathUsePlayerSettings;
    float m_LayerCullDistances[kLayerCount] = {};
    float m_Aspect = 1.0f;
    int32_t m_SortMode = 0;
    int32_t m_CurrentCubeFace = -1;
    int32_t m_DepthTextureMode = 0;
    mutable bool m_DirtyWorldToCamera = true;
    mutable bool m_DirtyProjection = true;
    mutable bool m_DirtyWorldToClip = true;
    bool m_ImplicitWorldToCamera = true;
    bool m_ImplicitProjection = true;
    bool m_ImplicitCullingMatrix = true;
    bool m_ImplicitAspect = true;
    bool m_Orthographic = false;
    bool m_OcclusionCulling = true;
    bool m_LayerCullSpherical = false;
    bool m_HDR = false;
    bool m_IsRendering = false;
    bool m_IsCulling = false;
    bool m_ClearStencilAfterLightingPass = false;
    float m_StereoSeparation = 0.022f;
    float m_StereoConvergence = 10.0f;
};

template <class TransferFunction> void Camera::Transfer(TransferFunction& transfer)
{
    // 0x800: carried unchanged for tools.
    constexpr TransferMetaFlags kToolMetaFlags = 0x800;
    Behaviour::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", kToolMetaFlags);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", kToolMetaFlags);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", kToolMetaFlags);
    transfer.Transfer(m_Orthographic, "orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
}
