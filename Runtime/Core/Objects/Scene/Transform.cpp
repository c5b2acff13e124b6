// The transform's local state, world-space queries and setters, and change notification.

#include "Runtime/Core/Objects/Scene/Transform.h"

#include <cmath>
#include <xmmintrin.h>

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"

namespace
{
constexpr float kDegreesToRadians = 0.017453294f;
constexpr float kRadiansToDegrees = 57.295776f;
// Below this magnitude a scale factor has the inverse 0.
constexpr float kInverseScaleEpsilon = 1e-5f;
// Rotations about an axis whose squared length is not above this change nothing.
constexpr float kAxisSqrLengthEpsilon = 1e-5f;

// Takes a point from the level's own space to its parent's: scale, then rotate, then translate.
// Another order gives another point: with scale 2 and position (10, 0, 0), the point (1, 0, 0)
// must become 12 on x, not 22.
Vector3f CarryUp(const Transform& level, const Vector3f& point)
{
    return level.GetLocalPosition() +
           RotateVectorByQuat(level.GetLocalRotation(), Scale(level.GetLocalScale(), point));
}

// 2 gives 0.5 and -4 gives -0.25. A factor of 0 gives 0, so a flattened axis maps to 0 rather than
// to infinity.
float InverseScale(float scale)
{
    return std::fabs(scale) > kInverseScaleEpsilon ? 1.0f / scale : 0.0f;
}

// A component at a time: callers build vectors field by field (stack temporaries, the
// managed bindings), and a load wider than one field spans two of their stores, which the
// store buffer cannot forward: it would wait for both to reach the cache.
void CopyByComponent(const Vector3f& from, Vector3f& to)
{
    const __m128 xy = _mm_unpacklo_ps(_mm_load_ss(&from.x), _mm_load_ss(&from.y));
    // Writes x and y together, which relies on y directly following x. z is stored as a single
    // float so that nothing behind the vector is overwritten.
    _mm_storel_pi(reinterpret_cast<__m64*>(&to.x), xy);
    _mm_store_ss(&to.z, _mm_load_ss(&from.z));
}
} // namespace

// Sorts a scale by tolerance, not by exact values. The kind steers shortcuts elsewhere, such as
// leaving out the inverse scale in InverseTransformPoint.
uint8_t ComputeScaleKind(const Vector3f& scale)
{
    constexpr float kEpsilon = 1e-4f;
    if (std::fabs(scale.x - scale.y) < kEpsilon && std::fabs(scale.y - scale.z) < kEpsilon)
    {
        // Three equal negative factors mirror, because their product is negative. They are
        // reported as non-uniform with the mirror bit, so a plain uniform kind implies that the
        // scale does not mirror.
        if (scale.x < 0.0f)
            return kNonUniformScaleTransform | kOddNegativeScaleTransform;
        return std::fabs(scale.x - 1.0f) < kEpsilon ? kNoScaleTransform : kUniformScaleTransform;
    }
    // The product is negative for one or three negative factors: (1, 2, -3) mirrors and (1, -2,
    // -3) does not. A zero factor makes the product 0, so no mirror bit is set.
    if (scale.x * scale.y * scale.z < 0.0f)
        return kNonUniformScaleTransform | kOddNegativeScaleTransform;
    return kNonUniformScaleTransform;
}

Transform::Transform(MemoryLabel label) : Component(label), m_Children(kMemDynamicArray) {}

void Transform::PostLoad(int32_t mode)
{
    Component::PostLoad(mode);
    InvalidateCacheRecursive();
    // Bit 1 is set for every load from a file (alone or through the awake queue).
    if ((mode & kPostLoadLoadedOnDemand) == 0)
    {
        // The kind comes before the notification, so a listener that asks for a matrix during the
        // message finds a kind that fits the scale.
        RecalculateScaleKind();
        SendTransformChanged(kTRSChanged);
    }
}

void Transform::Reset()
{
    m_LocalRotation = Quaternionf::identity;
    m_LocalPosition = Vector3f::zero;
    m_LocalScale = Vector3f::one;
    RecalculateScaleKind();
    // SendTransformChanged clears this too, but it is skipped while there is no game object, and a
    // detached transform must not keep its old matrix.
    m_CacheValid = 0;
    if (GetGameObjectOrNull() != nullptr)
        SendTransformChanged(kParentAndTRSChanged);
}

