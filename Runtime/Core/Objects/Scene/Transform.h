#pragma once

// The component that places a game object: local rotation, position and scale relative to
// the parent, the ordered children and the parent reference, world-space queries and
// edits, a cached local-to-world matrix per transform that every change invalidates down
// the hierarchy, and "OnTransformChanged" for the components that want it.
//
// Files: Transform.cpp (local state, world queries and setters, notification),
// TransformMatrices.cpp, TransformHierarchy.cpp (parent links, re-parenting, siblings),
// TransformPaths.cpp (finding by path and name), TransformConsistency.cpp (repairs after
// loading, serialized layout). Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Core/Objects/Scene/TransformType.h"
#include "Runtime/Core/Utilities/CoreString.h"

// What changed, passed to SendTransformChanged and as the integer of "OnTransformChanged".
enum TransformChangeFlags : int32_t
{
    kPositionChanged = 0x1,
    kRotationChanged = 0x2,
    kScaleChanged = 0x8,
    kParentChanged = 0x20,
    kPositionAndRotationChanged = kPositionChanged | kRotationChanged,
    kTRSChanged = kPositionChanged | kRotationChanged | kScaleChanged,
    kParentAndTRSChanged = kParentChanged | kTRSChanged,
};

// Options of Transform::SetParent.
enum SetParentOption : int32_t
{
    kNoSetParentOption = 0,
    // Keep the world position, rotation and scale.
    kWorldPositionStays = 1,
    // Change only the links; no transform-changed notification.
    kDisableTransformChangedNotification = 8,
};

