#pragma once

// The abstract collision-shape component. A collider owns at most one kit shape at a time:
// with no rigid body above it, the shape sits on a static actor of its own in the main
// scene. The shape classes (box, sphere, capsule, ...) fill the shape's geometry; this base
// runs the shape's life (built on activation and enabling, released on disabling,
// deactivation and destruction), its trigger flags, layer group, material and bounds, and
// the collider's own raycast. Main thread.

#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Physics/PhysKit.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"

class GameObject;
class PhysicMaterial;
class Rigidbody;
class Transform;

// What the shape colliders fit themselves to when added at run time: the game object's
// local bounds (its renderer's, else its mesh's). The meshes subsystem owns the table; an
// empty entry, or false, means the object has none and the class defaults apply.
struct ColliderFittingHooks
{
    bool (*getLocalBounds)(GameObject& gameObject, AABB& bounds) = nullptr;
};

// The game object's local bounds through the hook table; false without them.
bool GetColliderFittingBounds(GameObject& gameObject, AABB& bounds);

// The change-mask bit a collider adds when its own geometry (centre, direction) moved the
// shape relative to its body.
constexpr int32_t kColliderGeometryChanged = static_cast<int32_t>(0x80000000u);

class Collider : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::Collider;
    // Transform change-mask bits.
    static constexpr int32_t kPositionChanged = 1;
    static constexpr int32_t kRotationChanged = 2;
    static constexpr int32_t kScaleChanged = 8;
    static constexpr int32_t kParentChanged = 0x20;

    explicit Collider(MemoryLabel label);
    ~Collider() override;

    // Stored: m_Material (when the class supports materials), m_IsTrigger, m_Enabled.
    DECLARE_OBJECT_SERIALIZE(Collider)
    int32_t GetClassID() const override { return kClassID; }
    void PostLoad(int32_t mode) override;
    // The actor group of a static actor from the game object's listener mask: 2 with an
    // "OnCollisionStay" handler (bit 0), else 1 with "OnCollisionEnter"/"OnCollisionExit"
    // (bit 1), else 0. Nothing without a shape.
    void SetMessageInterest(uint32_t mask) override;
    void Deactivate(int32_t operation) override;

    // The message handlers ("OnLayersChanged", "ForceRecreateCollider", "OnTransformChanged").
    static void InitializeClass();

    bool GetEnabled() const { return m_Enabled; }
    // The same value twice does nothing; otherwise the shape is released and, when enabled
    // on an active game object, built again.
    virtual void SetEnabled(bool enabled);
    virtual bool SupportsMaterial() const { return true; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    virtual void SetIsTrigger(bool trigger);
    // World bounds; without a shape the transform's position and zero extents.
    virtual AABB GetBounds() const;

    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    // A class without material support logs an error and still stores the reference.
    void SetMaterial(PPtr<PhysicMaterial> material);

    // The point of the shape's world bounds nearest to point, with its squared distance;
    // without a shape the transform's position.
    Vector3f ClosestPointOnBounds(const Vector3f& point, float& squaredDistance) const;
    // This collider's shape alone; false without a shape. Infinite distances are clipped to
    // the largest float.
    bool Raycast(const Ray& ray, float maxDistance, PhysKit::RayHit& hit) const;

    PhysKit::Shape* GetShape() const { return m_Shape; }
    // The rigid body the shape is attached to; null for a static shape or none.
    Object* GetAttachedRigidbody() const;

    // Builds the shape when there is none, the collider is enabled and its game object active.
    PhysKit::Shape* CreateIfActiveAndEnabled();
    // Builds the shape (when enabled and active) on the nearest body other than the one given,
    // or static; used by a body whose actor goes.
    void CreateIgnoring(Rigidbody* ignored);
    // The nearest active rigid body on the game object or above, other than the one ignored.
    Rigidbody* FindOwningRigidbody(const Rigidbody* ignored) const;
    void ForceRecreate();
    void OnLayersChanged();
    // Releases the shape (with its static actor and CCD skeleton).
    virtual void Cleanup();
    virtual void ReCreate();
    virtual void TransformChanged(int32_t mask);
    // The coarse mesh continuous collision sweeps, at a scale of the scaled geometry; null
    // for classes without one.
    virtual PhysKit::CCDSkeleton* CreateCCDSkeleton(float scale)
    {
        (void)scale;
        return nullptr;
    }

protected:
    // Fills a descriptor's geometry and calls BuildShape; releases a previous shape first.
    virtual void Create() = 0;
    // Re-applies the scaled dimensions to the shape.
    virtual void ScaleChanged() = 0;
    // Places a static shape at the transform.
    virtual void SyncStaticPose();
    // Completes the descriptor (trigger flags, user data, material, group) and makes the
    // shape on a static actor of its own. False, with an error logged, when the kit refuses.
    bool BuildShape(PhysKit::ShapeDesc& desc, bool setMaterial);
    // Moves a static shape to the world pose of a local centre, turned by a local rotation.
    void SetGlobalPoseWithCenter(const Vector3f& center, const Quaternionf& turn = Quaternionf::identity);
    uint16_t ResolvedMaterialIndex() const;
    // The shape classes' transform change: the base part, then the static pose and, on a
    // scale change, the scaled dimensions.
    void MoveShapeAfterTransformChange(int32_t mask);
    // A skeleton from the SDK object; null without one.
    static PhysKit::CCDSkeleton* MakeCCDSkeleton(const Vector3f* points, uint32_t vertexCount,
                                                 const uint32_t* triangles, uint32_t triangleCount);
    // Both body mass and the CCD skeleton follow the rigid body; nothing for a static shape.
    void UpdateBodyMass();
    void UpdateCCDSkeleton();
    Transform* GetTransformOrNull() const;

    PPtr<PhysicMaterial> m_Material;
    PhysKit::Shape* m_Shape = nullptr;
    bool m_IsTrigger = false;
    bool m_Enabled = true;
    // The body the shape being built must not go on (set while CreateIgnoring builds).
    const Rigidbody* m_IgnoredBody = nullptr;
};

// The error for a pose that is not finite.
inline constexpr const char* kInvalidPoseError = "Invalid parameter because it was infinity or nan.";
