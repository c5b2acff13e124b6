#pragma once

// The meshes of the engine's ready-made primitives, made by engine code for the built-in
// resources: a sphere of radius 0.5, a capsule and a cylinder of height 2 and radius 0.5
// standing on the y axis, a unit cube, a 10 x 10 plane of 10 x 10 quads facing +y and a unit
// quad facing -z, each centred on the origin. Every vertex has a position, a normal, one
// texture coordinate set in 0..1 and a tangent along increasing u (w the sign that makes
// cross(normal, tangent) * w run along increasing v). Faces wind counter-clockwise seen from
// outside, as the light volumes do.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"

struct PrimitiveMesh
{
    const char* name;
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<Vector4f> tangents;
    std::vector<uint16_t> indices;
};

// "New-Sphere.fbx", "New-Capsule.fbx", "New-Cylinder.fbx", "Cube.fbx", "New-Plane.fbx" and
// "Quad.fbx", in that order.
std::vector<PrimitiveMesh> MakePrimitiveMeshes();
