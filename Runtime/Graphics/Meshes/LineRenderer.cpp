/*
 * Draws a list of points as a camera-facing triangle strip with two vertices a point. The point
 * setters change m_Positions and mark the scene node dirty, and UpdateTransformInfo derives the
 * boxes from the points. Render brings the points to world space, lets BuildLineStrip write
 * view-space vertices into a dynamic buffer chunk, and draws them with the camera-to-world matrix
 * as the world matrix. A line needs two points to be drawn, which the drawable flag and Render
 * both check.
 */
#include "Runtime/Graphics/Meshes/LineRenderer.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Textures/CameraTargetHooks.h"
#include "Runtime/Serialize/TransferNameConversions.h"

IMPLEMENT_OBJECT_SERIALIZE(LineRenderer)

namespace
{
// Position, colour and the first UV.
constexpr uint32_t kLineChannelMask = 13;

// A colour's four channels as floats in [0, 1], red first.
struct UnitColor
{
    float c[4];
};

UnitColor ToUnit(const ColorRGBA32& color)
{
    UnitColor unit;
    for (int c = 0; c < 4; ++c)
        unit.c[c] = float((color.rgba >> (8 * c)) & 0xFF) / 255.0f;
    return unit;
}

// The channels are written through a pointer to r, which relies on the four floats lying one after
// another.
ColorRGBA32 LerpColor(const UnitColor& start, const UnitColor& end, float t)
{
    ColorRGBAf result;
    float* out = &result.r;
    for (int c = 0; c < 4; ++c)
        out[c] = (1.0f - t) * start.c[c] + t * end.c[c];
    return ToColorRGBA32(result);
}

// Entry k >> 16 of the five, moved (k >> 8 & 255) / 256 of the way to the next.
ColorRGBA32 TableColor(const ColorRGBA32* table, float t)
{
    // t must lie in [0, 1]. At t = 1, k is 262143 (0x3ffff), so the entry is 3 and the fraction
    // 255: entry + 1 never passes the fifth colour, and the end comes out just short of it.
    const uint32_t k = static_cast<uint32_t>(t * 262143.0f);
    const uint32_t entry = k >> 16;
    const int32_t fraction = static_cast<int32_t>((k >> 8) & 255);
    uint32_t packed = 0;
    for (int c = 0; c < 4; ++c)
    {
        const int32_t a = static_cast<int32_t>((table[entry].rgba >> (8 * c)) & 0xFF);
        const int32_t b = static_cast<int32_t>((table[entry + 1].rgba >> (8 * c)) & 0xFF);
        // Floor towards minus infinity.
        const int32_t step = ((b - a) * fraction) >> 8;
        // The sum stays between a and b, so it cannot spill into the next channel. With a = 10, b
        // = 7 and fraction 128, the step is -384 >> 8 = -2 and the result 8.
        packed |= static_cast<uint32_t>(a + step) << (8 * c);
    }
    return {packed};
}

Vector3f ViewPoint(const Matrix4x4f& m, const Vector3f& p)
{
    return m.MultiplyPoint3(p);
}
} // namespace

