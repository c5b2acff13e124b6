#pragma once

// What the particle system renderer writes for each particle: the per-draw values that
// depend on the camera (size cap, view-space axes, normals, texture sheet), the quads of the
// four billboard modes and the copies of a mesh in mesh mode. The writers themselves are
// ParticleSystemRenderer's (SetupDraw, GenerateBillboards, WriteMeshVertices, in
// ParticleGeometry.cpp); they only fill vertices for a range of one store, and the renderer
// chooses particles, order and chunks.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleRenderData.h"

enum ParticleRenderMode : int32_t
{
    kParticleBillboard = 0,
    kParticleStretched = 1,
    kParticleHorizontal = 2,
    kParticleVertical = 3,
    kParticleMesh = 4,
};

// The billboard modes' vertex: position (view space), normal (world space), colour, uv and
// the tangent slot, which carries the next sheet frame's uv and the blend between frames.
struct ParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv;
    Vector4f tangent;
};
static_assert(sizeof(ParticleVertex) == 52);
// Position, normal, colour, uv, tangent.
constexpr uint32_t kParticleQuadChannels = 0x2F;
constexpr size_t kParticleQuadBytes = 4 * sizeof(ParticleVertex);

// The renderer's stored values the geometry reads.
struct ParticleRendererFields
{
    int32_t renderMode = kParticleBillboard;
    float maxParticleSize = 0.5f;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float sortingFudge = 0.0f;
    float normalDirection = 1.0f;
    int32_t sortMode = 0;
};

// What the set-up takes from the camera that draws.
struct ParticleCameraInfo
{
    bool orthographic = false;
    float farClip = 1000.0f;
    // The world-space width of the pixel viewport at the far clip distance.
    float farPlaneWorldWidth = 1.0f;
    Vector3f velocity = Vector3f::zero;
    // The camera's forward axis (+z of its transform) in world space.
    Vector3f forward = Vector3f(0.0f, 0.0f, 1.0f);
};

struct ParticleDrawSetup
{
    Matrix4x4f view = Matrix4x4f::identity;
    Matrix4x4f localToWorld = Matrix4x4f::identity;
    Matrix4x4f modelView = Matrix4x4f::identity;
    // Camera to world.
    Matrix4x4f inverseView = Matrix4x4f::identity;
    Vector3f cameraVelocity = Vector3f::zero;
    // A particle at view depth z is at most clampBase + clampSlope * z wide.
    float clampBase = 0.0f;
    float clampSlope = 0.0f;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    float tiles = 1.0f;
    float invTilesX = 1.0f;
    float invTilesY = 1.0f;
    // The plane of horizontal and vertical billboards, in view space.
    Vector3f axis1 = Vector3f::zero;
    Vector3f axis2 = Vector3f::zero;
    float spread = 0.0f;
    Vector3f baseNormal = Vector3f::zero;
    bool hasFrames = false;
};

// One usable mesh of mesh mode: strided channel readers (stride 0 reads a constant) and the
// renderer's triangle-list copy of its indices.
struct ParticleMeshSource
{
    template <typename T> struct Reader
    {
        const T* data = nullptr;
        size_t stride = 0;
        const T& operator[](uint32_t i) const
        {
            return *reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(data) + stride * i);
        }
    };
    uint32_t vertexCount = 0;
    Reader<Vector3f> positions;
    Reader<Vector3f> normals;
    Reader<Vector4f> tangents;
    Reader<ColorRGBA32> colors;
    Reader<Vector2f> uvs;
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
};

// Mesh-mode vertex layouts by the normal-tangent mask: 0 (24 bytes), 2 (36), 0x22 (52).
constexpr uint32_t kMeshMaskNone = 0;
constexpr uint32_t kMeshMaskNormals = 2;
constexpr uint32_t kMeshMaskTangents = 0x22;
// The mask a pass reading `channels` gets: normals and tangents only, normals with tangents.
uint32_t MeshNormalTangentMask(uint32_t channels);
// Bytes a mesh-mode vertex takes under the mask; 0 for a mask that is none of the three.
uint32_t MeshVertexStride(uint32_t mask);

// The mesh source chosen for particle i among n sources.
uint32_t ChooseParticleMesh(const ParticleArrays& store, uint32_t i, uint32_t n);
// The placement of particle i's mesh: R the rotation about its axis at its position, S the
// same with the rotation columns scaled by its size.
void ParticleMeshMatrices(const ParticleArrays& store, const ParticleRenderData& data, uint32_t i,
                          Matrix4x4f& S, Matrix4x4f& R);
