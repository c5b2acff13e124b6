/*
 * Draws a start point and a direction per particle in the shape's own space, then passes both to
 * ApplyShapePoint, which scales them, transforms them through M and writes the store. Mesh shapes
 * take a separate path: PostLoad resolves the mesh and RebuildMeshCache copies it, and PlaceOnMesh
 * later samples that copy. The draws share one generator, so adding, dropping or reordering one
 * changes every later particle for the same seed. GetBounds repeats the shape cases of Start and
 * has to change along with them.
 */
#include "Runtime/Particles/ShapeModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/GfxDevice/VertexStreams.h"
#include "Runtime/Graphics/Meshes/TriangleStrips.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"

namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

// Bands of equal height on a sphere have equal area, so an even z with an even angle covers the
// surface evenly. A first draw of 0.2 gives z = 0.6 and a ring radius of 0.8.
Vector3f UnitSphereDraw(Rand& random)
{
    const float z = 1.0f - 2.0f * random.GetFloat();
    const float phi = (1.0f - random.GetFloat()) * kTwoPi;
    const float rho = std::sqrt(1.0f - z * z);
    return Vector3f(rho * std::cos(phi), rho * std::sin(phi), z);
}

void DiscDraw(Rand& random, float& a, float& b)
{
    const float phi = (1.0f - random.GetFloat()) * kTwoPi;
    // The square root keeps the density even: a quarter of the points fall within half the radius,
    // which holds a quarter of the area.
    const float s = std::sqrt(1.0f - random.GetFloat());
    a = s * std::cos(phi);
    b = s * std::sin(phi);
}

void CircleDraw(Rand& random, float& a, float& b)
{
    // The rim takes one draw where the disc takes two, so the two kinds of cone advance the
    // generator differently.
    const float phi = (1.0f - random.GetFloat()) * kTwoPi;
    a = std::cos(phi);
    b = std::sin(phi);
    const float len = std::sqrt(a * a + b * b);
    if (len > 1e-5f)
    {
        a /= len;
        b /= len;
    }
    else
    {
        a = b = 0.0f;
    }
}

// Vectors no longer than 1e-5 give zero instead of a division by almost nothing. A particle whose
// direction ends up zero loses its speed in ApplyShapePoint.
Vector3f AlongUnit(const Vector3f& e)
{
    const float len = Magnitude(e);
    return len > 1e-5f ? e / len : Vector3f(0.0f, 0.0f, 0.0f);
}

// Per channel: 0 below 0, 255 above 1, else times 255 plus one half, truncated.
uint32_t ChannelToByte(float v)
{
    // The negated test sends NaN to 0 as well, so the cast below only sees values from 0 to 1; 0.5
    // becomes 128.
    if (!(v >= 0.0f))
        return 0;
    if (v > 1.0f)
        return 255;
    return static_cast<uint32_t>(v * 255.0f + 0.5f);
}

ColorRGBA32 BlendColors(const ColorRGBA32 (&c)[3], const float (&w)[3])
{
    uint32_t out = 0;
    // The four bytes are treated alike, so the blend does not depend on the channel order.
    for (uint32_t shift = 0; shift < 32; shift += 8)
    {
        float v = 0.0f;
        for (int k = 0; k < 3; ++k)
            v += w[k] * (static_cast<float>((c[k].rgba >> shift) & 0xffu) / 255.0f);
        out |= ChannelToByte(v) << shift;
    }
    return {out};
}
} // namespace

