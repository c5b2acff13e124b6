#pragma once

// The light pre-pass's volume meshes: a sphere for point lights (an icosahedron, and for
// lights that cover much of the screen an icosahedron subdivided twice) and a four-sided
// pyramid for spot lights. Each sphere is scaled so that every face lies at least one unit
// from the centre: drawn at the light's range it covers the whole lit sphere. The pyramid
// has its apex at the origin and its base at z = 1 from (-1, -1) to (1, 1): scaled by the
// spot's range and the tangent of its half angle it covers the cone. Faces wind
// counter-clockwise seen from outside.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector3.h"

struct LightVolume
{
    const char* name;
    std::vector<Vector3f> positions;
    // Outward, per vertex.
    std::vector<Vector3f> normals;
    std::vector<uint16_t> indices;
};

// "icosahedron.fbx", "icosphere.fbx" and "pyramid.fbx", in that order.
std::vector<LightVolume> MakeLightVolumes();

// The smallest distance from the origin to the plane of any face.
float NearestFaceDistance(const LightVolume& volume);
