#pragma once

// The physics kit's cloth: the cooked cloth mesh, the receive buffers the kit writes its
// results into after every step, the cloth descriptor and the live cloth. Part of PhysKit.h,
// which includes it after the shapes; nothing else should.
//
// A cloth is a triangle mesh whose vertices the kit moves. The engine hands it buffers (the
// MeshData) once, at creation; after every simulate the kit writes the vertex positions and
// normals, the triangle indices and (for a tearable cloth) the parent of each vertex there,
// and the three counts through the count pointers. Counts never exceed the buffers' sizes.

#include <cfloat>
#include <cstdint>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

namespace PhysKit
{
class Shape;

// Flag bits of a cloth (descriptor and live cloth).
enum ClothFlag : uint32_t
{
    kClothPressure = 0x1,
    // The vertices do not move.
    kClothStatic = 0x2,
    kClothDisableCollision = 0x4,
    kClothSelfCollision = 0x8,
    kClothGravity = 0x20,
    kClothBending = 0x40,
    kClothDamping = 0x100,
    kClothCollisionTwoWay = 0x200,
    kClothTearable = 0x1000,
};

// Cloth-mesh flag bits.
enum ClothMeshFlag : uint32_t
{
    kClothMesh16BitIndices = 0x2,
    kClothMeshTearable = 0x100,
};

// Attachment flag bits.
enum ClothAttachmentFlag : uint32_t
{
    kClothAttachmentTwoWay = 0x1,
    kClothAttachmentTearable = 0x2,
};

// What cloth-mesh cooking reads: points (12-byte stride) and triangles (three 16-bit indices,
// 6-byte stride).
struct ClothMeshDesc
{
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 0;
    uint32_t triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    uint32_t flags = 0;
};

class ClothMesh
{
public:
    virtual uint32_t getNbVertices() const = 0;
    virtual uint32_t getNbTriangles() const = 0;

protected:
    ~ClothMesh() = default;
};

// Mesh-data flag bits.
enum MeshDataFlag : uint32_t
{
    kMeshData16BitIndices = 0x1,
};

// The receive buffers. Null buffers are not written; a null count pointer is not written.
struct MeshData
{
    void* verticesPosBegin = nullptr;
    void* verticesNormalBegin = nullptr;
    uint32_t verticesPosByteStride = 0;
    uint32_t verticesNormalByteStride = 0;
    uint32_t maxVertices = 0;
    uint32_t* numVerticesPtr = nullptr;
    void* indicesBegin = nullptr;
    uint32_t indicesByteStride = 0;
    uint32_t maxIndices = 0;
    uint32_t* numIndicesPtr = nullptr;
    void* parentIndicesBegin = nullptr;
    uint32_t parentIndicesByteStride = 0;
    uint32_t maxParentIndices = 0;
    uint32_t* numParentIndicesPtr = nullptr;
    uint32_t* dirtyBufferFlagsPtr = nullptr;
    uint32_t flags = 0;
    const char* name = nullptr;
};

struct ClothDesc
{
    ClothMesh* clothMesh = nullptr;
    Vector3f globalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf globalOrientation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    float thickness = 0.01f;
    float selfCollisionThickness = 0.2f;
    float density = 1.0f;
    float bendingStiffness = 1.0f;
    float stretchingStiffness = 1.0f;
    float hardStretchLimitationFactor = 1.0f;
    float dampingCoefficient = 0.5f;
    float friction = 0.5f;
    float pressure = 1.0f;
    float tearFactor = 1.5f;
    float collisionResponseCoefficient = 0.2f;
    float attachmentResponseCoefficient = 0.2f;
    float attachmentTearFactor = 1.5f;
    float toFluidResponseCoefficient = 1.0f;
    float fromFluidResponseCoefficient = 1.0f;
    float minAdhereVelocity = 1.0f;
    uint32_t solverIterations = 5;
    uint32_t hierarchicalSolverIterations = 2;
    Vector3f externalAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f windAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    float wakeUpCounter = 0.39999998f;
    float sleepLinearVelocity = -1.0f;
    MeshData meshData;
    uint16_t collisionGroup = 0;
    uint32_t groupsMask[4] = {0, 0, 0, 0};
    uint16_t forceFieldMaterial = 0;
    Vector3f validBoundsMinimum = Vector3f(FLT_MAX, FLT_MAX, FLT_MAX);
    Vector3f validBoundsMaximum = Vector3f(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    float relativeGridSpacing = 0.25f;
    uint32_t flags = kClothGravity;
    void* userData = nullptr;
    const char* name = nullptr;

    // The kit's test: a cloth mesh, receive buffers for its vertices, thickness, density and
    // stretching stiffness above 0, bending and stretching stiffness, damping, friction and
    // the response coefficients within 0..1, a tear factor above 1, an attachment tear factor
    // of at least 1 (1: attachments never tear).
    bool isValid() const
    {
        const auto unit = [](float v) { return v >= 0.0f && v <= 1.0f; };
        return clothMesh != nullptr && meshData.verticesPosBegin != nullptr &&
               meshData.maxVertices >= clothMesh->getNbVertices() && thickness > 0.0f && density > 0.0f &&
               stretchingStiffness > 0.0f && unit(stretchingStiffness) && unit(bendingStiffness) &&
               unit(dampingCoefficient) && unit(friction) && unit(attachmentResponseCoefficient) &&
               collisionResponseCoefficient >= 0.0f && pressure >= 0.0f && tearFactor > 1.0f &&
               attachmentTearFactor >= 1.0f;
    }
};

class Cloth
{
public:
    virtual ClothMesh* getClothMesh() const = 0;
    virtual void setThickness(float value) = 0;
    virtual void setSelfCollisionThickness(float value) = 0;
    virtual void setBendingStiffness(float value) = 0;
    virtual void setStretchingStiffness(float value) = 0;
    virtual void setDampingCoefficient(float value) = 0;
    virtual void setFriction(float value) = 0;
    virtual void setPressure(float value) = 0;
    virtual void setTearFactor(float value) = 0;
    virtual void setAttachmentTearFactor(float value) = 0;
    virtual void setCollisionResponseCoefficient(float value) = 0;
    virtual void setAttachmentResponseCoefficient(float value) = 0;
    virtual float getDensity() const = 0;
    virtual uint32_t getFlags() const = 0;
    virtual void setFlags(uint32_t flags) = 0;
    // Acceleration of every vertex from the next step on (world space).
    virtual void setExternalAcceleration(const Vector3f& acceleration) = 0;
    virtual void wakeUp(float wakeCounter) = 0;
    virtual void putToSleep() = 0;
    virtual bool isSleeping() const = 0;
    // The vertices inside the shape follow it (flags: ClothAttachmentFlag).
    virtual void attachToShape(const Shape* shape, uint32_t flags) = 0;
    virtual void detachFromShape(const Shape* shape) = 0;
    // A force on the vertices within radius of the position; mode is a ForceMode.
    virtual void addDirectedForceAtPos(const Vector3f& position, const Vector3f& force, float radius,
                                       int32_t mode) = 0;

protected:
    ~Cloth() = default;
};
} // namespace PhysKit