void ShapeModule::Start(const ParticleSystemPlayState& state, ParticleArrays& store, const Matrix4x4f& M,
                        uint32_t from)
{
    const uint32_t count = store.GetCount();
    if (type == kShapeMesh)
    {
        PlaceOnMesh(state, store, M, from);
        return;
    }
    const float theta = angle / 360.0f * 2.0f * kPi;
    const float sinTheta = std::sin(theta);
    const float cosTheta = std::cos(theta);
    const Vector3f& scale = state.worldScale;
    for (uint32_t i = from; i < count; ++i)
    {
        Vector3f p;
        Vector3f d;
        bool randomize = randomDirection;
        switch (type)
        {
        case kShapeSphere:
        case kShapeHemisphere:
        {
            const Vector3f u = UnitSphereDraw(random);
            // Volume grows with the cube of the radius, so the cube root spreads the points
            // evenly: a draw of 0.125 gives half the radius, which encloses an eighth of the
            // volume.
            const float k = std::pow(random.GetFloat(), 0.33333334f);
            p = radius * k * u;
            // Mirroring the lower half upwards keeps the spread even and uses the same number of
            // draws as the full sphere.
            if (type == kShapeHemisphere)
                p.z = std::fabs(p.z);
            // Directions point away from the centre. Their length does not matter, because
            // ApplyShapePoint normalizes them.
            d = p;
            break;
        }
        case kShapeSphereSurface:
        case kShapeHemisphereSurface:
            p = radius * UnitSphereDraw(random);
            if (type == kShapeHemisphereSurface)
                p.z = std::fabs(p.z);
            d = p;
            break;
        case kShapeCone:
        case kShapeConeRim:
        {
            float a;
            float b;
            if (type == kShapeCone)
                DiscDraw(random, a, b);
            else
                CircleDraw(random, a, b);
            p = Vector3f(radius * a, radius * b, 0.0f);
            // A random direction stays inside the cone: a second base point, not the sphere.
            float da = a;
            // By default the base point also sets the tilt, so particles fan out: straight ahead
            // from the centre, at the full angle from the rim. At 30 degrees the rim point (1, 0)
            // gives the direction (0.5, 0, 0.866).
            float db = b;
            if (randomDirection)
                DiscDraw(random, da, db);
            d = Vector3f(sinTheta * da, sinTheta * db, cosTheta);
            // Left set, this flag would make ApplyShapePoint replace the cone direction with one
            // from the whole sphere.
            randomize = false;
            break;
        }
        case kShapeBox:
        {
            // Separate statements fix the order of the draws as x, y, z; C++ leaves the evaluation
            // order of constructor arguments open.
            const float x = boxX * 0.5f * (1.0f - 2.0f * random.GetFloat());
            const float y = boxY * 0.5f * (1.0f - 2.0f * random.GetFloat());
            const float z = boxZ * 0.5f * (1.0f - 2.0f * random.GetFloat());
            p = Vector3f(x, y, z);
            d = Vector3f(0.0f, 0.0f, 1.0f);
            break;
        }
        case kShapeConeVolume:
        case kShapeConeRimVolume:
        {
            float a;
            float b;
            if (type == kShapeConeVolume)
                DiscDraw(random, a, b);
            else
                CircleDraw(random, a, b);
            // Away from the rim this vector is shorter than 1: on the axis of a 60 degree cone its
            // length is 0.5. AlongUnit is applied below so that dist is a true distance along it.
            const Vector3f e(sinTheta * a, sinTheta * b, cosTheta);
            const float dist = length * random.GetFloat();
            p = Vector3f(radius * a, radius * b, 0.0f) + dist * AlongUnit(e);
            d = e;
            break;
        }
        // An unknown type ends the whole call, and the particles stay as the initial module left
        // them.
        default:
            return;
        }
        ApplyShapePoint(M, scale, store, i, p, d, randomize);
    }
}

void ShapeModule::PlaceOnMesh(const ParticleSystemPlayState& state, ParticleArrays& store,
                              const Matrix4x4f& M, uint32_t from)
{
    const uint32_t vertexCount = m_VertexCache.size();
    const uint32_t triangleCount = m_TriangleCache.size();
    // ForgetMesh clears only the pointer and leaves the caches filled, so the pointer is tested
    // too. Empty caches would mean a modulo by zero below and an index of triangleCount - 1 that
    // wraps around.
    if (m_CachedMesh == nullptr || vertexCount == 0 || triangleCount == 0)
        return;
    if (placementMode < kPlaceOnVertices || placementMode > kPlaceOnTriangles)
        return;
    for (uint32_t i = from, count = store.GetCount(); i < count; ++i)
    {
        Vector3f p;
        Vector3f d;
        ColorRGBA32 c;
        if (placementMode == kPlaceOnVertices)
        {
            // Vertices are picked by index with no weighting, so densely modelled parts of the
            // mesh emit more particles.
            const ShapeVertex& v = m_VertexCache[random.Get() % vertexCount];
            p = v.position;
            d = v.normal;
            c = v.color;
        }
        else
        {
            SampleTriangle(m_VertexCache.data(), m_TriangleCache.data(), triangleCount, m_TotalArea, random,
                           placementMode == kPlaceOnEdges, p, d, c);
        }
        ApplyShapePoint(M, state.worldScale, store, i, p, d, randomDirection);
        store.colors[i] = Multiply8(store.colors[i], c);
    }
}

