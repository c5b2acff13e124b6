#include "Runtime/Physics/Bullet/Internal/BulletWheel.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Physics/Bullet/Internal/BulletActor.h"
#include "Runtime/Physics/Bullet/Internal/BulletConversions.h"
#include "Runtime/Physics/Bullet/Internal/BulletScene.h"
#include "Runtime/Physics/Bullet/Internal/BulletShape.h"

namespace PhysKit
{
namespace
{
// The tire impulse of one wheel cancels at most this share of its slip in a step: the four
// wheels of a car together cancel it once, rather than each overshooting the others.
constexpr float kSlipShare = 0.25f;
// Below this speed (m/s) of the suspension and of both slips a wheel lets its body sleep.
constexpr float kRestSpeed = 0.01f;

BulletShape* ShapeOf(const btCollisionObject* object, int child)
{
    const auto* actor =
        object != nullptr ? static_cast<const BulletActor*>(object->getUserPointer()) : nullptr;
    return actor != nullptr ? actor->ShapeAt(actor->IsBody() ? child : 0) : nullptr;
}

// The nearest ground under the wheel: not its own body, nor shapes that push nothing, nor
// layers the wheel's does not collide with.
struct GroundRayCallback final : btCollisionWorld::ClosestRayResultCallback
{
    GroundRayCallback(const btVector3& from, const btVector3& to, const BulletShape& wheel)
        : ClosestRayResultCallback(from, to), wheelShape(wheel),
          self(&static_cast<const BulletActor&>(wheel.getActor()).GetBody())
    {
        // The subsimplex cast Bullet rays convex shapes with by default misses by up to a
        // centimetre, which the spring would turn into a wrong load.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != self &&
               (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        const int index = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        const BulletShape* shape = ShapeOf(result.m_collisionObject, index);
        if (shape == nullptr || shape->PushesNothing())
            return m_closestHitFraction;
        const auto& scene = static_cast<const BulletActor&>(wheelShape.getActor()).GetScene();
        if (!scene.getGroupCollisionFlag(wheelShape.getGroup(), shape->getGroup()))
            return m_closestHitFraction;
        child = index;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const BulletShape& wheelShape;
    const btCollisionObject* self;
    int child = -1;
};

btVector3 AlongGround(const btVector3& direction, const btVector3& normal)
{
    const btVector3 flat = direction - normal * direction.dot(normal);
    const btScalar length = flat.length();
    return length > 1e-6f ? flat / length : direction;
}
} // namespace

BulletWheel::BulletWheel(BulletShape& shape, const WheelDesc& desc) : m_Shape(shape), m_Desc(desc)
{
    static_cast<BulletActor&>(shape.getActor()).GetScene().Wheels().push_back(this);
}

BulletWheel::~BulletWheel()
{
    static_cast<BulletActor&>(m_Shape.getActor()).GetScene().Wheels().remove(this);
}

void BulletWheel::setSuspension(float spring, float damper, float targetValue)
{
    m_Desc.spring = spring;
    m_Desc.damper = damper;
    m_Desc.targetValue = targetValue;
}

Shape* BulletWheel::getContact(WheelContactData& data) const
{
    if (m_Ground == nullptr)
        return nullptr;
    auto& world = static_cast<BulletActor&>(m_Shape.getActor()).GetScene().GetWorld();
    if (world.getCollisionObjectArray().findLinearSearch(const_cast<btCollisionObject*>(m_Ground)) ==
        world.getNumCollisionObjects())
        return nullptr;
    BulletShape* ground = ShapeOf(m_Ground, m_GroundChild);
    if (ground != nullptr)
        data = m_Contact;
    return ground;
}

void BulletWheel::Sense(btCollisionWorld& world, float timeStep)
{
    m_Push = btVector3(0.0f, 0.0f, 0.0f);
    btRigidBody& body = static_cast<BulletActor&>(m_Shape.getActor()).GetBody();
    if (!body.isActive() || body.isStaticOrKinematicObject() || timeStep <= 0.0f)
        return;
    const float radius = m_Shape.GetDesc().dimensions.x;
    // A disc's inertia: m r^2 / 2.
    const float inverseInertia = 2.0f * m_Desc.inverseWheelMass / (radius * radius);
    m_AxleSpeed += m_Desc.motorTorque * inverseInertia * timeStep;

    const btTransform frame = body.getWorldTransform() * m_Shape.LocalTransform();
    const btMatrix3x3 basis =
        frame.getBasis() * btMatrix3x3(btQuaternion(btVector3(0, 1, 0), m_Desc.steerAngle));
    const btVector3 up = basis.getColumn(1);
    const btVector3 origin = frame.getOrigin();
    const float reach = radius + m_Desc.suspensionTravel;
    GroundRayCallback ray(origin, origin - up * reach, m_Shape);
    world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    if (!ray.hasHit())
    {
        m_Ground = nullptr;
        Brake(inverseInertia * m_Desc.brakeTorque * timeStep);
        return;
    }

    const btVector3 point = ray.m_hitPointWorld;
    const btVector3 normal = ray.m_hitNormalWorld.normalized();
    m_Offset = point - body.getCenterOfMassPosition();
    btVector3 velocity = body.getVelocityInLocalPoint(m_Offset);
    if (const btRigidBody* ground = btRigidBody::upcast(ray.m_collisionObject))
        velocity -= ground->getVelocityInLocalPoint(point - ground->getCenterOfMassPosition());

    const float compression = std::min(reach * (1.0f - ray.m_closestHitFraction), m_Desc.suspensionTravel);
    const float compressionSpeed = -velocity.dot(up);
    const float load =
        std::max(0.0f, m_Desc.spring * (compression - m_Desc.targetValue * m_Desc.suspensionTravel) +
                           m_Desc.damper * compressionSpeed);

    const btVector3 forward = AlongGround(basis.getColumn(2), normal);
    const btVector3 lateral = AlongGround(basis.getColumn(0), normal);
    const float longitudalSlip = m_AxleSpeed * radius - velocity.dot(forward);
    const float lateralSlip = -velocity.dot(lateral);

    // Each impulse is what the curve gives over the step, at most what would cancel the slip.
    const auto limited = [](float impulse, float cancelling)
    { return std::clamp(impulse, -std::fabs(cancelling), std::fabs(cancelling)); };
    const float sideDenominator = body.computeImpulseDenominator(point, lateral) / kSlipShare;
    const float sideImpulse = limited(m_Desc.lateralTireForceFunction.evaluate(lateralSlip) * load * timeStep,
                                      sideDenominator > 0.0f ? lateralSlip / sideDenominator : 0.0f);
    // Along the ground the wheel's spin gives way too, unless the brake holds it: a held
    // wheel pushes the body alone, as far as the brake's (and the spin's) impulse reaches.
    const float bodyDenominator = body.computeImpulseDenominator(point, forward) / kSlipShare;
    const float braking = m_Desc.brakeTorque * timeStep;
    const float curveImpulse = m_Desc.longitudalTireForceFunction.evaluate(longitudalSlip) * load * timeStep;
    float alongImpulse =
        limited(curveImpulse, longitudalSlip / (radius * radius * inverseInertia + bodyDenominator));
    if (braking > 0.0f && bodyDenominator > 0.0f)
    {
        const float holding = (braking + std::fabs(m_AxleSpeed) / inverseInertia) / radius;
        const float held = limited(limited(curveImpulse, longitudalSlip / bodyDenominator), holding);
        alongImpulse = std::fabs(held) > std::fabs(alongImpulse) ? held : alongImpulse;
    }
    m_AxleSpeed -= alongImpulse * radius * inverseInertia;
    Brake(inverseInertia * braking);

    m_Push = up * (load * timeStep) + forward * alongImpulse + lateral * sideImpulse;
    // Bullet would put a body to sleep mid-bounce (its speed under the sleep threshold): a
    // wheel keeps it awake while the suspension or the tire still moves.
    if (std::fabs(compressionSpeed) > kRestSpeed || std::fabs(longitudalSlip) > kRestSpeed ||
        std::fabs(lateralSlip) > kRestSpeed || m_Desc.motorTorque != 0.0f)
        body.activate(true);

    m_Ground = ray.m_collisionObject;
    m_GroundChild = ray.child;
    m_Contact.contactPoint = FromBullet(point);
    m_Contact.contactNormal = FromBullet(normal);
    m_Contact.longitudalDirection = FromBullet(forward);
    m_Contact.lateralDirection = FromBullet(lateral);
    m_Contact.contactForce = load;
    m_Contact.longitudalSlip = longitudalSlip;
    m_Contact.lateralSlip = lateralSlip;
    m_Contact.longitudalImpulse = alongImpulse;
    m_Contact.lateralImpulse = sideImpulse;
    m_Contact.contactPosition = compression;
    if (const BulletShape* ground = ShapeOf(m_Ground, m_GroundChild))
        m_Contact.otherShapeMaterialIndex = ground->getMaterial();
}

void BulletWheel::Brake(float spinChange)
{
    m_AxleSpeed =
        std::fabs(m_AxleSpeed) <= spinChange ? 0.0f : m_AxleSpeed - std::copysign(spinChange, m_AxleSpeed);
}

void BulletWheel::Push()
{
    if (m_Push.isZero())
        return;
    static_cast<BulletActor&>(m_Shape.getActor()).GetBody().applyImpulse(m_Push, m_Offset);
}
} // namespace PhysKit
