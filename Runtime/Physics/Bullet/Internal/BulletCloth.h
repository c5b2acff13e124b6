#pragma once

#include <BulletSoftBody/btSoftBody.h>
#include <LinearMath/btAlignedObjectArray.h>

#include "Runtime/Physics/PhysKit.h"

namespace PhysKit
{
class BulletScene;

// The cooked cloth mesh, kind 2 of the "VXCM" stream: vertex count, the vertices (three
// floats each), triangle count, the triangles (three 16-bit indices each), the mesh flags.
inline constexpr uint32_t kCookedClothMesh = 2;

class BulletClothMesh final : public ClothMesh
{
public:
    bool Read(Stream& stream, uint32_t length);
    uint32_t getNbVertices() const override { return uint32_t(m_Points.size() / 3); }
    uint32_t getNbTriangles() const override { return uint32_t(m_Triangles.size() / 3); }
    const btAlignedObjectArray<float>& GetPoints() const { return m_Points; }
    const btAlignedObjectArray<int>& GetTriangles() const { return m_Triangles; }

private:
    btAlignedObjectArray<float> m_Points;
    btAlignedObjectArray<int> m_Triangles;
    uint32_t m_Flags = 0;
};

bool CookClothMesh(const ClothMeshDesc& desc, Stream& stream);

// A cloth over one of Bullet's classic soft bodies in the scene's world. Settings map onto
// the body's materials and configuration; the flags the body has no switch for (static,
// gravity off, pressure off) are applied around each internal step.
class BulletCloth final : public Cloth
{
public:
    BulletCloth(BulletScene& scene, const ClothDesc& desc);
    ~BulletCloth();
    BulletCloth(const BulletCloth&) = delete;
    BulletCloth& operator=(const BulletCloth&) = delete;

    ClothMesh* getClothMesh() const override { return m_Mesh; }
    void setThickness(float value) override;
    void setSelfCollisionThickness(float value) override { m_SelfCollisionThickness = value; }
    void setBendingStiffness(float value) override;
    void setStretchingStiffness(float value) override;
    void setDampingCoefficient(float value) override;
    void setFriction(float value) override;
    void setPressure(float value) override;
    void setTearFactor(float value) override { m_TearFactor = value; }
    void setAttachmentTearFactor(float value) override { m_AttachmentTearFactor = value; }
    void setCollisionResponseCoefficient(float value) override;
    void setAttachmentResponseCoefficient(float value) override;
    float getDensity() const override { return m_Density; }
    uint32_t getFlags() const override { return m_Flags; }
    void setFlags(uint32_t flags) override;
    void setExternalAcceleration(const Vector3f& acceleration) override { m_Acceleration = acceleration; }
    void wakeUp(float wakeCounter) override;
    void putToSleep() override;
    bool isSleeping() const override;
    void attachToShape(const Shape* shape, uint32_t flags) override;
    void detachFromShape(const Shape* shape) override;
    void addDirectedForceAtPos(const Vector3f& position, const Vector3f& force, float radius,
                               int32_t mode) override;

    // Before each internal step: the external acceleration and the gravity counter-velocity.
    void BeforeStep(float timeStep);
    // After simulate: the results into the receive buffers.
    void WriteResults();
    btSoftBody& GetBody() { return *m_Body; }

private:
    struct Attachment
    {
        const Shape* shape;
        const btRigidBody* body;
        btAlignedObjectArray<int> nodes;
    };

    void ApplyFlags();
    void UpdateNodeMasses();

    BulletScene& m_Scene;
    ClothMesh* m_Mesh;
    btSoftBody* m_Body = nullptr;
    btSoftBody::Material* m_BendingMaterial = nullptr;
    MeshData m_MeshData;
    btAlignedObjectArray<float> m_Masses;
    // Held by a static collider's attachment.
    btAlignedObjectArray<bool> m_Pinned;
    btAlignedObjectArray<Attachment> m_Attachments;
    Vector3f m_Acceleration;
    uint32_t m_Flags;
    float m_Density;
    float m_Bending;
    float m_Damping;
    float m_Pressure;
    float m_SelfCollisionThickness;
    float m_TearFactor;
    float m_AttachmentTearFactor;
};
} // namespace PhysKit
