#pragma once

// A 2D circle: radius and centre in local units; the radius grows with the larger of the
// transform's two world scales, so the circle stays a circle. Main thread.

#include "Runtime/Physics2D/Collider2D.h"

class CircleCollider2D : public Collider2D
{
public:
    static constexpr int32_t kClassID = ClassID::CircleCollider2D;

    explicit CircleCollider2D(MemoryLabel label) : Collider2D(label) {}

    DECLARE_OBJECT_SERIALIZE(CircleCollider2D)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    // Fits the shape to the game object's local bounds (fields only, except where noted).
    void ResetWithScripts() override;
    void CheckConsistency() override;
    void CreateShapes(Rigidbody2D* ignoredBody) override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    const Vector2f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector2f& center);

private:
    float m_Radius = 0.5f;
    Vector2f m_Center{0.0f, 0.0f};
};
