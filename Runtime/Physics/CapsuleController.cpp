/*
 * Moves a kinematic capsule by sweeping its own actor and adding up the free distance in a double
 * precision position. The manager makes actor and controller as a pair and releases them as a
 * pair. A move stores its groups, direction and length for the helpers, then MovePasses sweeps
 * from m_Position, advances it and reports what was met. Sweeping leaves the actor at the start of
 * the last sweep, so the move ends by writing the final position back to it.
 */
#include "Runtime/Physics/CapsuleController.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Memory/Allocation.h"

namespace PhysKit
{
namespace
{
// Hits the sweeps gather before picking the nearest solid one (the own capsule and triggers
// among them).
constexpr uint32_t kSweepCapacity = 32;
// Distances below this are no motion.
constexpr float kNoMotion = 1e-6f;

Vector3f ToFloat(const ExtendedVector3& p)
{
    return Vector3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

float Length(const Vector3f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

void Add(ExtendedVector3& p, const Vector3f& d)
{
    p.x += d.x;
    p.y += d.y;
    p.z += d.z;
}

// The returned descriptor points at body, so the caller's body must live until the scene has made
// the actor. Kinematic and without gravity, the capsule is moved by the poses the controller sets,
// not by forces.
ActorDesc KinematicCapsule(const CapsuleControllerDesc& desc, BodyDesc& body)
{
    body.flags = kBodyDefaultFlags | kBodyKinematic | kBodyDisableGravity;
    body.mass = 1.0f;
    ActorDesc actor;
    actor.body = &body;
    actor.hasShape = true;
    actor.shape.type = kShapeCapsule;
    actor.shape.dimensions = Vector3f(desc.radius, desc.radius, desc.radius);
    actor.shape.height = desc.height;
    actor.shape.group = desc.group;
    actor.shape.userData = desc.shapeUserData;
    actor.position = ToFloat(desc.position);
    return actor;
}
} // namespace

CapsuleController::CapsuleController(Scene& scene, Actor& actor, const CapsuleControllerDesc& desc)
    : m_Scene(scene), m_Actor(actor), m_Desc(desc), m_Position(desc.position), m_Reported(kMemPhysics)
{
}

void CapsuleController::SyncActor()
{
    m_Actor.setGlobalPose(ToFloat(m_Position), Quaternionf::identity);
}

void CapsuleController::setPosition(const ExtendedVector3& position)
{
    m_Position = position;
    SyncActor();
}

// The centre stays put, so a larger radius grows in every direction without a sweep and may
// overlap what is near. The descriptor is kept in step because getRadius reads it.
void CapsuleController::setRadius(float radius)
{
    m_Desc.radius = radius;
    if (m_Actor.getNbShapes() != 0)
        m_Actor.getShapes()[0]->setRadius(radius);
}

void CapsuleController::setHeight(float height)
{
    m_Desc.height = height;
    if (m_Actor.getNbShapes() != 0)
        m_Actor.getShapes()[0]->setHeight(height);
}

// SweepFrom tests this flag on the actors it meets, so other controllers pass through a capsule
// switched off here.
void CapsuleController::setCollision(bool enabled)
{
    m_Collision = enabled;
    if (enabled)
        m_Actor.clearActorFlag(kActorDisableCollision);
    else
        m_Actor.raiseActorFlag(kActorDisableCollision);
}

CapsuleController::Sweep CapsuleController::SweepFrom(const Vector3f& centre, const Vector3f& direction,
                                                      float distance)
{
    Sweep result;
    if (!(distance > kNoMotion))
        return result;
    RayHit hits[kSweepCapacity];
    // The skin is swept too, so that the capsule stops a skin's width short of what it meets.
    // The capsule's own actor sweeps, from where the pass has got to: the kit leaves the
    // actor itself out (a swept copy would start inside it).
    const float reach = distance + m_Desc.skinWidth;
    m_Actor.setGlobalPose(centre, Quaternionf::identity);
    const uint32_t count = m_Actor.linearSweep(direction, reach, true, hits, kSweepCapacity);
    for (uint32_t i = 0; i < count; ++i)
    {
        const RayHit& hit = hits[i];
        // A group is matched by its low five bits, so group 3 is met when bit 3 (value 8) of the
        // active groups is set. Triggers and actors with collision off do not stop the capsule.
        if (hit.shape == nullptr || ((m_ActiveGroups >> (hit.shape->getGroup() & 31u)) & 1u) == 0 ||
            (hit.shape->getFlags() & kShapeTriggerFlags) != 0 ||
            hit.shape->getActor().readActorFlag(kActorDisableCollision))
            continue;
        if (!result.hit || hit.distance < result.distance)
        {
            result.hit = true;
            result.distance = hit.distance;
            result.nearest = hit;
        }
    }
    return result;
}

void CapsuleController::Report(const RayHit& hit)
{
    if (m_Desc.callback == nullptr)
        return;
    // A shape met by several passes, or again when the move is repeated without a step, is told
    // once. It is noted before the callback runs.
    if (std::find(m_Reported.begin(), m_Reported.end(), hit.shape) != m_Reported.end())
        return;
    m_Reported.push_back(hit.shape);
    ControllerShapeHit report;
    report.controller = this;
    report.shape = hit.shape;
    report.worldPosition = {hit.point.x, hit.point.y, hit.point.z};
    report.worldNormal = hit.normal;
    // The direction and length of the whole requested motion, not of the pass that met the shape.
    report.direction = m_MoveDirection;
    report.length = m_MoveLength;
    m_Desc.callback->onShapeHit(report);
}

bool CapsuleController::MovePasses(const Vector3f& displacement, bool allowStep, uint32_t& flags)
{
    const ExtendedVector3 start = m_Position;
    const Vector3f up(0.0f, 1.0f, 0.0f);
    const Vector3f down(0.0f, -1.0f, 0.0f);
    Vector3f side(displacement.x, 0.0f, displacement.z);
    const float sideLength = Length(side);
    const float rise = std::max(0.0f, displacement.y);
    const float fall = std::max(0.0f, -displacement.y);
    // The capsule floats a skin's width above what it stands on: the step is measured from
    // its foot, so it climbs no more than the step offset.
    const float step =
        allowStep && sideLength > kNoMotion ? std::max(0.0f, m_Desc.stepOffset - m_Desc.skinWidth) : 0.0f;
    uint32_t passFlags = 0;

    // Up: the requested rise and the step.
    float climbed = 0.0f;
    // With a step offset of 0.3 and a skin of 0.08 a level motion rises 0.22, putting the foot
    // 0.30 above the ground.
    if (rise + step > kNoMotion)
    {
        const Sweep sweep = SweepFrom(ToFloat(m_Position), up, rise + step);
        float moved = rise + step;
        if (sweep.hit)
        {
            moved = std::max(0.0f, sweep.distance - m_Desc.skinWidth);
            if (rise > kNoMotion && moved < rise + step)
            {
                passFlags |= kControllerCollisionUp;
                Report(sweep.nearest);
            }
        }
        Add(m_Position, up * moved);
        climbed = std::max(0.0f, moved - rise);
    }

    // Side: slide along what is met, staying level.
    Vector3f remaining = side;
    for (int slide = 0; slide < kMaxSlides; ++slide)
    {
        const float length = Length(remaining);
        if (length <= kNoMotion)
            break;
        const Vector3f direction = remaining / length;
        const Sweep sweep = SweepFrom(ToFloat(m_Position), direction, length);
        if (!sweep.hit)
        {
            Add(m_Position, remaining);
            break;
        }
        const float moved = std::max(0.0f, sweep.distance - m_Desc.skinWidth);
        Add(m_Position, direction * moved);
        Report(sweep.nearest);
        const Vector3f normal = sweep.nearest.normal;
        if (normal.y < m_Desc.slopeLimit)
            passFlags |= kControllerCollisionSides;
        // What is left, with the part into the surface's level normal taken away.
        Vector3f level(normal.x, 0.0f, normal.z);
        const float levelLength = Length(level);
        remaining = direction * (length - moved);
        // A level surface has no sideways normal to slide along, so the rest of the motion is
        // given up.
        if (levelLength <= kNoMotion)
            break;
        level = level / levelLength;
        // Meeting a wall of normal (-0.707, 0, 0.707) with (1, 0, 0) left: the dot product is
        // -0.707, the part removed is (0.5, 0, -0.5), and (0.5, 0, 0.5) slides on along the wall.
        remaining = remaining - level * Dot(remaining, level);
    }

    // Down: the requested fall and back down what the step climbed.
    const float descent = fall + climbed;
    if (descent > kNoMotion)
    {
        // Over a ledge 0.2 high the 0.22 climb ends with a hit at 0.10; less the skin of 0.08 the
        // capsule sinks 0.02 and floats 0.08 above the ledge.
        const Sweep sweep = SweepFrom(ToFloat(m_Position), down, descent);
        if (sweep.hit)
        {
            if (climbed > kNoMotion && sweep.nearest.normal.y < m_Desc.slopeLimit)
            {
                // Stepped onto a slope too steep to stand on: no climbing this move.
                m_Position = start;
                // The flags are untouched and the position is back at the start, so the caller can
                // run the passes again. Without a step nothing is climbed, so that second run does
                // not end here.
                return false;
            }
            Add(m_Position, down * std::max(0.0f, sweep.distance - m_Desc.skinWidth));
            if (fall > kNoMotion || sweep.distance - m_Desc.skinWidth <= climbed + kNoMotion)
                passFlags |= kControllerCollisionDown;
            Report(sweep.nearest);
        }
        else
        {
            Add(m_Position, down * descent);
        }
    }
    flags = passFlags;
    return true;
}

uint32_t CapsuleController::move(const Vector3f& displacement, uint32_t activeGroups, float minDistance,
                                 float sharpness)
{
    (void)sharpness;
    const float length = Length(displacement);
    // A skipped move returns no flags and leaves position and actor as they were. The finite test
    // also catches a length that overflowed, before it is divided by.
    if (!std::isfinite(length) || length < minDistance || length <= kNoMotion)
        return 0;
    m_ActiveGroups = activeGroups;
    m_MoveDirection = displacement / length;
    m_MoveLength = length;
    m_Reported.clear();
    uint32_t flags = 0;
    if (!MovePasses(displacement, true, flags))
        MovePasses(displacement, false, flags);
    m_Reported.clear();
    SyncActor();
    return flags;
}

ControllerManager::~ControllerManager()
{
    purgeControllers();
}

CapsuleController* ControllerManager::createController(Scene& scene, const CapsuleControllerDesc& desc)
{
    if (!desc.isValid())
        return nullptr;
    BodyDesc body;
    const ActorDesc actorDesc = KinematicCapsule(desc, body);
    Actor* actor = scene.createActor(actorDesc);
    if (actor == nullptr)
        return nullptr;
    // A body's actor may start without its shape.
    if (actor->getNbShapes() == 0 && actor->createShape(actorDesc.shape) == nullptr)
    {
        // Nothing owns the actor yet, so it is released here or it would stay in the scene.
        scene.releaseActor(*actor);
        return nullptr;
    }
    auto* controller = VEXEL_NEW(CapsuleController, kMemPhysics, scene, *actor, desc);
    m_Controllers.push_back(controller);
    return controller;
}

// A controller not in the list is ignored. The actor goes first, while the controller still holds
// the references to it and its scene.
void ControllerManager::releaseController(CapsuleController& controller)
{
    auto found = std::find(m_Controllers.begin(), m_Controllers.end(), &controller);
    if (found == m_Controllers.end())
        return;
    m_Controllers.erase(found);
    Scene& scene = controller.getScene();
    scene.releaseActor(controller.getActor());
    VEXEL_DELETE(&controller, kMemPhysics);
}

void ControllerManager::purgeControllers()
{
    while (!m_Controllers.empty())
        releaseController(*m_Controllers.back());
}
} // namespace PhysKit