class alignas(16) Transform : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::Transform;
    using TransformList = dynamic_array<CachedPtr<Transform>>;

    explicit Transform(MemoryLabel label);
    DECLARE_OBJECT_SERIALIZE(Transform)

    // Invalidates the caches; unless loaded from a file, recalculates the scale kind and
    // notifies 11.
    void PostLoad(int32_t mode) override;
    void CheckConsistency() override;
    // Identity rotation, zero position, unit scale; notifies 0x2b when attached.
    void Reset() override;
    int32_t GetClassID() const override { return kClassID; }
    // 8 when a component of the game object handles "OnTransformChanged".
    uint32_t QueryMessageInterest() override;
    void SetMessageInterest(uint32_t mask) override;

    // Local state.
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    uint8_t GetLocalScaleKind() const { return m_LocalScaleKind; }
    // Write targets for a frame's many animated values: nothing is notified or recomputed;
    // the writer calls RecalculateScaleKind after a scale and SendTransformChanged once.
    Vector3f& EditLocalPosition() { return m_LocalPosition; }
    Quaternionf& EditLocalRotation() { return m_LocalRotation; }
    Vector3f& EditLocalScale() { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    // The same with the notification's flags given: a layout that places the transform
    // tells its listeners so with a bit of its own.
    void SetLocalPositionAndNotify(const Vector3f& position, int32_t changeFlags);
    void SetLocalRotation(const Quaternionf& rotation);
    // Degrees.
    void SetLocalEulerAngles(const Vector3f& degrees);
    // Degrees in [-0.0057, 359.9943].
    Vector3f GetLocalEulerAngles() const;
    void SetLocalScale(const Vector3f& scale);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    void RecalculateScaleKind();

    // World queries; each walks the parent chain.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    // Also the type of the scale combined over the chain.
    uint8_t GetPositionAndRotationWithTransformType(Vector3f& position, Quaternionf& rotation) const;
    // A point of this transform's space in world space.
    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    Matrix3x3f GetWorldRotationAndScale() const;
    // Scale and shear in the transform's own frame.
    Matrix3x3f GetWorldScaleMatrix3x3() const;
    // The lossy world scale: the diagonal of GetWorldScaleMatrix3x3.
    Vector3f GetWorldScale() const;

    // World setters.
    void SetPosition(const Vector3f& position);
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetRotationSafe(const Quaternionf& rotation);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationWithoutNotification(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationUnchecked(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    // The closest diagonal local scale for the target world rotation-and-scale matrix.
    void SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale);
    void AlignLocalPointToWorld(const Vector3f& worldPoint, const Vector3f& localPoint);
    Vector3f GetPositionAligningLocalPoint(const Vector3f& worldPoint, const Vector3f& localPoint) const;
    // Axis in the parent's space, angle in radians.
    void RotateAroundLocal(const Vector3f& localAxis, float angle);
    // Axis in world space through the transform's origin, angle in radians.
    void RotateAround(const Vector3f& worldAxis, float angle);

    // Matrices (TransformMatrices.cpp).
    // The cached world matrix, computed when invalid; returns the world type. Inline: the
    // renderers read it after every move.
    uint8_t ComputeLocalToWorldMatrix(Matrix4x4f& matrix) const
    {
        if (m_CacheValid == 0)
            UpdateCachedWorldMatrix();
        matrix = m_CachedWorldMatrix;
        return m_CachedWorldType;
    }
    Matrix4x4f GetLocalToWorldMatrix() const;
    // Returns the local scale kind.
    uint8_t GetLocalMatrix(Matrix4x4f& matrix) const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetWorldScaleMatrix() const;
    // The world matrix with a non-uniform scale split off into scaleMatrix (rendering).
    uint8_t ComputeWorldMatrixSplitScale(Matrix4x4f& matrix, Matrix4x4f& scaleMatrix,
                                         float& uniformScale) const;
    bool IsCacheValid() const { return m_CacheValid != 0; }
    bool GetHasChanged() const { return m_HasChanged != 0; }
    void SetHasChanged(bool changed) { m_HasChanged = changed ? 1 : 0; }

    // Hierarchy (TransformHierarchy.cpp).
    // The parent, resolved on first use; a parent link that closes a cycle in loaded data
    // is cut (with an error) when it is resolved.
    Transform* GetParent() const { return m_Father.IsResolved() ? m_Father.Get() : ResolveParentChecked(); }
    int32_t GetChildrenCount() const { return static_cast<int32_t>(m_Children.size()); }
    // Null when the child cannot be loaded. The index must be below the count.
    Transform* GetChild(int32_t index) const { return m_Children[index].Get(); }
    const TransformList& GetChildren() const { return m_Children; }
    // Returns whether the change was made.
    bool SetParent(Transform* newParent, int32_t options = kWorldPositionStays);
    // Takes this transform out of its parent's list only (destruction).
    void RemoveFromParent();
    // Destruction of the parent's hierarchy while this transform survives: out of the
    // parent's list, and the parent forgotten, without notifications.
    void RemoveFromDestroyedParent();
    int32_t GetSiblingIndex() const;
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void SetSiblingIndex(int32_t index);
    Transform& GetRoot();
    int32_t GetDepth() const;
    // The slot of child in parent's list, or the list's end.
    static TransformList::iterator FindChildSlot(Transform& parent, const Transform& child);
    // Clears the cache and sets has-changed on this transform and every descendant.
    void InvalidateCacheRecursive();

    // Finding (TransformPaths.cpp). Segments are game-object names separated by '/'; ".."
    // is the parent; a path starting with '/' is searched from the active game objects.
    Transform* FindChildByPath(const char* path);

    // Notification.
    void SendTransformChanged(int32_t flags);
    // Delivered to this game object, then to every descendant's, depth first.
    void SendMessageToHierarchy(const MessageIdentifier& message, MessageData& data);

private:
    Quaternionf ParentSpaceRotation(const Quaternionf& worldRotation) const;
    Vector3f ParentSpacePosition(const Vector3f& worldPosition) const;
    Transform* ResolveParentChecked() const;
    void CutParentLink();
    uint8_t FinalizeTransformType(uint8_t accumulated) const;
    void ComputeLocalToWorldMatrixDeep() const;
    void UpdateCachedWorldMatrix() const;
    void BuildRootWorldMatrix() const;
    void BuildChainWorldMatrices() const;
    void RepairNonFiniteValues();
    void RepairChildren();

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    // Valid only while m_CacheValid is set; written by const queries.
    mutable Matrix4x4f m_CachedWorldMatrix;
    mutable uint8_t m_CachedWorldType = 0;
    mutable uint8_t m_CacheValid = 0;
    // Set while the cached matrix and type are a root's own build from m_BasisRotation,
    // m_BasisScale and m_BasisScaleKind: a root whose rotation and scale still have those
    // bits rebuilds only the translation column, which is all a full build would change.
    mutable uint8_t m_RootBasisValid = 0;
    mutable uint8_t m_BasisScaleKind = 0;
    mutable Quaternionf m_BasisRotation;
    mutable Vector3f m_BasisScale;
    uint8_t m_HasChanged = 0;
    uint8_t m_LocalScaleKind = 0;
    // Holds kTransformChangedInterest when the game object wants "OnTransformChanged".
    uint8_t m_SendTransformChanged = 0;
    TransformList m_Children;
    CachedPtr<Transform> m_Father;
};

// True when candidate is transform or one of its ancestors.
bool IsChildOrSameTransform(const Transform& transform, const Transform& candidate);
// The path searched from the active game objects: tagged ones first, then untagged; a
// leading '/' only matches root game objects. Inactive game objects never match.
Transform* FindActiveTransformByPath(const char* path);
// One game object against the head of a path (absolute: it must be a root).
Transform* MatchGameObjectPath(GameObject& gameObject, const char* path, bool absolute);
// Depth first, pre-order, starting with the transform itself; exact name match.
Transform* FindDescendantByName(Transform& transform, const char* name);
// The names from transform up to, not including, root, joined by '/' from the top down;
// empty for the root itself or null.
core::string GetTransformPath(const Transform* transform, const Transform* root);
// Appends '/' and the name to a non-empty path, or assigns the name to an empty one.
void AppendPathComponent(core::string& path, const char* name);
