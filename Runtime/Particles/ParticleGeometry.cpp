// The set-up of a draw, the billboard generators and the mesh-mode vertex writer.

#include "Runtime/Particles/ParticleGeometry.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Particles/ParticleGuards.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
// The draw of mesh particles picks its mesh with this use of the particle's seed.
constexpr uint32_t kMeshChoiceUse = 0xbc524e5fu;
constexpr float kDegreesToRadians = 0.01745329f;
// 45 degrees in radians. Horizontal and vertical quads place their corners on two turned axes, and
// this extra turn makes their edges run along axis1 and axis2 at rotation 0.
constexpr float kQuarterTurnHalf = 0.7853982f;

// One call for both: the rotating generators need the pair per particle (clang has no
// builtin of it: glibc's sincosf).
inline void SineCosine(float angle, float& s, float& c)
{
#if defined(__clang__)
    ::sincosf(angle, &s, &c);
#else
    __builtin_sincosf(angle, &s, &c);
#endif
}

Vector3f Column(const Matrix4x4f& m, int column)
{
    return Vector3f(m.Get(0, column), m.Get(1, column), m.Get(2, column));
}

// The texture coordinates of a quad's four corners in sheet frame idx.
struct SheetCorners
{
    Vector2f uv[4];
};

// Frames count from the top left, row by row, while v grows upwards. In a 4 by 2 sheet frame 5 is
// row 1, column 1: u from 0.25 to 0.5, v from 0.5 down to 0. Corners go top left, top right,
// bottom right, bottom left, the order in which the generators write positions.
SheetCorners CornersOfFrame(const ParticleDrawSetup& setup, uint32_t idx)
{
    const uint32_t across = static_cast<uint32_t>(setup.tilesX);
    const float row = static_cast<float>(idx / across);
    const float col = static_cast<float>(idx % across);
    const float u0 = col * setup.invTilesX;
    const float u1 = (col + 1.0f) * setup.invTilesX;
    const float v0 = 1.0f - row * setup.invTilesY;
    const float v1 = 1.0f - (row + 1.0f) * setup.invTilesY;
    return {{Vector2f(u0, v0), Vector2f(u1, v0), Vector2f(u1, v1), Vector2f(u0, v1)}};
}

// Texture coordinates and the tangent slot of a particle's four vertices.
void WriteCornerUVs(const ParticleDrawSetup& setup, const ParticleRenderData& data, uint32_t i,
                    ParticleVertex* v)
{
    if (!setup.hasFrames)
    {
        static constexpr float kU[4] = {0.0f, 1.0f, 1.0f, 0.0f};
        static constexpr float kV[4] = {1.0f, 1.0f, 0.0f, 0.0f};
        for (int k = 0; k < 4; ++k)
        {
            v[k].uv = Vector2f(kU[k], kV[k]);
            // Repeating the same uv with blend 0 means a shader that mixes two frames still shows
            // the plain texture.
            v[k].tangent = Vector4f(kU[k], kV[k], 0.0f, 0.0f);
        }
        return;
    }
    // A frame value is a fraction of the whole sheet: 0.6875 of 8 tiles gives 5.5, halfway between
    // frames 5 and 6.
    const float f = setup.tiles * data.frames[i];
    // A frame a script or a damaged curve pushed below 0 or past int range stays finite.
    const int32_t whole = SaturateToInt32(f);
    const uint32_t idx = whole > 0 ? static_cast<uint32_t>(whole) : 0u;
    const float blend = f - static_cast<float>(idx);
    const SheetCorners current = CornersOfFrame(setup, idx);
    // After the last frame this leaves the sheet: frame 8 of a 4 by 2 sheet has v from 0 down to
    // -0.5, which a repeating texture shows as its first row.
    const SheetCorners next = CornersOfFrame(setup, idx + 1u);
    for (int k = 0; k < 4; ++k)
    {
        v[k].uv = current.uv[k];
        v[k].tangent = Vector4f(next.uv[k].x, next.uv[k].y, blend, 0.0f);
    }
}

