/*
 * Computes a rectangle from the parent's rectangle and the layout fields, places the Transform on
 * its pivot and caches the rectangle relative to that pivot. UpdateAndNotify is the main path: it
 * updates this rectangle, carries a size or pivot change down to the children, then sends one
 * message. Children read the parent's cached rectangle, so work runs from parent to child. The
 * save and restore pair carries size and world position across a re-parenting.
 */
#include "Runtime/UI/RectTransform.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/RectTransformHooks.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"
#include "Runtime/Graphics/Textures/Sprite.h"

IMPLEMENT_OBJECT_SERIALIZE(UI::RectTransform)

namespace UI
{
namespace
{
// Post-load mode bit: the object was just cloned.
constexpr int32_t kPostLoadAfterCloning = 4;
// The Transform's notification when the pivot moves it: position, plus the bit that tells
// listeners the move came from the rect layout.
constexpr int32_t kRectLayoutMoved = 0x41;

// Moving the Transform directly does not feed back into m_Position through this message.
void IgnoreTransformChanged(Object*, int32_t, MessageData&) {}

// Exact comparison, so the smallest difference counts as a change, and a NaN never equals itself.
bool SameRect(const Rectf& a, const Rectf& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void SendToHierarchy(Component& component, const MessageIdentifier& message)
{
    if (Transform* transform = component.GetGameObject().GetTransform())
    {
        MessageData data;
        transform->SendMessageToHierarchy(message, data);
    }
}

// The hook state is raw bytes, so RestoreHook must read back the same type that is written here.
void SaveHook(Component& component, Vector3f& worldPosition, RectTransformWorldState& state)
{
    Rectf rect;
    static_cast<RectTransform&>(component).SaveWorldRect(worldPosition, rect);
    static_assert(sizeof(Rectf) <= sizeof(state.bytes));
    std::memcpy(state.bytes, &rect, sizeof(rect));
}

void RestoreHook(Component& component, const Vector3f& worldPosition, const RectTransformWorldState& state)
{
    Rectf rect;
    std::memcpy(&rect, state.bytes, sizeof(rect));
    static_cast<RectTransform&>(component).RestoreWorldRect(worldPosition, rect);
}
} // namespace

RectTransform* FindRectTransform(const GameObject& gameObject)
{
    return static_cast<RectTransform*>(gameObject.QueryComponentDerivedFrom(ClassID::RectTransform));
}

void RectTransform::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &IgnoreTransformChanged, kMessageParameterInt);
}

void RectTransform::Reset()
{
    Component::Reset();
    // All zero marks the cache as not computed, so the next GetRect works it out again.
    m_Rect = Rectf{};
    m_AnchorMin = Vector2f(0.5f, 0.5f);
    m_AnchorMax = Vector2f(0.5f, 0.5f);
    m_Position = Vector2f(0.0f, 0.0f);
    m_SizeDelta = Vector2f(100.0f, 100.0f);
    m_Pivot = Vector2f(0.5f, 0.5f);
}

void RectTransform::PostLoad(int32_t mode)
{
    Component::PostLoad(mode);
    if (GetGameObjectOrNull() == nullptr)
        return;
    if ((mode & kPostLoadAfterCloning) != 0)
    {
        // Must come before the update, which overwrites the Transform's local x and y with values
        // derived from m_Position.
        const Vector3f& local = GetGameObject().GetTransform()->GetLocalPosition();
        m_Position = Vector2f(local.x, local.y);
    }
    UpdateAndNotify();
}

void RectTransform::Deactivate(int32_t operation)
{
    Component::Deactivate(operation);
    // Other kinds of deactivation send nothing, since the component stays on its game object.
    if (operation == kWillRemoveComponentDeactivate && GetGameObjectOrNull() != nullptr)
        SendToHierarchy(*this, kOnRectTransformRemoved);
}

// Take a parent of (-50, -50, 100, 100), anchors and pivot at 0.5, position (10, 0) and size delta
// (20, 20). Both anchor edges fall on 0, so the result is (0, -10, 20, 20). With anchors 0 and 1
// the delta is added to the parent's size instead: -20 gives a width of 80.
Rectf RectTransform::CalculateRect(const Transform& transform) const
{
    Rectf parent;
    if (const Transform* parentTransform = transform.GetParent())
        if (RectTransform* parentRect = FindRectTransform(parentTransform->GetGameObject()))
            parent = parentRect->GetRect();
    const float minX = parent.x + parent.width * m_AnchorMin.x;
    const float maxX = parent.x + parent.width * m_AnchorMax.x;
    const float minY = parent.y + parent.height * m_AnchorMin.y;
    const float maxY = parent.y + parent.height * m_AnchorMax.y;
    return Rectf{minX + m_Position.x - m_SizeDelta.x * m_Pivot.x,
                 minY + m_Position.y - m_SizeDelta.y * m_Pivot.y, (maxX - minX) + m_SizeDelta.x,
                 (maxY - minY) + m_SizeDelta.y};
}

// Continuing that example, the pivot lands on (10, 0) and the cached rectangle becomes (-10, -10,
// 20, 20). It sends no dimensions message; callers act on the returned bits.
int32_t RectTransform::UpdateRectAndPosition(Transform& transform)
{
    const Rectf r = CalculateRect(transform);
    const float px = r.x + r.width * m_Pivot.x;
    const float py = r.y + r.height * m_Pivot.y;
    int32_t bits = 0;
    const Vector3f local = transform.GetLocalPosition();
    // An unmoved Transform is left alone, which spares its listeners a notification. Local z is
    // passed through because layout governs x and y.
    if (local.x != px || local.y != py || std::isnan(local.z))
    {
        transform.SetLocalPositionAndNotify(Vector3f(px, py, local.z), kRectLayoutMoved);
        bits = kRectPositionMoved;
    }
    const Rectf own{r.x - px, r.y - py, r.width, r.height};
    if (!SameRect(own, m_Rect))
    {
        m_Rect = own;
        bits |= kRectChanged;
    }
    return bits;
}

