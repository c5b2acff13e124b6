#pragma once

// A game object's rectangle laid out in its parent's rectangle: two anchors pick a region of
// the parent's rectangle, the size delta widens or narrows it, the position moves it and the
// pivot is the point the game object's Transform is placed at. The component keeps the
// Transform's local x and y on the pivot and caches the rectangle in its own space. It sits
// beside the Transform, it is not one. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Serialize/VectorTransfer.h"

class Transform;

namespace UI
{
// What UpdateRectAndPosition changed.
enum RectTransformChange : int32_t
{
    kRectPositionMoved = 1,
    kRectChanged = 2,
};

class RectTransform : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::RectTransform;

    explicit RectTransform(MemoryLabel label) : Component(label) {}
    // After the component's part: "m_AnchorMin", "m_AnchorMax", "m_Position", "m_SizeDelta",
    // "m_Pivot", ten floats; the cached rectangle is not stored.
    DECLARE_OBJECT_SERIALIZE(RectTransform)
    int32_t GetClassID() const override { return kClassID; }
    static void InitializeClass();

    void PostLoad(int32_t mode) override;
    void Reset() override;
    // Fits the size and pivot to the sprite of a sprite renderer on the game object.
    void ResetWithScripts() override;
    // Destroyed while active: "OnRectTransformRemoved" to the hierarchy.
    void Deactivate(int32_t operation) override;

    // The rectangle in the parent's space; no parent rectangle counts as (0, 0, 0, 0).
    Rectf CalculateRect(const Transform& transform) const;
    // Places the Transform on the pivot and refreshes the cached rectangle; answers the
    // RectTransformChange bits.
    int32_t UpdateRectAndPosition(Transform& transform);
    // The cached rectangle, computed first while it is all zero.
    Rectf GetRect();
    static void UpdateChildRects(Transform& transform);
    // Call after changing any field: updates, updates the children when the rectangle
    // changed, and sends "OnRectTransformDimensionsChange" down the hierarchy when anything
    // changed.
    void UpdateAndNotify();
    void SaveWorldRect(Vector3f& worldPositionOut, Rectf& rectOut);
    void RestoreWorldRect(const Vector3f& savedWorldPosition, const Rectf& savedRect);

    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetPosition() const { return m_Position; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    // The setters store only; the caller runs UpdateAndNotify.
    void SetAnchorMin(const Vector2f& value) { m_AnchorMin = value; }
    void SetAnchorMax(const Vector2f& value) { m_AnchorMax = value; }
    void SetPosition(const Vector2f& value) { m_Position = value; }
    void SetSizeDelta(const Vector2f& value) { m_SizeDelta = value; }
    void SetPivot(const Vector2f& value) { m_Pivot = value; }

private:
    void FitToSprite();

    Rectf m_Rect;
    Vector2f m_AnchorMin{0.5f, 0.5f};
    Vector2f m_AnchorMax{0.5f, 0.5f};
    Vector2f m_Position{0.0f, 0.0f};
    Vector2f m_SizeDelta{100.0f, 100.0f};
    Vector2f m_Pivot{0.5f, 0.5f};
};

template <class TransferFunction> void RectTransform::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    TRANSFER(m_AnchorMin);
    TRANSFER(m_AnchorMax);
    TRANSFER(m_Position);
    TRANSFER(m_SizeDelta);
    TRANSFER(m_Pivot);
}

// The rect transform of the game object (derived classes count); null without one.
RectTransform* FindRectTransform(const GameObject& gameObject);
// Fills the re-parenting hook table with the rect transform's save and restore.
void InstallRectTransformHooks();
} // namespace UI
