#pragma once

// Where and in which direction particles start: inside or on spheres, hemispheres, cones,
// boxes, and on the vertices, edges or triangles of a mesh. It runs right after the initial
// module's start: it offsets the position, replaces the direction (keeping the speed), tints
// mesh particles by the vertex colour and sets the axis of rotation. It also gives the
// emitter's share of the procedural bounds and keeps a copy of the mesh's vertices and
// area-sorted triangles, rebuilt when the mesh reports a change. Its generator is seeded
// right after the initial module's.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"

struct ParticleArrays;
struct ParticleSystemPlayState;

enum ParticleShapeType : int32_t
{
    kShapeSphere = 0,
    kShapeSphereSurface = 1,
    kShapeHemisphere = 2,
    kShapeHemisphereSurface = 3,
    kShapeCone = 4,
    kShapeBox = 5,
    kShapeMesh = 6,
    kShapeConeRim = 7,
    kShapeConeVolume = 8,
    kShapeConeRimVolume = 9,
};

enum ParticleMeshPlacement : int32_t
{
    kPlaceOnVertices = 0,
    kPlaceOnEdges = 1,
    kPlaceOnTriangles = 2,
};

struct ShapeVertex
{
    Vector3f position;
    // (0, 0, 0) when the mesh has no normals.
    Vector3f normal;
    // Opaque white when the mesh has no colours.
    ColorRGBA32 color;
};

struct ShapeTriangle
{
    float area;
    uint16_t indices[3];
};

class ShapeModule : public ParticleSystemModule
{
public:
    // owner: the system told of the mesh's changes.
    explicit ShapeModule(Object* owner = nullptr) : ParticleSystemModule(true), m_MeshUser(owner) {}
    ShapeModule(const ShapeModule&) = delete;
    ShapeModule& operator=(const ShapeModule&) = delete;
    DECLARE_SERIALIZE(ShapeModule)

    // Places the particles [from, count) that the initial module started, through M, at the
    // play state's world scale.
    void Start(const ParticleSystemPlayState& state, ParticleArrays& store, const Matrix4x4f& M,
               uint32_t from);
    // The emitter's box at scale, widened by start distances between dMin and dMax along the
    // directions the shape allows; replaces [low, high].
    void GetBounds(Vector3f& low, Vector3f& high, const Vector3f& scale, float dMin, float dMax) const;
    void CheckConsistency();
    // Resolves the mesh, joins its users, rebuilds the cache and reseeds.
    void PostLoad(const ParticleSystemSettings& settings);
    void ResetSeed(const ParticleSystemSettings& settings)
    {
        random.SetSeed(settings.randomSeed != 0 ? settings.randomSeed : ParticleSeedCounter());
    }
    // The handlers of the mesh's "OnDidModifyMeshDelete" and "OnDidModifyMesh".
    void ForgetMesh() { m_CachedMesh = nullptr; }
    void RebuildMeshCache();

    // An area-weighted point inside a triangle of the cache, or on one of its edges.
    static void SampleTriangle(const ShapeVertex* vertices, const ShapeTriangle* triangles,
                               uint32_t triangleCount, float totalArea, Rand& random, bool edge,
                               Vector3f& position, Vector3f& normal, ColorRGBA32& color);

    const Mesh* GetCachedMesh() const { return m_CachedMesh; }
    const dynamic_array<ShapeVertex>& GetVertexCache() const { return m_VertexCache; }
    const dynamic_array<ShapeTriangle>& GetTriangleCache() const { return m_TriangleCache; }
    float GetTotalArea() const { return m_TotalArea; }

    int32_t type = kShapeCone;
    float radius = 1.0f;
    // Cone half-angle in degrees, 0..90.
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f;
    float boxY = 1.0f;
    float boxZ = 1.0f;
    int32_t placementMode = kPlaceOnVertices;
    PPtr<Mesh> mesh;
    bool randomDirection = false;
    Rand random{0};

private:
    void PlaceOnMesh(const ParticleSystemPlayState& state, ParticleArrays& store, const Matrix4x4f& M,
                     uint32_t from);
    void ApplyShapePoint(const Matrix4x4f& M, const Vector3f& scale, ParticleArrays& store, uint32_t i,
                         Vector3f p, Vector3f d, bool randomize);

    Mesh* m_CachedMesh = nullptr;
    dynamic_array<ShapeVertex> m_VertexCache;
    dynamic_array<ShapeTriangle> m_TriangleCache;
    float m_TotalArea = 0.0f;
    Mesh::UserNode m_MeshUser;
};

template <class TransferFunction> void ShapeModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(type, "type");
    transfer.Transfer(radius, "radius");
    transfer.Transfer(angle, "angle");
    transfer.Transfer(length, "length");
    transfer.Transfer(boxX, "boxX");
    transfer.Transfer(boxY, "boxY");
    transfer.Transfer(boxZ, "boxZ");
    transfer.Transfer(placementMode, "placementMode");
    transfer.Transfer(mesh, "m_Mesh");
    transfer.Transfer(randomDirection, "randomDirection");
    transfer.Align();
}

static_assert(sizeof(ShapeVertex) == 28, "the vertex cache holds no padding or pointers");
static_assert(sizeof(ShapeTriangle) == 12, "the triangle cache holds no pointers");
