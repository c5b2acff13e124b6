/*
 * Builds three closed triangle meshes in code: two spheres that enclose the unit sphere and a
 * pyramid. The spheres start as one icosahedron with its vertices on the unit sphere; a copy is
 * subdivided twice, and only then are both scaled outward and given normals. Winding is settled
 * once, when a face is first added, by comparing its normal with a point inside the solid;
 * subdivision keeps it. The final scaling relies on that outward winding, because
 * NearestFaceDistance measures signed distances.
 */
#include "Tools/LightVolumes/LightVolumes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace
{
// Not normalised: the length is twice the triangle's area, which is enough for a sign test.
// Swapping b and c flips it.
Vector3f FaceNormal(const std::vector<Vector3f>& p, uint16_t a, uint16_t b, uint16_t c)
{
    return Cross(p[b] - p[a], p[c] - p[a]);
}

// Appends the triangle wound so that its normal points away from `inside`.
void AddOutward(std::vector<uint16_t>& indices, const std::vector<Vector3f>& p, const Vector3f& inside,
                uint16_t a, uint16_t b, uint16_t c)
{
    // `inside` must lie off the triangle's plane. On the plane the product is 0 and the winding
    // stays as it was passed in, right or wrong.
    if (Dot(FaceNormal(p, a, b, c), p[a] - inside) < 0.0f)
        std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

// Leaves the positions on the unit sphere and the normals empty; CircumscribeUnitSphere fills
// those in.
LightVolume Icosahedron()
{
    const float phi = (1.0f + std::sqrt(5.0f)) * 0.5f;
    LightVolume volume{"icosahedron.fbx", {}, {}, {}};
    for (const float s : {-1.0f, 1.0f})
        for (const float t : {-phi, phi})
        {
            // The three cyclic orders of (0, ±1, ±phi). Four passes of three vertices give the
            // twelve corners.
            volume.positions.emplace_back(0.0f, s, t);
            volume.positions.emplace_back(s, t, 0.0f);
            volume.positions.emplace_back(t, 0.0f, s);
        }
    // The faces are the triples of vertices two units apart from each other (the edge).
    const std::vector<Vector3f>& p = volume.positions;
    // For example (0, -1, -phi) and (0, 1, -phi) are 2 apart, while vertices that share no edge
    // are at least 2 * phi, about 3.24, apart. The tolerance only absorbs float rounding.
    const auto adjacent = [&p](size_t i, size_t j)
    { return std::fabs(Magnitude(p[i] - p[j]) - 2.0f) < 1e-4f; };
    // With i < j < k each face is found once, 20 in all. The index order says nothing about
    // winding, so AddOutward decides it.
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size(); ++j)
            for (size_t k = j + 1; k < p.size(); ++k)
                if (adjacent(i, j) && adjacent(j, k) && adjacent(i, k))
                    AddOutward(volume.indices, p, Vector3f::zero, static_cast<uint16_t>(i),
                               static_cast<uint16_t>(j), static_cast<uint16_t>(k));
    // Must follow the face search: on the unit sphere the edge shrinks to about 1.05 and the test
    // for 2 would find no faces.
    for (Vector3f& v : volume.positions)
        v = Normalize(v);
    return volume;
}

// Each triangle into four, the new vertices pushed out onto the unit sphere.
void Subdivide(LightVolume& volume)
{
    // Two triangles share each edge, so its midpoint is remembered and reused. Without this the
    // vertices would be duplicated and the mesh would no longer be closed by index. The counts go
    // 12 + 30 edges = 42, then 42 + 120 = 162.
    std::map<std::pair<uint16_t, uint16_t>, uint16_t> midpoints;
    const auto midpoint = [&](uint16_t a, uint16_t b)
    {
        // Neighbouring faces walk a shared edge in opposite directions; sorting the pair gives
        // both the same key.
        const std::pair<uint16_t, uint16_t> key{std::min(a, b), std::max(a, b)};
        const auto found = midpoints.find(key);
        if (found != midpoints.end())
            return found->second;
        // The sum points towards the midpoint, so halving it before normalising is unnecessary.
        volume.positions.push_back(Normalize(volume.positions[a] + volume.positions[b]));
        const auto index = static_cast<uint16_t>(volume.positions.size() - 1);
        midpoints.emplace(key, index);
        return index;
    };
    std::vector<uint16_t> indices;
    for (size_t f = 0; f < volume.indices.size(); f += 3)
    {
        const uint16_t a = volume.indices[f], b = volume.indices[f + 1], c = volume.indices[f + 2];
        const uint16_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
        // Three corner triangles and the middle one, each in the parent's winding, so no new
        // outward test is needed.
        indices.insert(indices.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
    }
    volume.indices = std::move(indices);
}

// Scales a sphere out until its nearest face lies one unit away; the normals are the
// directions of the vertices.
void CircumscribeUnitSphere(LightVolume& volume)
{
    // The vertices lie on the sphere but the faces cut inside it. For the icosahedron the faces
    // are about 0.795 from the centre, so the scale is about 1.258.
    const float scale = 1.0f / NearestFaceDistance(volume);
    volume.normals.clear();
    for (Vector3f& v : volume.positions)
    {
        volume.normals.push_back(Normalize(v));
        v *= scale;
    }
}

LightVolume Pyramid()
{
    LightVolume volume{"pyramid.fbx", {{0, 0, 0}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}, {}, {}};
    // The origin cannot serve as the inner point: it is the apex and lies on all four side planes,
    // where AddOutward's test gives 0.
    const Vector3f inside(0.0f, 0.0f, 0.75f);
    // The remainder closes the ring: side 4 pairs with corner 1.
    for (uint16_t side = 1; side <= 4; ++side)
        AddOutward(volume.indices, volume.positions, inside, 0, side, static_cast<uint16_t>(side % 4 + 1));
    AddOutward(volume.indices, volume.positions, inside, 1, 2, 3);
    AddOutward(volume.indices, volume.positions, inside, 1, 3, 4);
    for (const Vector3f& v : volume.positions)
        volume.normals.push_back(v == Vector3f::zero ? Vector3f(0, 0, -1) : Normalize(v - inside));
    return volume;
}
} // namespace

// The distance is signed, so a face wound inwards would count as negative. Any corner of a face
// gives the same value, hence the first. A mesh without faces yields infinity.
float NearestFaceDistance(const LightVolume& volume)
{
    float nearest = std::numeric_limits<float>::infinity();
    const std::vector<Vector3f>& p = volume.positions;
    for (size_t f = 0; f < volume.indices.size(); f += 3)
    {
        const Vector3f normal =
            Normalize(FaceNormal(p, volume.indices[f], volume.indices[f + 1], volume.indices[f + 2]));
        nearest = std::min(nearest, Dot(normal, p[volume.indices[f]]));
    }
    return nearest;
}

std::vector<LightVolume> MakeLightVolumes()
{
    LightVolume icosahedron = Icosahedron();
    // Copied and subdivided before any scaling: Subdivide puts new vertices at length 1, so the
    // old ones must still be at length 1 too.
    LightVolume icosphere = icosahedron;
    icosphere.name = "icosphere.fbx";
    Subdivide(icosphere);
    Subdivide(icosphere);
    CircumscribeUnitSphere(icosahedron);
    CircumscribeUnitSphere(icosphere);
    std::vector<LightVolume> volumes;
    volumes.push_back(std::move(icosahedron));
    volumes.push_back(std::move(icosphere));
    volumes.push_back(Pyramid());
    return volumes;
}
