#pragma once

// A 2D box: size and centre in the collider's local units, carried into the body's frame
// with the transform's scale. Main thread.

#include "Runtime/Physics2D/Collider2D.h"

class BoxCollider2D : public Collider2D
{
public:
    static constexpr int32_t kClassID = ClassID::BoxCollider2D;

    explicit BoxCollider2D(MemoryLabel label) : Collider2D(label) {}

    DECLARE_OBJECT_SERIALIZE(BoxCollider2D)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    // Fits the shape to the game object's local bounds (fields only, except where noted).
    void ResetWithScripts() override;
    void CheckConsistency() override;
    void CreateShapes(Rigidbody2D* ignoredBody) override;

    const Vector2f& GetSize() const { return m_Size; }
    void SetSize(const Vector2f& size);
    const Vector2f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector2f& center);

private:
    Vector2f m_Size{0.0f, 0.0f};
    Vector2f m_Center{0.0f, 0.0f};
};