// Shared loop of the billboard modes: corners writes the four positions and normals from the
// view-space centre and half the capped size, and the loop adds colour and texture coordinates.
// Particle first lands at out[0], so out needs room for 4 * (end - first) vertices.
template <typename Corners>
void WriteQuads(ParticleVertex* out, const ParticleDrawSetup& setup, const ParticleArrays& store,
                const ParticleRenderData& data, uint32_t first, uint32_t end, Corners&& corners)
{
    for (uint32_t i = first; i < end; ++i)
    {
        ParticleVertex* v = out + 4 * (i - first);
        const Vector3f c = setup.modelView.MultiplyPoint3(store.positions[i]);
        // Depth is negative in front of the camera, so the negative perspective slope gives a cap
        // that grows with distance.
        const float size = std::min(data.sizes[i], setup.clampBase + setup.clampSlope * c.z);
        corners(i, c, 0.5f * size, v);
        const ColorRGBA32 color = data.colors[i];
        for (int k = 0; k < 4; ++k)
            v[k].color = color;
        WriteCornerUVs(setup, data, i, v);
    }
}
} // namespace

uint32_t MeshNormalTangentMask(uint32_t channels)
{
    uint32_t mask = channels & kMeshMaskTangents;
    // There is no layout with tangents alone, so 0x20 becomes 0x22. The result is therefore one of
    // the three masks MeshVertexStride accepts; 0x2F, for example, gives 0x22.
    if ((mask & 0x20u) != 0)
        mask |= kMeshMaskNormals;
    return mask;
}

uint32_t MeshVertexStride(uint32_t mask)
{
    // Position, colour and uv take 12 + 4 + 8 bytes; normals add 12 and tangents another 16. These
    // sums must match the fields WriteMeshVertices writes.
    switch (mask)
    {
    case kMeshMaskNone:
        return 24;
    case kMeshMaskNormals:
        return 36;
    case kMeshMaskTangents:
        return 52;
    default:
        return 0;
    }
}