Rectf RectTransform::GetRect()
{
    // A rectangle that really is all zero is recomputed on each call. The computation can also
    // move the Transform, and its change bits are dropped here.
    if (SameRect(m_Rect, Rectf{}) && GetGameObjectOrNull() != nullptr)
        UpdateRectAndPosition(*GetGameObject().GetTransform());
    return m_Rect;
}

void RectTransform::UpdateChildRects(Transform& transform)
{
    const int32_t count = transform.GetChildrenCount();
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* child = transform.GetChild(i);
        if (child == nullptr)
            continue;
        RectTransform* rect = FindRectTransform(child->GetGameObject());
        // The child is updated before its own children, which read its rectangle. Descent stops
        // where the rectangle is unchanged or the child has no rect transform.
        if (rect != nullptr && (rect->UpdateRectAndPosition(*child) & kRectChanged) != 0)
            UpdateChildRects(*child);
    }
}

void RectTransform::UpdateAndNotify()
{
    if (GetGameObjectOrNull() == nullptr)
        return;
    Transform& transform = *GetGameObject().GetTransform();
    const int32_t bits = UpdateRectAndPosition(transform);
    // A pure move skips the children: their layout depends on this rectangle relative to the
    // pivot, which a move leaves as it was. The message goes out after them, so listeners find the
    // children's new rectangles.
    if ((bits & kRectChanged) != 0)
        UpdateChildRects(transform);
    if (bits != 0)
        SendToHierarchy(*this, kOnRectTransformDimensionsChange);
}

void RectTransform::SaveWorldRect(Vector3f& worldPositionOut, Rectf& rectOut)
{
    // Taken first, since GetRect may place the Transform whose position is read next.
    rectOut = GetRect();
    worldPositionOut = GetGameObject().GetTransform()->GetPosition();
}

void RectTransform::RestoreWorldRect(const Vector3f& savedWorldPosition, const Rectf& savedRect)
{
    Transform& transform = *GetGameObject().GetTransform();
    UpdateRectAndPosition(transform);
    // Size follows the delta one for one: a saved width of 100 against a new 140 turns a delta of
    // 60 into 20.
    m_SizeDelta.x += savedRect.width - m_Rect.width;
    m_SizeDelta.y += savedRect.height - m_Rect.height;
    UpdateRectAndPosition(transform);
    const Vector3f d = savedWorldPosition - transform.GetPosition();
    const Transform* parent = transform.GetParent();
    const Matrix4x4f m = (parent != nullptr ? *parent : transform).GetWorldToLocalMatrix();
    // The offset is a direction, so the matrix's translation column is left out. Position shifts
    // the pivot one for one in the parent's space; the z part has no field to go to.
    m_Position.x += m.Get(0, 0) * d.x + m.Get(0, 1) * d.y + m.Get(0, 2) * d.z;
    m_Position.y += m.Get(1, 0) * d.x + m.Get(1, 1) * d.y + m.Get(1, 2) * d.z;
    UpdateAndNotify();
}

void RectTransform::ResetWithScripts()
{
    if (GetGameObjectOrNull() == nullptr)
        return;
    FitToSprite();
}

void RectTransform::FitToSprite()
{
    const auto* renderer =
        static_cast<SpriteRenderer*>(GetGameObject().QueryComponentExactClassID(ClassID::SpriteRenderer));
    if (renderer == nullptr)
        return;
    // A missing object and one of another class both end as null and take the 1 by 1 size below.
    const auto* sprite = dynamic_cast<Sprite*>(FindObjectInInstanceIDMap(renderer->GetSprite()));
    if (sprite == nullptr)
    {
        if (m_SizeDelta != Vector2f(1.0f, 1.0f))
        {
            m_SizeDelta = Vector2f(1.0f, 1.0f);
            UpdateAndNotify();
        }
        return;
    }
    // A sprite without a positive scale would give infinite or undefined sizes.
    const float pixelsToUnits = sprite->GetPixelsToUnits();
    if (!(pixelsToUnits > 0.0f))
        return;
    // 200 pixels at 100 per unit become 2 units.
    const Vector2f size(sprite->GetRect().width / pixelsToUnits, sprite->GetRect().height / pixelsToUnits);
    if (m_SizeDelta != size)
    {
        m_SizeDelta = size;
        UpdateAndNotify();
    }
    // The pivot below divides by both sizes.
    if (size.x == 0.0f || size.y == 0.0f)
        return;
    const AABB bounds = sprite->GetBounds();
    // The pivot is how far the sprite's origin lies from the lower corner of its bounds, as a
    // fraction of the size. Bounds from -1 to 1 with size 2 give 0.5; bounds from 0 to 2 give 0.
    const Vector2f pivot(-(bounds.m_Center.x - bounds.m_Extent.x) / size.x,
                         -(bounds.m_Center.y - bounds.m_Extent.y) / size.y);
    if (m_Pivot != pivot)
    {
        m_Pivot = pivot;
        UpdateAndNotify();
    }
}

void InstallRectTransformHooks()
{
    // Static, so the table outlives this call.
    static const RectTransformHooks hooks{&SaveHook, &RestoreHook};
    HookSlot<RectTransformHooks>::Install(hooks);
}
} // namespace UI
