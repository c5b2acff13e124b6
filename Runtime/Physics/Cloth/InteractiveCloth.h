#pragma once

// The free cloth: built from its own mesh in world space in the main scene, where it falls,
// collides with colliders (two-way when its collision response is above 0), can be attached
// to colliders, can be pushed, and carries a pressure. Its serialized attachments are made
// again by every creation; those made from scripts end with the kit cloth. Main thread.

#include "Runtime/Physics/Cloth/Cloth.h"
#include "Runtime/Physics/Collider.h"

namespace Vexel
{
// Streamed as 10 bytes: the collider reference (two int32), then the two bools, with no
// alignment inside an entry or between entries.
struct ClothAttachment
{
    DECLARE_SERIALIZE(ClothAttachment)
    PPtr<Collider> m_Collider;
    bool m_TwoWayInteraction = false;
    bool m_Tearable = false;
};

template <class TransferFunction> void ClothAttachment::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Collider, "m_Collider", 0);
    transfer.Transfer(m_TwoWayInteraction, "m_TwoWayInteraction", 0);
    transfer.Transfer(m_Tearable, "m_Tearable", 0);
}

class InteractiveCloth final : public Cloth
{
public:
    static constexpr int32_t kClassID = ClassID::InteractiveCloth;

    explicit InteractiveCloth(MemoryLabel label);
    ~InteractiveCloth() override;

    // Stored: the cloth's fields, m_Mesh, m_Friction, m_Density, m_Pressure,
    // m_CollisionResponse, m_AttachmentTearFactor, m_AttachmentResponse, m_TearFactor,
    // m_AttachedColliders.
    DECLARE_OBJECT_SERIALIZE(InteractiveCloth)
    int32_t GetClassID() const override { return kClassID; }

    void PostLoad(int32_t mode) override;
    void Reset() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void UpdateRenderBuffers() override;
    void Pause() override;
    void Resume() override;
    void Create() override;

    float GetFriction() const { return m_Friction; }
    float GetDensity() const { return m_Density; }
    float GetPressure() const { return m_Pressure; }
    float GetCollisionResponse() const { return m_CollisionResponse; }
    float GetTearFactor() const { return m_TearFactor; }
    float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    float GetAttachmentResponse() const { return m_AttachmentResponse; }
    void SetFriction(float value);
    // A density other than the kit cloth's builds the cloth again.
    void SetDensity(float value);
    void SetPressure(float value);
    void SetCollisionResponse(float value);
    // Crossing 0 builds the cloth again; otherwise the kit gets value + 1.
    void SetTearFactor(float value);
    void SetAttachmentTearFactor(float value);
    void SetAttachmentResponse(float value);
    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    // A mesh other than the one the cloth was built from builds it again.
    void SetMesh(PPtr<Mesh> mesh);
    bool IsTeared() const { return m_Teared; }
    dynamic_array<ClothAttachment>& GetAttachedColliders() { return m_AttachedColliders; }

    void AttachToCollider(Collider* collider, bool tearable, bool twoWayInteraction);
    void DetachFromCollider(Collider* collider);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, float radius, int32_t mode);

private:
    void CheckTearing();

    float m_Friction = 0.5f;
    float m_Density = 1.0f;
    float m_Pressure = 0.0f;
    float m_CollisionResponse = 0.0f;
    float m_TearFactor = 0.0f;
    float m_AttachmentTearFactor = 0.5f;
    float m_AttachmentResponse = 0.2f;
    dynamic_array<ClothAttachment> m_AttachedColliders;
    bool m_Teared = false;
    int32_t m_CreationMesh = 0;
    BehaviourListNode m_OwnFixedUpdateNode;
};
} // namespace Vexel