void ParticleSystemRenderer::SetupDraw(const ParticleCameraInfo& camera, const ParticleRendererFields& fields,
                                       int32_t tilesX, int32_t tilesY, bool hasFrames, const Matrix4x4f& view,
                                       const Matrix4x4f& localToWorld, ParticleDrawSetup& setup)
{
    const float K = camera.farPlaneWorldWidth;
    if (camera.orthographic)
    {
        // An orthographic view is equally wide at every depth, so the cap is constant.
        setup.clampSlope = 0.0f;
        setup.clampBase = K * fields.maxParticleSize;
    }
    else
    {
        // The visible width shrinks linearly towards the camera. With K 100, maximum size 0.5 and
        // far clip 1000 the slope is -0.05; at z = -20 the view is 2 wide and the cap is 1, half
        // of it.
        setup.clampSlope = -(K * fields.maxParticleSize) / camera.farClip;
        setup.clampBase = 0.0f;
    }
    setup.view = view;
    setup.localToWorld = localToWorld;
    // Brought into view space because stretched particles subtract it from a view-space velocity.
    setup.cameraVelocity = view.MultiplyVector3(camera.velocity);
    // At least one tile, which keeps the reciprocals below and the division in CornersOfFrame
    // defined.
    setup.tilesX = tilesX > 0 ? tilesX : 1;
    setup.tilesY = tilesY > 0 ? tilesY : 1;
    setup.tiles = static_cast<float>(setup.tilesX) * static_cast<float>(setup.tilesY);
    setup.invTilesX = 1.0f / static_cast<float>(setup.tilesX);
    setup.invTilesY = 1.0f / static_cast<float>(setup.tilesY);
    setup.hasFrames = hasFrames;

    // World x and z span the level plane of horizontal billboards; vertical mode replaces both
    // axes below.
    setup.axis1 = view.MultiplyVector3(Vector3f(-1.0f, 0.0f, 0.0f));
    setup.axis2 = view.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    if (fields.renderMode == kParticleVertical)
    {
        const Vector3f f = camera.forward;
        // The camera's forward axis flattened and turned a quarter about world up: (0, 0, 1) gives
        // (1, 0, 0). Vertical quads thus stay upright but turn with the camera.
        Vector3f across(f.z, 0.0f, -f.x);
        const float length = Magnitude(across);
        // Looking straight up or down leaves no horizontal direction. A zero axis collapses the
        // quads to lines instead of putting NaN into the vertices.
        across = length > 1e-5f ? across / length : Vector3f::zero;
        setup.axis1 = view.MultiplyVector3(across);
        setup.axis2 = view.MultiplyVector3(Vector3f(0.0f, 1.0f, 0.0f));
    }

    Matrix4x4f::InvertAffine(view, setup.inverseView);
    setup.modelView = view * localToWorld;

    // Blends two kinds of normal. At normalDirection 1 the angle is 90 degrees and only baseNormal
    // counts, so a quad is lit as flat; at 0 only spread counts and normals point outwards from
    // the centre, as on a rounded shape.
    const float A = fields.normalDirection * 90.0f * kDegreesToRadians;
    // Billboard corner offsets such as (-1, 1) have length 1.414, so their share is scaled by
    // 0.7071 to unit length; the other modes use unit directions already.
    setup.spread = fields.renderMode == kParticleBillboard ? std::cos(A) * 0.7071068f : std::cos(A);
    if (fields.renderMode == kParticleBillboard || fields.renderMode == kParticleStretched)
    {
        // The third column of camera-to-world is the view's +z axis, which points from the scene
        // back towards the viewer.
        setup.baseNormal = std::sin(A) * Column(setup.inverseView, 2);
    }
    else
    {
        const Vector3f n = Cross(setup.axis1, setup.axis2);
        const float length = Magnitude(n);
        const Vector3f unit = length > 1e-5f ? n / length : Vector3f::zero;
        setup.baseNormal = std::sin(A) * setup.inverseView.MultiplyVector3(unit);
    }
}