uint32_t Transform::QueryMessageInterest()
{
    GameObject* gameObject = GetGameObjectOrNull();
    return gameObject != nullptr && gameObject->WillHandleMessage(kOnTransformChanged)
               ? kTransformChangedInterest
               : 0;
}

// Keeps the one bit this class uses. SendTransformChanged tests the stored byte, so a move does
// not have to ask the components whether they listen.
void Transform::SetMessageInterest(uint32_t mask)
{
    m_SendTransformChanged = static_cast<uint8_t>(mask & kTransformChangedInterest);
}

// The kind is derived from m_LocalScale and has to be refreshed after each write to it, before a
// query or a notification relies on it.
void Transform::RecalculateScaleKind()
{
    m_LocalScaleKind = ComputeScaleKind(m_LocalScale);
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    SetLocalPositionAndNotify(position, kPositionChanged);
}

void Transform::SetLocalPositionAndNotify(const Vector3f& position, int32_t changeFlags)
{
    CopyByComponent(position, m_LocalPosition);
    SendTransformChanged(changeFlags);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    // Callers may pass a quaternion of any length: (0, 1, 0, 1) is stored as about (0, 0.707, 0,
    // 0.707). The world queries turn by the stored value and use its conjugate as its inverse,
    // which holds only at unit length.
    m_LocalRotation = NormalizeSafe(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    SetLocalRotation(EulerToQuaternion(degrees * kDegreesToRadians));
}

Vector3f Transform::GetLocalEulerAngles() const
{
    // Normalized again because EditLocalRotation and SetRotation can leave a stored rotation that
    // is not of unit length.
    return QuaternionToEuler(NormalizeSafe(m_LocalRotation)) * kRadiansToDegrees;
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    RecalculateScaleKind();
    // Sends all three bits, 11 and not 8, so listeners that test for position or rotation also
    // react to a scale.
    SendTransformChanged(kTRSChanged);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    m_LocalPosition = position;
    m_LocalRotation = NormalizeSafe(rotation);
    m_LocalScale = scale;
    RecalculateScaleKind();
    SendTransformChanged(kTRSChanged);
}

// The local position is already in the parent's space, so the walk starts at the parent; this
// transform's own rotation and scale have no part in it. A root returns its local position.
Vector3f Transform::GetPosition() const
{
    Vector3f position = m_LocalPosition;
    for (const Transform* level = GetParent(); level != nullptr; level = level->GetParent())
        position = CarryUp(*level, position);
    return position;
}

// Ancestors multiply from the left, so the topmost rotation is applied last. Scale is left out,
// and a mirrored ancestor does not show in the result.
Quaternionf Transform::GetRotation() const
{
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* level = GetParent(); level != nullptr; level = level->GetParent())
        rotation = level->m_LocalRotation * rotation;
    return rotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    for (const Transform* level = GetParent(); level != nullptr; level = level->GetParent())
    {
        position = CarryUp(*level, position);
        rotation = level->m_LocalRotation * rotation;
    }
}

