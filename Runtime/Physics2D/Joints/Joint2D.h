#pragma once

// The base of the 2D joint components: links the Box2D body of the Rigidbody2D on its own
// game object (body A) to the body of the connected Rigidbody2D (body B) or, without one, to
// the module's static ground body. Owns the one Box2D joint while it exists and rebuilds it
// whenever its description, its bodies or its activation change. Concrete joints fill in
// their own Box2D definition (CreateJoint). Main thread, never inside a world step.

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"

class Rigidbody2D;

class Joint2D : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID::Joint2D;

    explicit Joint2D(MemoryLabel label);
    ~Joint2D() override;

    DECLARE_OBJECT_SERIALIZE(Joint2D)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void PostLoad(int32_t mode) override;
    void Deactivate(int32_t operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Destroys the Box2D joint (keeping state) and, when the component is active and enabled,
    // makes it again.
    void RecreateJoint();
    // Destroys the Box2D joint; keepState keeps what the joint measured (its reference angle).
    virtual void DestroyJoint(bool keepState);
    // Called when a linked body's mass changed: joints whose stiffness depends on the masses
    // recompute it.
    virtual void OnBodyMassChanged() {}

    b2Joint* GetJoint() const { return m_Joint; }
    // Drops the pointer without touching Box2D: its world is going away with the joint.
    void ForgetJoint()
    {
        m_Joint = nullptr;
        m_JointWorld = nullptr;
    }
    // How many Box2D joints the components have made in this process: tells a rebuild from
    // a live change.
    static uint32_t GetCreatedJointCount();
    // Body A: the own Rigidbody2D's body, made on demand; null without a Rigidbody2D.
    b2Body* GetBodyA();
    // Body B: the connected Rigidbody2D's body (made on demand), else the ground body.
    b2Body* GetBodyB();

    Rigidbody2D* GetConnectedBody() const;
    void SetConnectedBody(Rigidbody2D* body);
    bool GetCollideConnected() const { return m_CollideConnected; }
    void SetCollideConnected(bool collide);

protected:
    // Builds the concrete definition and ends with CreateWorldJoint.
    virtual void CreateJoint() = 0;
    // The common last step: checks the bodies, fills the shared fields, makes the joint.
    void CreateWorldJoint(b2JointDef& def);
    // The same with bodies A and B already found (GetBodyA, GetBodyB).
    void CreateWorldJoint(b2JointDef& def, b2Body* bodyA, b2Body* bodyB);
    // False when a connected Rigidbody2D is set whose game object is missing or inactive.
    bool IsConnectedBodyReady() const;
    bool IsGameObjectActive() const;
    bool IsCreatable() const { return IsGameObjectActive() && GetEnabled(); }
    // The world scale (x, y) of the own transform and of the connected body's (1, 1 without).
    Vector2f GetScaleA() const;
    Vector2f GetScaleB() const;
    // The read-outs that need a step: zero without a joint or below the smallest step.
    static bool IsUsableStep(float timeStep) { return timeStep >= 0.0001f; }

    b2Joint* m_Joint = nullptr;
    b2World* m_JointWorld = nullptr;

private:
    PPtr<Rigidbody2D> m_ConnectedRigidBody;
    bool m_CollideConnected = false;
};

class AnchoredJoint2D : public Joint2D
{
public:
    static constexpr int32_t kClassID = ClassID::AnchoredJoint2D;

    explicit AnchoredJoint2D(MemoryLabel label) : Joint2D(label) {}

    DECLARE_OBJECT_SERIALIZE(AnchoredJoint2D)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;

    const Vector2f& GetAnchor() const { return m_Anchor; }
    const Vector2f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    // A non-finite component stores (0, 0); a live joint is rebuilt.
    virtual void SetAnchor(const Vector2f& anchor);
    virtual void SetConnectedAnchor(const Vector2f& anchor);

    // Reaction force and torque of the live joint over the step; zero without.
    Vector2f GetReactionForce(float timeStep) const;
    float GetReactionTorque(float timeStep) const;

protected:
    // The anchors scaled into the bodies' frames.
    b2Vec2 GetLocalAnchorA() const;
    b2Vec2 GetLocalAnchorB() const;

    Vector2f m_Anchor{0.0f, 0.0f};
    Vector2f m_ConnectedAnchor{0.0f, 0.0f};
};

// A vector within Box2D's working range, or (0, 0) when either component is not finite or
// lies beyond it.
Vector2f FiniteOrZero(const Vector2f& value);