bool ParticleSystemRenderer::GenerateBillboards(ParticleVertex* out, const ParticleDrawSetup& setup,
                                                const ParticleRendererFields& fields,
                                                const ParticleArrays& store, const ParticleRenderData& data,
                                                uint32_t first, uint32_t end)
{
    // Positions are written in view space but normals in world space, so the generators need the
    // camera's axes in world space for the normals.
    const Vector3f right = Column(setup.inverseView, 0);
    const Vector3f up = Column(setup.inverseView, 1);
    const Vector3f N0 = setup.baseNormal;
    const float spread = setup.spread;
    switch (fields.renderMode)
    {
    case kParticleBillboard:
        WriteQuads(out, setup, store, data, first, end,
                   [&](uint32_t i, const Vector3f& c, float h, ParticleVertex* v)
                   {
                       const float r = store.rotations[i];
                       float s, co;
                       SineCosine(r, s, co);
                       // The corners (-1, 1), (1, 1), (1, -1), (-1, -1) turned clockwise by r, in
                       // the order WriteCornerUVs expects. At r = 0, s is 0 and co is 1, which
                       // gives exactly these values.
                       const float ox[4] = {s - co, s + co, co - s, -(s + co)};
                       const float oy[4] = {s + co, co - s, -(s + co), s - co};
                       for (int k = 0; k < 4; ++k)
                       {
                           v[k].position = c + h * Vector3f(ox[k], oy[k], 0.0f);
                           v[k].normal = N0 + spread * (ox[k] * right + oy[k] * up);
                       }
                   });
        return true;
    case kParticleHorizontal:
    case kParticleVertical:
    {
        const Vector3f a1 = setup.axis1, a2 = setup.axis2;
        WriteQuads(out, setup, store, data, first, end,
                   [&](uint32_t i, const Vector3f& c, float h, ParticleVertex* v)
                   {
                       const float q = store.rotations[i] + kQuarterTurnHalf;
                       float s, co;
                       SineCosine(q, s, co);
                       // d0 and d1 are perpendicular and lead to two neighbouring corners; the
                       // other two are their opposites, so one sine and cosine pair serves all
                       // four.
                       const Vector3f d0 = co * a1 + s * a2;
                       const Vector3f d1 = co * a2 - s * a1;
                       const Vector3f n0 = spread * setup.inverseView.MultiplyVector3(d0);
                       const Vector3f n1 = spread * setup.inverseView.MultiplyVector3(d1);
                       v[0].position = c + h * d0;
                       v[1].position = c + h * d1;
                       v[2].position = c - h * d0;
                       v[3].position = c - h * d1;
                       v[0].normal = N0 + n0;
                       v[1].normal = N0 + n1;
                       v[2].normal = N0 - n0;
                       v[3].normal = N0 - n1;
                   });
        return true;
    }
    case kParticleStretched:
        WriteQuads(out, setup, store, data, first, end,
                   [&](uint32_t i, const Vector3f& c, float h, ParticleVertex* v)
                   {
                       const Vector3f velocity = setup.modelView.MultiplyVector3(
                                                     store.velocities[i] + store.animatedVelocities[i]) -
                                                 fields.cameraVelocityScale * setup.cameraVelocity;
                       const float sq = SqrMagnitude(velocity);
                       Vector3f tail = c;
                       float wx = 1.0f, wy = 0.0f;
                       // A particle that hardly moves has no direction to stretch along. Its tail
                       // stays at c, which leaves a quad without area and avoids dividing by a
                       // speed near 0.
                       if (sq > 1e-5f)
                       {
                           // Multiplied by the velocity, the first term gives a length that grows
                           // with speed and the second a fixed multiple of the size. At speed 3,
                           // velocityScale 0.1, lengthScale 2 and size 0.5 the streak is 0.3 + 1 =
                           // 1.3 long. The size here is uncapped; only the width h obeys the cap.
                           const float stretch =
                               fields.velocityScale + fields.lengthScale * data.sizes[i] / std::sqrt(sq);
                           tail = c - stretch * velocity;
                           // The camera sits at the view-space origin, so the cross product of the
                           // two end points is perpendicular to the plane through the eye and the
                           // streak. Its x and y part gives the width direction; it is zero when
                           // the streak points at the eye, and the quad then has no width.
                           const Vector3f across = Cross(tail, c);
                           const float planar = std::sqrt(across.x * across.x + across.y * across.y);
                           wx = planar > 0.0f ? across.x / planar : 0.0f;
                           wy = planar > 0.0f ? across.y / planar : 0.0f;
                       }
                       const Vector3f w(h * wx, h * wy, 0.0f);
                       const Vector3f n = spread * (wx * right + wy * up);
                       v[0].position = c + w;
                       v[1].position = tail + w;
                       v[2].position = tail - w;
                       v[3].position = c - w;
                       v[0].normal = v[1].normal = N0 + n;
                       v[2].normal = v[3].normal = N0 - n;
                   });
        return true;
    // Mesh mode and unknown modes write nothing; the caller learns this from the result.
    default:
        return false;
    }
}

uint32_t ChooseParticleMesh(const ParticleArrays& store, uint32_t i, uint32_t n)
{
    // Drawn from the seed, which travels with the particle when a kill moves it to another index.
    const float x = ParticleRandom01(store.randomSeeds[i], kMeshChoiceUse);
    const float count = static_cast<float>(n);
    // Splits 0 to 1 into n equal parts. With 4 meshes, 0.6 falls between 0.5 and 0.75 and picks
    // mesh 2; a value on a border, such as 0.5, goes to the lower part, mesh 1.
    for (uint32_t j = 0; j < n; ++j)
        if (static_cast<float>(j) / count <= x && x <= static_cast<float>(j + 1) / count)
            return j;
    // Also reached when n is 0, so the caller must make sure a mesh exists before using the index.
    return 0;
}