uint8_t Transform::GetPositionAndRotationWithTransformType(Vector3f& position, Quaternionf& rotation) const
{
    TransformTypeAccumulator type;
    // The transform's own kind counts as well as its ancestors', although its scale does not move
    // its position. The accumulator joins the levels, so two mirrors in the chain cancel.
    type.Add(m_LocalScaleKind);
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    for (const Transform* level = GetParent(); level != nullptr; level = level->GetParent())
    {
        position = CarryUp(*level, position);
        rotation = level->m_LocalRotation * rotation;
        type.Add(level->m_LocalScaleKind);
    }
    return type.Get();
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f result = point;
    // Starts at this transform, unlike GetPosition, because the point lies in its own space and
    // needs its scale and rotation too.
    for (const Transform* level = this; level != nullptr; level = level->GetParent())
        result = CarryUp(*level, result);
    return result;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    const Transform* parent = GetParent();
    // The recursion undoes the root first and works down, the reverse of TransformPoint. At each
    // level translation, rotation and scale are then undone in that order, the reverse of CarryUp.
    Vector3f local = parent != nullptr ? parent->InverseTransformPoint(point) : point;
    local -= m_LocalPosition;
    local = RotateVectorByQuat(Conjugate(m_LocalRotation), local);
    // With kind 0 the factors are taken as exactly one, even if they are off by less than the
    // tolerance of 0.0001.
    if (m_LocalScaleKind != kNoScaleTransform)
        local = Scale(local, Vector3f(InverseScale(m_LocalScale.x), InverseScale(m_LocalScale.y),
                                      InverseScale(m_LocalScale.z)));
    return local;
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(Conjugate(GetRotation()), direction);
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f local;
    QuaternionToMatrix3x3(m_LocalRotation, local);
    Matrix3x3f scale;
    scale.SetScale(m_LocalScale);
    // The scale stands on the right, so it acts along the local axes before the rotation. A
    // rotated child under a non-uniformly scaled parent therefore gets shear in the product.
    local *= scale;
    const Transform* parent = GetParent();
    return parent != nullptr ? parent->GetWorldRotationAndScale() * local : local;
}

Matrix3x3f Transform::GetWorldScaleMatrix3x3() const
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix3x3(Conjugate(GetRotation()), inverseRotation);
    // Taking the pure rotation off the left leaves scale and shear. GetWorldScale reads just the
    // diagonal, so shear is lost there.
    return inverseRotation * GetWorldRotationAndScale();
}