void ShapeModule::SampleTriangle(const ShapeVertex* vertices, const ShapeTriangle* triangles,
                                 uint32_t triangleCount, float totalArea, Rand& random, bool edge,
                                 Vector3f& position, Vector3f& normal, ColorRGBA32& color)
{
    // Walks the running sum of areas up to a random share of the total. With areas 5, 3 and 2 and
    // a target of 6, the sums 5 and 8 select the second triangle.
    const float target = (1.0f - random.GetFloat()) * totalArea;
    // The fallback is the last triangle: the total was summed in mesh order before sorting, so
    // rounding can leave the final sum just under the target.
    uint32_t chosen = triangleCount - 1;
    float sum = 0.0f;
    for (uint32_t k = 0; k < triangleCount; ++k)
    {
        sum += triangles[k].area;
        if (!(sum < target))
        {
            chosen = k;
            break;
        }
    }
    float a = random.GetFloat();
    float b = random.GetFloat();
    // Two free draws cover a parallelogram; the half outside the triangle is folded back in, which
    // keeps the spread even without drawing again. (0.8, 0.6) becomes (0.2, 0.4), leaving 0.4 for
    // the third weight.
    if (a + b > 1.0f)
    {
        a = 1.0f - a;
        b = 1.0f - b;
    }
    float c = 1.0f - a - b;
    if (edge)
    {
        // One bit picks the edge opposite the second vertex or the one opposite the first, as
        // stored effects were authored; the edge opposite the third vertex gets none.
        if (random.Get() & 1u)
        {
            // Splitting the dropped weight between the other two keeps the sum at 1: (0.2, 0.4,
            // 0.4) becomes (0.4, 0, 0.6), a point on the edge from the first to the third vertex.
            a += b * 0.5f;
            c += b * 0.5f;
            b = 0.0f;
        }
        else
        {
            b += a * 0.5f;
            c += a * 0.5f;
            a = 0.0f;
        }
    }
    const ShapeTriangle& t = triangles[chosen];
    const ShapeVertex& v0 = vertices[t.indices[0]];
    const ShapeVertex& v1 = vertices[t.indices[1]];
    const ShapeVertex& v2 = vertices[t.indices[2]];
    position = a * v0.position + b * v1.position + c * v2.position;
    // The blended normal is usually shorter than 1 and is normalized in ApplyShapePoint.
    normal = a * v0.normal + b * v1.normal + c * v2.normal;
    color = BlendColors({v0.color, v1.color, v2.color}, {a, b, c});
}

void ShapeModule::ApplyShapePoint(const Matrix4x4f& M, const Vector3f& scale, ParticleArrays& store,
                                  uint32_t i, Vector3f p, Vector3f d, bool randomize)
{
    if (randomize)
        d = UnitSphereDraw(random);
    d = AlongUnit(d);
    p = Scale(p, scale);
    const Vector3f o = M.MultiplyVector3(p);
    store.positions[i] += o;
    // The speed has to be read before the velocity is overwritten; it is all that remains of the
    // velocity the initial module set.
    const float speed = Magnitude(store.velocities[i]);
    store.velocities[i] = M.MultiplyVector3(speed * d);
    if (!store.usesAxisOfRotation)
        return;
    const auto axisFrom = [](const Vector3f& v, Vector3f& axis)
    {
        // This is the z axis crossed with v, so it is perpendicular to both: (0.6, 0, 0.8) gives
        // (0, 1, 0). When v lies almost along z, with a sideways length of about 0.1 or less, the
        // result is rejected and axis stays unset.
        const Vector3f x(-v.y, v.x, 0.0f);
        const double sq = static_cast<double>(x.x) * x.x + static_cast<double>(x.y) * x.y;
        if (!(sq > 0.01))
            return false;
        axis = x / Magnitude(x);
        return true;
    };
    Vector3f axis;
    // The direction is tried first, then the offset from the emitter, and the y axis serves when
    // neither leans far enough from z.
    if (!axisFrom(d, axis) && !axisFrom(o, axis))
        axis = Vector3f(0.0f, 1.0f, 0.0f);
    store.axesOfRotation[i] = axis;
}