void ParticleMeshMatrices(const ParticleArrays& store, const ParticleRenderData& data, uint32_t i,
                          Matrix4x4f& S, Matrix4x4f& R)
{
    Vector3f axis = store.usesAxisOfRotation ? store.axesOfRotation[i] : Vector3f(0.0f, 1.0f, 0.0f);
    const float length = Magnitude(axis);
    // The quaternion below is a pure rotation only for a unit axis; one too short to normalize is
    // replaced by up.
    axis = length > 1e-5f ? axis / length : Vector3f(0.0f, 1.0f, 0.0f);
    const float half = 0.5f * store.rotations[i];
    const float s = std::sin(half);
    const Quaternionf q(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
    R.SetTR(store.positions[i], q);
    S = R;
    const float size = data.sizes[i];
    // Only the 3 by 3 part is scaled, so the translation copied from R still puts the mesh at the
    // particle's position.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            S.Get(row, column) *= size;
}

bool ParticleSystemRenderer::WriteMeshVertices(const ParticleMeshSource& source, ColorRGBA32 color,
                                               const Matrix4x4f& S, const Matrix4x4f& R, uint32_t mask,
                                               uint8_t*& out)
{
    // Checked before anything is written, so a refused mask leaves both the buffer and out as they
    // were.
    const uint32_t stride = MeshVertexStride(mask);
    if (stride == 0)
    {
        ErrorString("Invalid normalTangentMask");
        return false;
    }
    const uint32_t particle[4] = {color.rgba & 0xFFu, (color.rgba >> 8) & 0xFFu, (color.rgba >> 16) & 0xFFu,
                                  color.rgba >> 24};
    uint8_t* p = out;
    for (uint32_t k = 0; k < source.vertexCount; ++k, p += stride)
    {
        uint8_t* field = p;
        const Vector3f position = S.MultiplyPoint3(source.positions[k]);
        std::memcpy(field, &position, sizeof(position));
        field += sizeof(position);
        if ((mask & kMeshMaskNormals) != 0)
        {
            // R carries no size, so turned normals and tangents keep their length; S would scale
            // them.
            const Vector3f normal = R.MultiplyVector3(source.normals[k]);
            std::memcpy(field, &normal, sizeof(normal));
            field += sizeof(normal);
        }
        const uint32_t mesh = source.colors[k].rgba;
        uint32_t tinted = 0;
        // Multiplies the mesh and particle colours channel by channel. Adding 1 makes a mesh value
        // of 255 return the particle's value unchanged; 128 with 200 gives 129 * 200 >> 8 = 100.
        // The result is at most 255, so no channel spills into the next.
        for (int c = 0; c < 4; ++c)
            tinted |= ((((mesh >> (8 * c)) & 0xFFu) + 1u) * particle[c] >> 8) << (8 * c);
        std::memcpy(field, &tinted, sizeof(tinted));
        field += sizeof(tinted);
        const Vector2f uv = source.uvs[k];
        std::memcpy(field, &uv, sizeof(uv));
        field += sizeof(uv);
        if (mask == kMeshMaskTangents)
        {
            const Vector4f t = source.tangents[k];
            const Vector3f turned = R.MultiplyVector3(Vector3f(t.x, t.y, t.z));
            // Only the direction turns; w passes through unchanged because it is the sign of the
            // bitangent, not a coordinate.
            const Vector4f tangent(turned, t.w);
            std::memcpy(field, &tangent, sizeof(tangent));
        }
    }
    // Advanced past the last vertex only on success, so the next particle's copy can follow
    // directly.
    out = p;
    return true;
}
