/*
 * Draws a camera-facing band through the recent positions of a moving object. A transform message
 * marks the trail as moved; the scene update then drops expired points, records a new one if the
 * object went far enough, and grows the bounds. Rendering builds the strip in view space from
 * those points and replaces the grown bounds with exact ones. Points and their times are two
 * parallel queues, newest at the front, and must be changed together.
 */
#include "Runtime/Graphics/Meshes/TrailRenderer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Textures/CameraTargetHooks.h"
#include "Runtime/Player/DelayedDestruction.h"
#include "Runtime/Player/TimeManager.h"

IMPLEMENT_OBJECT_SERIALIZE(TrailRenderer)

namespace
{
// Position, colour and the first UV.
constexpr uint32_t kTrailChannelMask = 13;
// Due at once: runs when the delayed calls next run.
constexpr float kDestroyNow = -100.0f;
} // namespace

TrailRenderer::TrailRenderer(MemoryLabel label) : Renderer(kRendererTrail, label) {}

TrailRenderer::~TrailRenderer() = default;

void TrailRenderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
}

void TrailRenderer::HandleTransformChanged(Object* receiver, int32_t, MessageData&)
{
    auto& trail = *static_cast<TrailRenderer*>(receiver);
    trail.MarkTransformDirty();
    // Read and cleared by the next UpdateSceneMembership.
    trail.m_Moved = true;
}

void TrailRenderer::Reset()
{
    Renderer::Reset();
    // The last entry differs only in its top byte, 0 instead of 0xFF.
    for (int32_t i = 0; i < TrailColors::kCount - 1; ++i)
        m_Colors.colors[i] = {0xFFFFFFFFu};
    m_Colors.colors[TrailColors::kCount - 1] = {0x00FFFFFFu};
    m_Time = 5.0f;
    m_MinVertexDistance = 0.1f;
    // Makes the first update record a starting point even if the object never moves.
    m_Moved = true;
    m_Points.clear();
    m_PointTimes.clear();
}

void TrailRenderer::UpdateSceneMembership()
{
    Renderer::UpdateSceneMembership();
    const float now = static_cast<float>(GetTimeManager().GetCurTime());
    // Times are pushed at the front, so the oldest is at the back and the loop can stop at the
    // first one still alive. With a lifetime of 5, a point from time 2 goes once now is above 7.
    while (!m_PointTimes.empty() && now > m_Time + m_PointTimes.back())
    {
        m_PointTimes.pop_back();
        m_Points.pop_back();
    }
    if (m_Moved)
    {
        const Vector3f position = GetGameObject().GetTransform()->GetPosition();
        const float minSquared = m_MinVertexDistance * m_MinVertexDistance;
        // Squared lengths avoid a root: a minimum distance of 0.1 compares with 0.01. The empty
        // check must come first, since front() needs an element.
        if (m_Points.empty() || SqrMagnitude(position - m_Points.front()) > minSquared)
        {
            m_Points.push_front(position);
            m_PointTimes.push_front(now);
        }
        const Vector3f& newest = m_Points.front();
        const float half = std::max(m_Parameters.startWidth, m_Parameters.endWidth) * 0.5f;
        for (int a = 0; a < 3; ++a)
        {
            // Both signs of half are tried, so a negative width still gives an ordered box. The
            // box can only grow here; Render shrinks it.
            m_Bounds[a] = std::min({m_Bounds[a], newest[a] - half, newest[a] + half});
            m_Bounds[3 + a] = std::max({m_Bounds[3 + a], newest[a] + half, newest[a] - half});
        }
        MarkSceneNodeDirty();
    }
    // The flag records that the trail once had two points. Without it, an object that has just
    // been created, with a single point, would be destroyed at once.
    if (m_Points.size() > 1)
        m_HasTrail = true;
    else if (m_Autodestruct && m_HasTrail && IsPlayerRunning())
        DestroyObjectDelayed(&GetGameObject(), kDestroyNow);
    // Points expire with time even when the object rests, so another update is requested each
    // time.
    SetPendingSceneUpdate(true);
    m_Moved = false;
}

