#pragma once

// A collision probe of one ray: a segment hanging from a local centre down the game object's
// -Y for a length, built as a kit capsule of almost no radius (0.05 when made as a trigger).
// Its shape never adds to a body's mass, and re-parenting leaves it on the body it was made
// on until something rebuilds it. Main thread.

#include "Runtime/Physics/Collider.h"

class RaycastCollider final : public Collider
{
public:
    static constexpr int32_t kClassID = ClassID::RaycastCollider;

    explicit RaycastCollider(MemoryLabel label) : Collider(label) {}

    // Stored (version 1): m_Center, m_Length.
    DECLARE_OBJECT_SERIALIZE(RaycastCollider)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    // Length the half height of the local bounds and centre theirs; else 1 and the origin.
    void ResetWithScripts() override;
    void PostLoad(int32_t mode) override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetLength() const { return m_Length; }
    void SetLength(float length);
    // max(1e-5, |length x world scale y|).
    float GetGlobalLength() const;
    // Pose only, and the length on a scale change; a new parent does not rebuild.
    void TransformChanged(int32_t mask) override;

protected:
    void Create() override;
    void ScaleChanged() override;
    void SyncStaticPose() override;

private:
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    float m_Length = 1.0f;
};