void ShapeModule::GetBounds(Vector3f& low, Vector3f& high, const Vector3f& scale, float dMin,
                            float dMax) const
{
    const float r = radius;
    const float sinTheta = std::sin(angle / 360.0f * 2.0f * kPi);
    const float cosTheta = std::cos(angle / 360.0f * 2.0f * kPi);
    Vector3f lo = low;
    Vector3f hi = high;
    switch (type)
    {
    case kShapeSphere:
    case kShapeSphereSurface:
        lo = Vector3f(-r, -r, -r);
        hi = Vector3f(r, r, r);
        break;
    case kShapeHemisphere:
    case kShapeHemisphereSurface:
        lo = Vector3f(-r, -r, 0.0f);
        hi = Vector3f(r, r, r);
        break;
    case kShapeCone:
    case kShapeConeRim:
        lo = Vector3f(-r, -r, 0.0f);
        hi = Vector3f(r, r, 0.0f);
        break;
    case kShapeBox:
        hi = Vector3f(boxX, boxY, boxZ) * 0.5f;
        lo = -hi;
        break;
    case kShapeMesh:
        lo = hi = Vector3f(0.0f, 0.0f, 0.0f);
        if (m_CachedMesh != nullptr)
        {
            lo = m_CachedMesh->GetLocalAABB().GetMin();
            hi = m_CachedMesh->GetLocalAABB().GetMax();
        }
        break;
    case kShapeConeVolume:
    case kShapeConeRimVolume:
    {
        // The far end of a cone volume is wider than its base: radius 1, length 5 and 30 degrees
        // give 1 + 2.5 = 3.5 sideways and a depth of 4.33.
        const float e = r + length * sinTheta;
        lo = Vector3f(-e, -e, 0.0f);
        hi = Vector3f(e, e, length * cosTheta);
        break;
    }
    default:
        break;
    }
    lo = Scale(lo, scale);
    hi = Scale(hi, scale);
    const bool cone = type == kShapeCone || type == kShapeConeRim || type == kShapeConeVolume ||
                      type == kShapeConeRimVolume;
    const Vector3f coneLow(-sinTheta, -sinTheta, 0.0f);
    const Vector3f coneHigh(sinTheta, sinTheta, 1.0f);
    // Full range of directions, kept by spheres, by meshes, whose normals may point anywhere, and
    // by shapes with a random direction other than the two flat cones.
    Vector3f dlo(-1.0f, -1.0f, -1.0f);
    Vector3f dhi(1.0f, 1.0f, 1.0f);
    if (randomDirection)
    {
        if (type == kShapeCone || type == kShapeConeRim)
        {
            dlo = coneLow;
            dhi = coneHigh;
        }
        // With random directions the sign of a start distance makes no difference, so only its
        // size counts.
        dMin = std::fabs(dMin);
        dMax = std::fabs(dMax);
    }
    else if (type == kShapeHemisphere || type == kShapeHemisphereSurface)
    {
        dlo.z = 0.0f;
    }
    else if (type == kShapeBox)
    {
        dlo = Vector3f(0.0f, 0.0f, 0.0f);
        dhi = Vector3f(0.0f, 0.0f, 1.0f);
    }
    else if (cone)
    {
        dlo = coneLow;
        dhi = coneHigh;
    }
    else if (type < kShapeSphere || type > kShapeConeRimVolume)
    {
        dlo = Vector3f(INFINITY, INFINITY, INFINITY);
        dhi = -dlo;
    }
    for (int c = 0; c < 3; ++c)
    {
        // The unwidened box is among the candidates, so the start points stay covered at distance
        // 0. A sphere of radius 1 with distances from 0 to 5 gives -6 to 6 on each axis.
        low[c] = std::min({dMin * dlo[c], dMin * dhi[c], lo[c] + dMax * dlo[c], lo[c]});
        high[c] = std::max({hi[c] + dMax * dhi[c], hi[c], dMin * dlo[c], dMin * dhi[c]});
    }
}

void ShapeModule::CheckConsistency()
{
    type = std::clamp(type, static_cast<int32_t>(kShapeSphere), static_cast<int32_t>(kShapeConeRimVolume));
    placementMode = std::clamp(placementMode, static_cast<int32_t>(kPlaceOnVertices),
                               static_cast<int32_t>(kPlaceOnTriangles));
    angle = angle < 0.0f ? 0.0f : std::min(angle, 90.0f);
    // The comparisons are arranged so that NaN falls to the minimum. The radius stays above 0
    // because sphere directions come from the start point: at radius 0 they would vanish, and the
    // speed with them.
    radius = radius > 0.01f ? radius : 0.01f;
    length = length > 0.0f ? length : 0.0f;
    boxX = boxX > 0.0f ? boxX : 0.0f;
    boxY = boxY > 0.0f ? boxY : 0.0f;
    boxZ = boxZ > 0.0f ? boxZ : 0.0f;
}