// Without a current camera there is no view to build the band in: nothing is drawn.
void TrailRenderer::Render(int32_t, const VertexChannelMap& channels)
{
    const size_t count = m_Points.size();
    Matrix4x4f worldToCamera;
    const auto getWorldToCamera = HookSlot<CameraTargetHooks>::Get().getCurrentCameraWorldToCamera;
    // The hook is tested before it is called, and a band needs at least two points.
    if (count < 2 || getWorldToCamera == nullptr || !getWorldToCamera(worldToCamera))
        return;
    dynamic_array<Vector3f> points(count, kMemTempAlloc);
    std::copy(m_Points.begin(), m_Points.end(), points.begin());
    // The newest stored point can lag behind by up to the minimum distance. Replacing it in the
    // copy keeps the band attached to the object and leaves the stored points alone.
    points[0] = GetGameObject().GetTransform()->GetPosition();
    GfxDevice& device = *GetGfxDevice();
    DynamicVBO& buffer = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Each point gives two vertices, one for each edge of the band; 3 points make 6 vertices and 4
    // triangles.
    const uint32_t vertexCount = 2u * static_cast<uint32_t>(count);
    if (!buffer.AcquireChunk(kTrailChannelMask, vertexCount, 0, kDrawTriangleStrip, &vertices, &indices))
        return;
    const float inf = std::numeric_limits<float>::infinity();
    // Inverted, so that the first point sets both ends of every axis.
    float box[6] = {inf, inf, inf, -inf, -inf, -inf};
    m_Parameters.outVertices = static_cast<LineVertex*>(vertices);
    m_Parameters.outBounds = box;
    m_Parameters.colorTable = m_Colors.colors;
    m_Parameters.viewMatrix = worldToCamera;
    BuildLineStrip(m_Parameters, points.data(), static_cast<int32_t>(count));
    // The chunk memory and the local box are valid only for this call, so the member must not keep
    // pointing at them.
    m_Parameters.outVertices = nullptr;
    m_Parameters.outBounds = nullptr;
    buffer.CommitChunk(vertexCount, 0);
    const float half = std::max(m_Parameters.startWidth, m_Parameters.endWidth) * 0.5f;
    for (int a = 0; a < 3; ++a)
    {
        box[a] -= half;
        box[3 + a] += half;
    }
    // The scene node is marked only on a real change, so a resting trail does not cause an update
    // on every draw.
    if (std::memcmp(box, m_Bounds, sizeof(box)) != 0)
    {
        std::memcpy(m_Bounds, box, sizeof(box));
        MarkSceneNodeDirty();
    }
    Matrix4x4f cameraToWorld;
    // The vertices are already in view space; using the inverse of the view as world matrix
    // cancels the view transform applied when drawing.
    Matrix4x4f::InvertAffine(worldToCamera, cameraToWorld);
    device.SetWorldMatrix(cameraToWorld);
    ApplyRendererProperties(device, *this);
    buffer.DrawLastChunk(channels);
}

void TrailRenderer::UpdateTransformInfo()
{
    TransformInfo& info = GetTransformInfoForUpdate();
    const Transform& transform = *GetGameObject().GetTransform();
    info.transformType = transform.ComputeLocalToWorldMatrix(info.worldMatrix);
    info.invScale = 1.0f;
    const Vector3f min(m_Bounds[0], m_Bounds[1], m_Bounds[2]);
    const Vector3f max(m_Bounds[3], m_Bounds[4], m_Bounds[5]);
    // The bounds are in world space already: a range from 1 to 5 gives centre 3 and half extent 2.
    // The local box is derived back from it by position and rotation, without scale.
    info.worldAABB = AABB((min + max) * 0.5f, (max - min) * 0.5f);
    InverseTransformAABBByPositionRotation(info.worldAABB, transform.GetPosition(), transform.GetRotation(),
                                           info.localAABB);
}