// Needs at least two points: with one, last is 0 and t becomes 0 / 0. The bounds passed in are
// extended, not reset, so the caller must fill them first.
void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, int32_t count)
{
    // Everything read is copied first: the vertices written could otherwise alias it, and each
    // store would force the parameters and bounds to be read again.
    const Matrix4x4f view = parameters.viewMatrix;
    const float startWidth = parameters.startWidth;
    const float endWidth = parameters.endWidth;
    const ColorRGBA32* const table = parameters.colorTable;
    const UnitColor startColor = ToUnit(parameters.startColor);
    const UnitColor endColor = ToUnit(parameters.endColor);
    float* const outBounds = parameters.outBounds;
    float bounds[6];
    std::memcpy(bounds, outBounds, sizeof(bounds));
    LineVertex* const out = parameters.outVertices;
    const float last = static_cast<float>(count - 1);
    Vector3f direction = Vector3f::zero;
    Vector3f current = ViewPoint(view, points[0]);
    for (int32_t i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / last;
        Vector3f next = current;
        // Each point uses the segment that leaves it. The last point has none and keeps the
        // direction of the segment before, so the strip ends square to that one.
        if (i < count - 1)
        {
            next = ViewPoint(view, points[i + 1]);
            direction = current - next;
        }
        const float half = 0.5f * ((1.0f - t) * startWidth + t * endWidth);
        // In view space the eye is the origin, so the cross product of the point and the direction
        // is perpendicular to both the line of sight and the segment; its x and y give the
        // widening. For (0, 0, -10) followed by (1, 0, -10) the direction is (-1, 0, 0) and q is
        // (0, 10): with width 2 the pair lies at y = -1 and y = 1.
        const float qx = current.y * direction.z - current.z * direction.y;
        const float qy = current.z * direction.x - current.x * direction.z;
        const float lengthSquared = qx * qx + qy * qy;
        // A segment seen end on, or two equal points, gives length 0. The pair then collapses onto
        // the point instead of becoming NaN.
        const float scale = lengthSquared != 0.0f ? 1.0f / std::sqrt(lengthSquared) : 0.0f;
        const float ox = qx * scale * half, oy = qy * scale * half;
        const ColorRGBA32 color =
            table != nullptr ? TableColor(table, t) : LerpColor(startColor, endColor, t);
        out[2 * i] = {Vector3f(current.x - ox, current.y - oy, current.z), color, t, 1.0f};
        out[2 * i + 1] = {Vector3f(current.x + ox, current.y + oy, current.z), color, t, 0.0f};
        // The bounds take the point as passed in, before the view matrix and without the width.
        const Vector3f p = points[i];
        for (int a = 0; a < 3; ++a)
        {
            bounds[a] = std::min(bounds[a], p[a]);
            bounds[3 + a] = std::max(bounds[3 + a], p[a]);
        }
        current = next;
    }
    std::memcpy(outBounds, bounds, sizeof(bounds));
}

LineRenderer::LineRenderer(MemoryLabel label) : Renderer(kRendererLine, label), m_Positions(label)
{
    // Stays undrawable until Reset, PostLoad or SetVertexCount finds enough points.
    SetDrawable(false);
}

LineRenderer::~LineRenderer() = default;

void LineRenderer::InitializeClass()
{
    // Lets data stored under the older field name load into m_UseWorldSpace.
    RegisterRenamedField("LineRenderer", "m_WorldSpace", "m_UseWorldSpace");
}

void LineRenderer::Reset()
{
    Renderer::Reset();
    m_UseWorldSpace = true;
    m_Positions.clear();
    m_Positions.push_back(Vector3f(0, 0, 0));
    m_Positions.push_back(Vector3f(0, 0, 1));
    m_Parameters.startColor = {0xFFFFFFFFu};
    m_Parameters.endColor = {0xFFFFFFFFu};
    SetDrawable(true);
}

void LineRenderer::PostLoad(int32_t mode)
{
    Renderer::PostLoad(mode);
    // Loaded data may hold any number of points, so the flag is worked out again here.
    SetDrawable(m_Positions.size() >= 2);
    // Bit 1: the plain load from a file.
    if ((mode & 1) == 0)
        MarkSceneNodeDirty();
}

void LineRenderer::SetVertexCount(int32_t count)
{
    // A negative count is reported and then treated as 0, which empties the line and makes it
    // undrawable.
    if (count < 0)
    {
        ErrorString("LineRenderer.SetVertexCount: Vertex count can't be set to negative value!");
        count = 0;
    }
    SetPendingSceneUpdate(true);
    m_Positions.resize_initialized(static_cast<size_t>(count), Vector3f::zero);
    SetDrawable(count >= 2);
    MarkSceneNodeDirty();
}

void LineRenderer::SetPosition(int32_t index, const Vector3f& position)
{
    SetPendingSceneUpdate(true);
    // Setting a position never grows the list; SetVertexCount has to make room first. A bad index
    // leaves the points as they were.
    if (index >= 0 && index < GetVertexCount())
        m_Positions[static_cast<size_t>(index)] = position;
    else
        ErrorString("LineRenderer.SetPosition index out of bounds!");
    MarkSceneNodeDirty();
}

void LineRenderer::SetWidth(float start, float end)
{
    m_Parameters.startWidth = start;
    m_Parameters.endWidth = end;
    MarkSceneNodeDirty();
}

// The colours are packed to 8 bits a channel here, and BuildLineStrip unpacks them to floats at
// each draw.
void LineRenderer::SetColors(const ColorRGBAf& start, const ColorRGBAf& end)
{
    m_Parameters.startColor = ToColorRGBA32(start);
    m_Parameters.endColor = ToColorRGBA32(end);
}