Vector3f Transform::GetWorldScale() const
{
    const Matrix3x3f scale = GetWorldScaleMatrix3x3();
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

Vector3f Transform::ParentSpacePosition(const Vector3f& worldPosition) const
{
    const Transform* parent = GetParent();
    return parent != nullptr ? parent->InverseTransformPoint(worldPosition) : worldPosition;
}

Quaternionf Transform::ParentSpaceRotation(const Quaternionf& worldRotation) const
{
    const Transform* parent = GetParent();
    // World rotation is parent * local, so local is the parent's inverse * world. The conjugate
    // stands in for the inverse, which requires unit rotations along the chain.
    return parent != nullptr ? Conjugate(parent->GetRotation()) * worldRotation : worldRotation;
}

void Transform::SetPosition(const Vector3f& position)
{
    SetPositionWithoutNotification(position);
    SendTransformChanged(kPositionChanged);
}

// The cached matrices of this transform and its descendants stay marked valid, so
// ComputeLocalToWorldMatrix can return the earlier placement until SendTransformChanged runs.
void Transform::SetPositionWithoutNotification(const Vector3f& position)
{
    m_LocalPosition = ParentSpacePosition(position);
}

void Transform::SetRotationSafe(const Quaternionf& rotation)
{
    // Normalized after the conversion, which also removes a length error brought in by the
    // ancestors' rotations. SetRotation stores the product as it is.
    m_LocalRotation = NormalizeSafe(ParentSpaceRotation(rotation));
    SendTransformChanged(kRotationChanged);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    SetRotationWithoutNotification(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetRotationWithoutNotification(const Quaternionf& rotation)
{
    m_LocalRotation = ParentSpaceRotation(rotation);
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationWithoutNotification(position, rotation);
    SendTransformChanged(kPositionAndRotationChanged);
}

// Same as SetPositionAndRotation but without normalizing, so the caller has to supply a unit
// rotation.
void Transform::SetPositionAndRotationUnchecked(const Vector3f& position, const Quaternionf& rotation)
{
    m_LocalPosition = ParentSpacePosition(position);
    m_LocalRotation = ParentSpaceRotation(rotation);
    SendTransformChanged(kPositionAndRotationChanged);
}

void Transform::SetPositionAndRotationWithoutNotification(const Vector3f& position,
                                                          const Quaternionf& rotation)
{
    m_LocalPosition = ParentSpacePosition(position);
    m_LocalRotation = NormalizeSafe(ParentSpaceRotation(rotation));
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale)
{
    // With the own scale at one, the next call yields the parent's matrix times the local
    // rotation. Its inverse times the target is the local scale: under a parent scaled by 2, a
    // target of 6 gives 0.5 * 6 = 3. The local rotation is read here, so it must be set
    // beforehand.
    m_LocalScale = Vector3f::one;
    Matrix3x3f localScale = GetWorldRotationAndScale();
    // A singular world matrix leaves zeros, hence a zero scale.
    localScale.Invert();
    localScale *= worldRotationAndScale;
    m_LocalScale = Vector3f(localScale.Get(0, 0), localScale.Get(1, 1), localScale.Get(2, 2));
    RecalculateScaleKind();
    SendTransformChanged(kTRSChanged);
}

Vector3f Transform::GetPositionAligningLocalPoint(const Vector3f& worldPoint,
                                                  const Vector3f& localPoint) const
{
    // Shifts the position by the gap between the target and where the local point is now. At
    // position 1 on x with the point at 3, a target of 10 gives 10 - 3 + 1 = 8.
    return worldPoint - TransformPoint(localPoint) + GetPosition();
}

void Transform::AlignLocalPointToWorld(const Vector3f& worldPoint, const Vector3f& localPoint)
{
    SetPosition(GetPositionAligningLocalPoint(worldPoint, localPoint));
}

void Transform::RotateAroundLocal(const Vector3f& localAxis, float angle)
{
    // Tested before Normalize, which needs an axis with a length. A too short axis leaves the
    // rotation and the cache alone and notifies nobody.
    if (SqrMagnitude(localAxis) <= kAxisSqrLengthEpsilon)
        return;
    const Quaternionf rotation = AxisAngleToQuaternion(Normalize(localAxis), angle);
    // Multiplying from the left adds the turn after the current rotation, hence the axis is in the
    // parent's space.
    m_LocalRotation = NormalizeSafe(rotation * m_LocalRotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::RotateAround(const Vector3f& worldAxis, float angle)
{
    const Vector3f localAxis = InverseTransformDirection(worldAxis);
    if (SqrMagnitude(localAxis) <= kAxisSqrLengthEpsilon)
        return;
    const Quaternionf rotation = AxisAngleToQuaternion(Normalize(localAxis), angle);
    // The axis was brought into this transform's own space, so the turn goes on the right, before
    // the current rotation. The result equals a turn about the world axis.
    m_LocalRotation = NormalizeSafe(m_LocalRotation * rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SendTransformChanged(int32_t flags)
{
    // Cleared before the message goes out, so a handler that reads this transform's matrix gets
    // the new one.
    m_CacheValid = 0;
    m_HasChanged = 1;
    if (m_SendTransformChanged != 0 || (flags & kParentChanged) != 0)
    {
        if (GameObject* gameObject = GetGameObjectOrNull())
        {
            if (m_SendTransformChanged != 0)
            {
                MessageData data;
                data.type = kMessageParameterInt;
                data.value.intValue = flags;
                gameObject->SendMessageAny(kOnTransformChanged, data);
            }
            // A new parent can change whether the game object is active in the hierarchy.
            if ((flags & kParentChanged) != 0)
                gameObject->TransformParentHasChanged();
        }
    }
    // A child's world position can move when its parent turns or scales, so the position bit is
    // added: 2 becomes 3. The parent bit travels down as well, and game objects further down also
    // get TransformParentHasChanged.
    const int32_t childFlags = flags | kPositionChanged;
    // Runs even when nobody listens here, because the descendants' caches depend on this
    // transform. A child that cannot be loaded is null and skipped.
    for (int32_t i = 0; i < GetChildrenCount(); ++i)
    {
        if (Transform* child = GetChild(i))
            child->SendTransformChanged(childFlags);
    }
}

// The game object hears the message before its descendants do, and the same data object is handed
// to all of them.
void Transform::SendMessageToHierarchy(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObjectOrNull())
        gameObject->SendMessageAny(message, data);
    for (int32_t i = 0; i < GetChildrenCount(); ++i)
    {
        if (Transform* child = GetChild(i))
            child->SendMessageToHierarchy(message, data);
    }
}
