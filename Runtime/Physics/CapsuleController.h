#pragma once

// The kit's character controller: a kinematic capsule standing along world up that moves by
// explicit motion requests instead of forces. Each move runs three sweep passes of its own
// actor (Actor::linearSweep) over the kit's interface, so it behaves the same over every kit: up (the
// requested rise plus the step offset when the motion has a horizontal part), side (sliding along what it
// meets, at most kMaxSlides times) and down (the requested fall plus what the up pass
// climbed). A landing steeper than the slope limit refuses the climb: the move is made
// again without stepping. The controllers of a scene are solid to one another. Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Physics/PhysKit.h"

namespace PhysKit
{
// Collision flags of a move: which pass met something.
enum ControllerFlag : uint32_t
{
    kControllerCollisionSides = 1,
    kControllerCollisionUp = 2,
    kControllerCollisionDown = 4,
};

// Positions in double precision: the capsule's centre.
struct ExtendedVector3
{
    double x = 0.0, y = 0.0, z = 0.0;
};

// One shape a move touched: the point and normal there, the move's unit direction and length.
struct ControllerShapeHit
{
    class CapsuleController* controller = nullptr;
    Shape* shape = nullptr;
    ExtendedVector3 worldPosition;
    Vector3f worldNormal = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f direction = Vector3f(0.0f, 0.0f, 0.0f);
    float length = 0.0f;
};

// Hears of the shapes a move touches, once per shape and move, during the move.
class ControllerHitReport
{
public:
    // The answer is reserved (0: no action).
    virtual int32_t onShapeHit(const ControllerShapeHit& hit) = 0;

protected:
    ~ControllerHitReport() = default;
};

struct CapsuleControllerDesc
{
    ExtendedVector3 position;
    // 1: y up; the only direction.
    int32_t upDirection = 1;
    // The cosine of the steepest walkable slope.
    float slopeLimit = 0.707f;
    float skinWidth = 0.1f;
    float stepOffset = 0.5f;
    float radius = 0.0f;
    // The cylinder between the two half spheres.
    float height = 0.0f;
    // 1: constrained climbing; the only mode.
    int32_t climbingMode = 1;
    int32_t interactionFlag = 0;
    ControllerHitReport* callback = nullptr;
    // The engine's object behind the controller; the shape carries shapeUserData.
    void* userData = nullptr;
    void* shapeUserData = nullptr;
    uint16_t group = 0;

    // Slope limit, skin width and step offset not negative, radius and height positive.
    bool isValid() const
    {
        return slopeLimit >= 0.0f && skinWidth >= 0.0f && stepOffset >= 0.0f && radius > 0.0f &&
               height > 0.0f;
    }
};

class CapsuleController
{
public:
    static constexpr int kMaxSlides = 8;

    CapsuleController(Scene& scene, Actor& actor, const CapsuleControllerDesc& desc);

    // Moves by the displacement against the shapes of the groups in activeGroups; a motion
    // shorter than minDistance is skipped. The collision flags.
    uint32_t move(const Vector3f& displacement, uint32_t activeGroups, float minDistance,
                  float sharpness = 1.0f);
    // Teleports the capsule; nothing is swept.
    void setPosition(const ExtendedVector3& position);
    const ExtendedVector3& getPosition() const { return m_Position; }
    // The position moves report; equal to getPosition (there is no smoothing).
    const ExtendedVector3& getFilteredPosition() const { return m_Position; }
    void setRadius(float radius);
    void setHeight(float height);
    float getRadius() const { return m_Desc.radius; }
    float getHeight() const { return m_Desc.height; }
    float getSlopeLimit() const { return m_Desc.slopeLimit; }
    float getSkinWidth() const { return m_Desc.skinWidth; }
    void setStepOffset(float offset) { m_Desc.stepOffset = offset; }
    float getStepOffset() const { return m_Desc.stepOffset; }
    // Whether the capsule collides with anything (other bodies and controllers meet it).
    void setCollision(bool enabled);
    bool getCollision() const { return m_Collision; }
    // Caches of the scene are not kept between moves; nothing to forget.
    void reportSceneChanged() {}
    Actor& getActor() const { return m_Actor; }
    Scene& getScene() const { return m_Scene; }
    void* getUserData() const { return m_Desc.userData; }
    const CapsuleControllerDesc& getDesc() const { return m_Desc; }

private:
    struct Sweep
    {
        bool hit = false;
        float distance = 0.0f;
        RayHit nearest;
    };
    // The nearest solid shape of the active groups along a unit direction, the capsule's
    // actor placed at centre.
    Sweep SweepFrom(const Vector3f& centre, const Vector3f& direction, float distance);
    // The three passes from the current position; false (nothing moved) when the down pass
    // lands on a slope too steep after a step up and stepping was allowed.
    bool MovePasses(const Vector3f& displacement, bool allowStep, uint32_t& flags);
    void Report(const RayHit& hit);
    void SyncActor();

    Scene& m_Scene;
    Actor& m_Actor;
    CapsuleControllerDesc m_Desc;
    ExtendedVector3 m_Position;
    bool m_Collision = true;
    // While a move runs: the groups it meets, its direction and length, the shapes reported.
    uint32_t m_ActiveGroups = 0;
    Vector3f m_MoveDirection = Vector3f(0.0f, 0.0f, 0.0f);
    float m_MoveLength = 0.0f;
    dynamic_array<const Shape*> m_Reported;
};

// The controllers of the program, from physics start-up to shutdown; their memory comes
// through the Physics label.
class ControllerManager
{
public:
    ControllerManager() = default;
    ~ControllerManager();
    ControllerManager(const ControllerManager&) = delete;
    ControllerManager& operator=(const ControllerManager&) = delete;

    // Null, with nothing made, for a descriptor that fails its test or a capsule the scene
    // refuses.
    CapsuleController* createController(Scene& scene, const CapsuleControllerDesc& desc);
    void releaseController(CapsuleController& controller);
    uint32_t getNbControllers() const { return static_cast<uint32_t>(m_Controllers.size()); }
    CapsuleController* getController(uint32_t index) const
    {
        return index < m_Controllers.size() ? m_Controllers[index] : nullptr;
    }
    // Releases every controller still made.
    void purgeControllers();

private:
    dynamic_array<CapsuleController*> m_Controllers{kMemPhysics};
};
} // namespace PhysKit