// The stored points are not converted: the same numbers are read in the other space from now on.
void LineRenderer::SetUseWorldSpace(bool world)
{
    m_UseWorldSpace = world;
    SetPendingSceneUpdate(true);
    MarkSceneNodeDirty();
}

void LineRenderer::UpdateTransformInfo()
{
    TransformInfo& info = GetTransformInfoForUpdate();
    const Transform* transform = GetTransformForRendering();
    // The matrix has to be refreshed before the boxes, because the local-space branch below uses
    // it for the world box.
    if (IsTransformDirty())
    {
        info.invScale = 1.0f;
        if (transform != nullptr)
            info.transformType = transform->ComputeLocalToWorldMatrix(info.worldMatrix);
        else
        {
            info.worldMatrix.SetIdentity();
            info.transformType = 0;
        }
    }
    if (!IsBoundsDirty())
        return;
    MinMaxAABB box;
    for (const Vector3f& p : m_Positions)
        box.Encapsulate(p);
    // Without points the min/max box has enclosed nothing, so a zero box stands in for it.
    const AABB points = m_Positions.empty() ? AABB(Vector3f::zero, Vector3f::zero) : AABB(box);
    const Matrix4x4f worldToLocal =
        transform != nullptr ? transform->GetWorldToLocalMatrix() : Matrix4x4f::identity;
    // The points are exact in the space they are given in; the other box is the transformed one.
    if (m_UseWorldSpace)
    {
        info.worldAABB = points;
        TransformAABBByMatrix(points, worldToLocal, info.localAABB);
    }
    else
    {
        info.localAABB = points;
        TransformAABBByMatrix(points, info.worldMatrix, info.worldAABB);
    }
}

void LineRenderer::UpdateSceneMembership()
{
    Renderer::UpdateSceneMembership();
    if (IsBoundsDirty())
        MarkSceneNodeDirty();
}

void LineRenderer::Render(int32_t, const VertexChannelMap& channels)
{
    const int32_t count = GetVertexCount();
    Matrix4x4f worldToCamera;
    const auto getWorldToCamera = HookSlot<CameraTargetHooks>::Get().getCurrentCameraWorldToCamera;
    // The strip is shaped for one viewpoint, so without a current camera there is nothing to
    // build.
    if (count < 2 || getWorldToCamera == nullptr || !getWorldToCamera(worldToCamera))
        return;
    // A temporary copy holds the world-space points and leaves m_Positions in the space the user
    // chose.
    dynamic_array<Vector3f> points(m_Positions.size(), kMemTempAlloc);
    const Transform* transform = GetGameObject().GetTransform();
    for (size_t i = 0; i < m_Positions.size(); ++i)
        points[i] = m_UseWorldSpace || transform == nullptr ? m_Positions[i]
                                                            : transform->TransformPoint(m_Positions[i]);
    GfxDevice& device = *GetGfxDevice();
    DynamicVBO& buffer = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    const uint32_t vertexCount = 2u * static_cast<uint32_t>(count);
    // No indices are requested, since a strip takes its vertices in order: 3 points give 6
    // vertices and 4 triangles.
    if (!buffer.AcquireChunk(kLineChannelMask, vertexCount, 0, kDrawTriangleStrip, &vertices, &indices))
        return;
    float bounds[6] = {0, 0, 0, 0, 0, 0};
    m_Parameters.outVertices = static_cast<LineVertex*>(vertices);
    m_Parameters.outBounds = bounds;
    m_Parameters.viewMatrix = worldToCamera;
    BuildLineStrip(m_Parameters, points.data(), count);
    // Both pointers lead to memory that is valid only for this draw, the chunk and a stack array,
    // so they must not stay in the member.
    m_Parameters.outVertices = nullptr;
    m_Parameters.outBounds = nullptr;
    buffer.CommitChunk(vertexCount, 0);
    Matrix4x4f cameraToWorld;
    // The vertices are already in view space. Camera-to-world as the world matrix cancels the
    // camera's view matrix, so they end up where BuildLineStrip put them.
    Matrix4x4f::InvertAffine(worldToCamera, cameraToWorld);
    device.SetWorldMatrix(cameraToWorld);
    ApplyRendererProperties(device, *this);
    buffer.DrawLastChunk(channels);
}
