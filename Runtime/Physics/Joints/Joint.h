#pragma once

// The base of the 3D joint components. A joint ties the Rigidbody of its own game object
// (side 0) to its connected body (side 1) or, without an active one, to a frame fixed in the
// world. It owns at most one kit joint in the main scene, made by Create from its settings
// while its game object is active and released when it deactivates or goes. Setters store
// their value and, with a kit joint, update it at once; the frames (anchor, axis, normal) are
// recomputed from the transforms each time they are handed to the kit. Main thread.

#include <cstdint>
#include <limits>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Physics/PhysKit.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"

class Rigidbody;
class Transform;

class Joint : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::Joint;
    // ApplyFrames flags.
    static constexpr int kFrameAxes = 1;
    static constexpr int kFrameAnchors = 2;
    static constexpr int kFrameAll = 3;

    explicit Joint(MemoryLabel label);
    ~Joint() override;

    // The common block alone; each concrete class has its own.
    DECLARE_OBJECT_SERIALIZE(Joint)
    int32_t GetClassID() const override { return kClassID; }
    void PostLoad(int32_t mode) override;
    // A connected body naming the game object's own Rigidbody becomes null.
    void CheckConsistency() override;
    // The anchor at the top of the local bounds ((0, 0, 0) without), the connected anchor at
    // 0, auto-configuration on, the axis (1, 0, 0).
    void Reset() override;
    void Deactivate(int32_t operation) override;

    virtual void SetAxis(const Vector3f& axis);
    virtual void SetAnchor(const Vector3f& anchor);
    virtual void SetConnectedAnchor(const Vector3f& anchor);
    virtual void SetAutoConfigureConnectedAnchor(bool autoConfigure);
    virtual void SetEnableCollision(bool enable) { m_EnableCollision = enable; }
    // The world anchor, and the axis ((1, 0, 0) for one shorter than about 0.0032) and a
    // normal orthogonal to it in world space.
    virtual void GetWorldAnchorAndFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const;
    // Builds the descriptor and creates or updates the kit joint.
    virtual void Create() = 0;
    // Recomputes the frames of a live kit joint (kFrameAxes, kFrameAnchors).
    virtual void ApplyFrames(int flags) = 0;

    // Stores a different reference; while the game object is active, Create.
    void SetConnectedBody(PPtr<Rigidbody> body);
    PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
    // Store; with a kit joint, setBreakable with both limits (+infinity as the largest float).
    void SetBreakForce(float force);
    void SetBreakTorque(float torque);
    float GetBreakForce() const { return m_BreakForce; }
    float GetBreakTorque() const { return m_BreakTorque; }
    Vector3f GetAxis() const { return m_Axis; }
    Vector3f GetAnchor() const { return m_Anchor; }
    Vector3f GetConnectedAnchor() const { return m_ConnectedAnchor; }
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    bool GetEnableCollision() const { return m_EnableCollision; }

    PhysKit::Joint* GetKitJoint() const { return m_KitJoint; }
    void ReleaseKitJoint();
    // The kit broke the joint and disposes of it itself: the reference goes, unreleased.
    void ForgetBrokenKitJoint() { m_KitJoint = nullptr; }
    // The connected anchor as a world position; with autoConfigure, m_ConnectedAnchor is
    // recomputed from the anchor first.
    Vector3f CalculateConnectedAnchor(bool autoConfigure);
    // The descriptor's frames of both sides (kFrameAxes, kFrameAnchors), unscaled.
    void CalculateLocalFrames(PhysKit::JointDesc& desc, int flags);
    // The common fields and the actors; the kit joint is released when the actors changed.
    // False (logged, no kit joint) when the game object has no Rigidbody.
    bool SetupJointDescriptor(PhysKit::JointDesc& desc, int ownIndex);