void ShapeModule::PostLoad(const ParticleSystemSettings& settings)
{
    // The node leaves the previous mesh's list before it joins another, so changes to the old mesh
    // are no longer reported here.
    m_MeshUser.RemoveFromList();
    m_CachedMesh = ResolveMesh(mesh.GetInstanceID());
    if (m_CachedMesh != nullptr)
        m_CachedMesh->AddObjectUser(m_MeshUser);
    RebuildMeshCache();
    ResetSeed(settings);
}

void ShapeModule::RebuildMeshCache()
{
    m_TotalArea = 0.0f;
    const auto empty = [this]
    {
        m_VertexCache.resize_uninitialized(0);
        m_TriangleCache.resize_uninitialized(0);
        m_TotalArea = 0.0f;
    };
    if (m_CachedMesh == nullptr || m_CachedMesh->GetSubMeshCount() == 0)
    {
        empty();
        return;
    }
    const Mesh& source = *m_CachedMesh;
    // Only the first submesh is sampled. A null index pointer counts as no indices, which gives an
    // empty triangle list.
    const uint16_t* indices = source.GetSubMeshIndexPointer(0);
    const uint32_t indexCount = indices != nullptr ? source.GetSubMeshIndexCount(0) : 0;
    dynamic_array<uint16_t> list(kMemTempAlloc);
    const int32_t topology = source.GetSubMesh(0).topology;
    if (topology == kPrimitiveTriangles)
    {
        // Rounds down to whole triangles: 8 indices keep 6.
        list.assign(indices, indices + indexCount / 3 * 3);
    }
    else if (topology == kPrimitiveTriangleStrip)
    {
        // The list gets its full size first, because the conversion writes through the raw
        // pointer.
        list.resize_uninitialized(CountStripTriangles(indices, indexCount) * 3);
        DestripifyIndices(indices, indexCount, list.data());
    }
    else
    {
        // Other topologies have no triangles to sample. Clearing the pointer makes Start and
        // GetBounds treat the shape as having no mesh.
        m_CachedMesh = nullptr;
        empty();
        return;
    }
    const uint32_t vertexCount = source.GetVertexCount();
    dynamic_array<Vector3f> positions(vertexCount, kMemTempAlloc);
    source.GetVertices(positions.data());
    m_TriangleCache.resize_uninitialized(0);
    m_TriangleCache.reserve(list.size() / 3);
    for (uint32_t k = 0; k + 2 < list.size(); k += 3)
    {
        const uint16_t i0 = list[k];
        const uint16_t i1 = list[k + 1];
        const uint16_t i2 = list[k + 2];
        // Indices past the vertices would read outside the cache at emission.
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
            continue;
        // Half the length of the cross product is the triangle's area: edges (3, 0, 0) and (0, 4,
        // 0) give 6. Skipped triangles add nothing, so the total matches the cached ones.
        const float area =
            0.5f * Magnitude(Cross(positions[i1] - positions[i0], positions[i2] - positions[i0]));
        m_TotalArea += area;
        m_TriangleCache.push_back(ShapeTriangle{area, {i0, i1, i2}});
    }
    // Largest first lets the scan in SampleTriangle stop early on most draws. The stable sort
    // keeps equal areas in mesh order, so the same seed picks the same triangles.
    std::stable_sort(m_TriangleCache.begin(), m_TriangleCache.end(),
                     [](const ShapeTriangle& a, const ShapeTriangle& b) { return a.area > b.area; });
    const uint32_t channels = source.GetAvailableChannels();
    dynamic_array<Vector3f> normals(kMemTempAlloc);
    if (channels & (1u << kShaderChannelNormal))
    {
        normals.resize_uninitialized(vertexCount);
        source.GetNormals(normals.data());
    }
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    if (channels & (1u << kShaderChannelColor))
    {
        colors.resize_uninitialized(vertexCount);
        source.GetColors32(colors.data());
    }
    m_VertexCache.resize_uninitialized(vertexCount);
    // Every vertex is copied in its original order, because the triangles refer to it by index.
    // Without normals the direction is zero, so particles start with no speed unless
    // randomDirection is set; white leaves their colour unchanged.
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        m_VertexCache[v].position = positions[v];
        m_VertexCache[v].normal = normals.empty() ? Vector3f(0.0f, 0.0f, 0.0f) : normals[v];
        m_VertexCache[v].color = colors.empty() ? ColorRGBA32{0xffffffffu} : colors[v];
    }
}