protected:
    // The serialized head (connected body, anchor, axis, auto-configuration, connected
    // anchor) and tail (break limits, collision); FixedJoint and SpringJoint leave parts out.
    enum HeadFields
    {
        kHeadAll,
        kHeadWithoutAxis,
        kHeadConnectedBodyOnly,
    };
    template <class TransferFunction> void TransferHead(TransferFunction& transfer, HeadFields fields);
    template <class TransferFunction> void TransferTail(TransferFunction& transfer);

    bool IsGameObjectActive() const;
    // The live kit joint's descriptor when it is simulating (the creation pattern's read).
    template <class Desc> void ReadSimulatingDescriptor(Desc& desc) const
    {
        if (m_KitJoint != nullptr && m_KitJoint->getState() == PhysKit::kJointSimulating)
            SaveKitDescriptor(*m_KitJoint, desc);
    }
    // The creation pattern's end: the set-up, then a load into the live joint or a new one.
    template <class Desc> void CreateOrLoad(Desc& desc)
    {
        if (!SetupJointDescriptor(desc, 0))
            return;
        if (m_KitJoint != nullptr)
            LoadKitDescriptor(*m_KitJoint, desc);
        else
            m_KitJoint = CreateKitJoint(desc);
    }
    // The frame update pattern on a descriptor of the class's kind.
    template <class Desc> void ApplyFramesAs(int flags)
    {
        if (!IsGameObjectActive() || m_KitJoint == nullptr)
            return;
        Desc desc;
        SaveKitDescriptor(*m_KitJoint, desc);
        CalculateLocalFrames(desc, flags);
        LoadKitDescriptor(*m_KitJoint, desc);
    }
    // The collision flag update; then the value is stored.
    template <class Desc> void SetEnableCollisionAs(bool enable)
    {
        if (m_KitJoint != nullptr)
        {
            Desc desc;
            SaveKitDescriptor(*m_KitJoint, desc);
            desc.jointFlags = enable ? (desc.jointFlags | PhysKit::kJointCollisionEnabled)
                                     : (desc.jointFlags & ~PhysKit::kJointCollisionEnabled);
            LoadKitDescriptor(*m_KitJoint, desc);
        }
        m_EnableCollision = enable;
    }

    static void SaveKitDescriptor(PhysKit::Joint& joint, PhysKit::RevoluteJointDesc& desc);
    static void SaveKitDescriptor(PhysKit::Joint& joint, PhysKit::DistanceJointDesc& desc);
    static void SaveKitDescriptor(PhysKit::Joint& joint, PhysKit::D6JointDesc& desc);
    static void LoadKitDescriptor(PhysKit::Joint& joint, const PhysKit::RevoluteJointDesc& desc);
    static void LoadKitDescriptor(PhysKit::Joint& joint, const PhysKit::DistanceJointDesc& desc);
    static void LoadKitDescriptor(PhysKit::Joint& joint, const PhysKit::D6JointDesc& desc);
    // A joint of the main scene; null without one or when the kit refuses.
    static PhysKit::Joint* CreateKitJoint(const PhysKit::JointDesc& desc);

    PhysKit::Joint* m_KitJoint = nullptr;
    bool m_AutoConfigureConnectedAnchor = true;
    Vector3f m_Anchor = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_ConnectedAnchor = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_Axis = Vector3f(1.0f, 0.0f, 0.0f);
    float m_BreakForce;
    float m_BreakTorque;
    bool m_EnableCollision = false;
    PPtr<Rigidbody> m_ConnectedBody;

private:
    Rigidbody* ConnectedRigidbody() const;
    // The connected body's transform when its game object is active: side 1 has its actor.
    Transform* ActiveConnectedTransform() const;
};

// Degrees to the kit's radians and back, in float.
inline float JointDegreesToRadians(float degrees)
{
    return degrees / 360.0f * 2.0f * 3.1415927f;
}
inline float JointRadiansToDegrees(float radians)
{
    return radians * 0.5f / 3.1415927f * 360.0f;
}
// +infinity as the kit's largest float.
inline float KitBreakLimit(float limit)
{
    return limit == std::numeric_limits<float>::infinity() ? PhysKit::kMaxReal : limit;
}
