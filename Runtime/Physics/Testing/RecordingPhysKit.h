#pragma once

// A physics kit that simulates nothing: it keeps what the engine sets (parameters, gravity,
// timing, group flags, materials) and logs the engine's calls, so tests can read both. Its
// actors are made by the tests and hold whatever pose, velocity and sleep state a test
// gives them. Main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Physics/PhysKit.h"

namespace RecordingKit
{
// The calls in order, for example "simulate 0.02", "setGravity 0 -9.81 0",
// "getGlobalPosition A", "createMaterial 3".
std::vector<std::string>& Calls();

class RecordingActor;

// A shape that keeps what the engine gives it; its calls go to Calls(), for example
// "setDimensions 1 4 1.5", "setFlag 7 1", "setGroup 8".
class RecordingShape final : public PhysKit::Shape, public PhysKit::WheelShape
{
public:
    RecordingShape(RecordingActor& owner, const PhysKit::ShapeDesc& shapeDesc) : actor(owner), desc(shapeDesc)
    {
    }

    PhysKit::Actor& getActor() const override;
    void* getUserData() const override { return desc.userData; }
    PhysKit::ShapeType getType() const override { return desc.type; }
    uint16_t getGroup() const override { return desc.group; }
    void setGroup(uint16_t group) override;
    uint32_t getFlags() const override { return desc.flags; }
    void setFlag(uint32_t flags, bool value) override;
    void setLocalPose(const Vector3f& position, const Quaternionf& orientation) override;
    void setGlobalPose(const Vector3f& position, const Quaternionf& orientation) override;
    uint16_t getMaterial() const override { return desc.materialIndex; }
    void setMaterial(uint16_t materialIndex) override;
    void setDimensions(const Vector3f& halfExtents) override;
    void setRadius(float radius) override;
    void setHeight(float height) override;
    uint32_t getMeshFlags() const override { return desc.meshFlags; }
    PhysKit::CCDSkeleton* getCCDSkeleton() const override { return desc.ccdSkeleton; }
    void setCCDSkeleton(PhysKit::CCDSkeleton* skeleton) override { desc.ccdSkeleton = skeleton; }
    // A box or sphere around the actor's position (half extents, or the radius on each axis).
    void getWorldBounds(Vector3f& minimum, Vector3f& maximum) const override;
    bool raycast(const Vector3f&, const Vector3f&, float, PhysKit::RayHit&) const override { return false; }
    PhysKit::WheelShape* getWheel() override { return desc.type == PhysKit::kShapeWheel ? this : nullptr; }

    // The wheel part (RecordingWheel.cpp) keeps its values in desc.wheel; calls such as
    // "setSteerAngle 0.5235988", "setInverseWheelMass 100000".
    void setSuspensionTravel(float travel) override;
    float getSuspensionTravel() const override { return desc.wheel.suspensionTravel; }
    void setSuspension(float spring, float damper, float targetValue) override;
    void setLongitudalTireForceFunction(const PhysKit::TireFunctionDesc& function) override;
    void setLateralTireForceFunction(const PhysKit::TireFunctionDesc& function) override;
    void setInverseWheelMass(float inverseMass) override;
    float getInverseWheelMass() const override { return desc.wheel.inverseWheelMass; }
    void setMotorTorque(float torque) override;
    float getMotorTorque() const override { return desc.wheel.motorTorque; }
    void setBrakeTorque(float torque) override;
    float getBrakeTorque() const override { return desc.wheel.brakeTorque; }
    void setSteerAngle(float radians) override;
    float getSteerAngle() const override { return desc.wheel.steerAngle; }
    float getAxleSpeed() const override { return axleSpeed; }
    PhysKit::Shape* getContact(PhysKit::WheelContactData& data) const override;

    RecordingActor& actor;
    PhysKit::ShapeDesc desc;
    // What a wheel answers, as a test sets it.
    float axleSpeed = 0.0f;
    PhysKit::Shape* contactShape = nullptr;
    PhysKit::WheelContactData contact;
};

// A CCD skeleton: the mesh it was made from.
class RecordingSkeleton final : public PhysKit::CCDSkeleton
{
public:
    std::vector<Vector3f> points;
    std::vector<uint32_t> triangles;
};

class RecordingActor final : public PhysKit::Actor
{
public:
    explicit RecordingActor(std::string actorName, bool isDynamicBody)
        : name(std::move(actorName)), dynamic(isDynamicBody)
    {
    }

    bool isDynamic() const override { return dynamic; }
    bool isSleeping() const override { return sleeping; }
    void wakeUp(float counter) override;
    Vector3f getGlobalPosition() const override;
    Quaternionf getGlobalOrientation() const override { return orientation; }
    void setGlobalPose(const Vector3f& p, const Quaternionf& q) override
    {
        position = p;
        orientation = q;
    }
    Vector3f getLinearVelocity() const override { return linearVelocity; }
    void setLinearVelocity(const Vector3f& v) override { linearVelocity = v; }
    Vector3f getAngularVelocity() const override { return angularVelocity; }
    void setAngularVelocity(const Vector3f& v) override { angularVelocity = v; }
    int32_t getSolverIterationCount() const override { return solverIterations; }
    void setSolverIterationCount(int32_t count) override { solverIterations = count; }
    void setGlobalPosition(const Vector3f& p) override { position = p; }
    void setGlobalOrientation(const Quaternionf& q) override { orientation = q; }
    void* getUserData() const override { return userData; }
    uint16_t getGroup() const override { return group; }
    void setGroup(uint16_t value) override;
    uint32_t getNbShapes() const override
    {
        return body ? static_cast<uint32_t>(bodyShapePointers.size()) : (shape != nullptr ? 1u : 0u);
    }
    PhysKit::Shape* const* getShapes() const override
    {
        return body ? bodyShapePointers.data() : &shapePointer;
    }
    // The recording kit hits nothing.
    uint32_t linearSweep(const Vector3f&, float, bool, PhysKit::RayHit*, uint32_t) override { return 0; }

    // The body side keeps what it is given and simulates nothing; "createShape",
    // "releaseShape", "updateMassFromShapes <density> <mass>" and the kinematic moves are
    // recorded.
    void raiseActorFlag(uint32_t flag) override { actorFlags |= flag; }
    void clearActorFlag(uint32_t flag) override { actorFlags &= ~flag; }
    bool readActorFlag(uint32_t flag) const override { return (actorFlags & flag) == flag; }
    PhysKit::Shape* createShape(const PhysKit::ShapeDesc& desc) override;
    void releaseShape(PhysKit::Shape& released) override;
    bool saveBodyToDesc(PhysKit::BodyDesc& desc) const override;
    void raiseBodyFlag(uint32_t flag) override { bodyDesc.flags |= flag; }
    void clearBodyFlag(uint32_t flag) override { bodyDesc.flags &= ~flag; }
    bool readBodyFlag(uint32_t flag) const override { return body && (bodyDesc.flags & flag) == flag; }
    float getMass() const override { return bodyDesc.mass; }
    void setMass(float mass) override { bodyDesc.mass = mass; }
    void updateMassFromShapes(float density, float totalMass) override;
    Vector3f getCMassLocalPosition() const override { return bodyDesc.massLocalPosition; }
    void setCMassOffsetLocalPosition(const Vector3f& p) override { bodyDesc.massLocalPosition = p; }
    Quaternionf getCMassLocalOrientation() const override { return bodyDesc.massLocalOrientation; }
    void setCMassOffsetLocalOrientation(const Quaternionf& q) override { bodyDesc.massLocalOrientation = q; }
    Vector3f getCMassGlobalPosition() const override { return position + bodyDesc.massLocalPosition; }
    Vector3f getMassSpaceInertiaTensor() const override { return bodyDesc.massSpaceInertia; }
    void setMassSpaceInertiaTensor(const Vector3f& v) override { bodyDesc.massSpaceInertia = v; }
    float getLinearDamping() const override { return bodyDesc.linearDamping; }
    void setLinearDamping(float d) override { bodyDesc.linearDamping = d; }
    float getAngularDamping() const override { return bodyDesc.angularDamping; }
    void setAngularDamping(float d) override { bodyDesc.angularDamping = d; }
    float getMaxAngularVelocity() const override { return bodyDesc.maxAngularVelocity; }
    void setMaxAngularVelocity(float v) override { bodyDesc.maxAngularVelocity = v; }
    float getSleepLinearVelocity() const override { return bodyDesc.sleepLinearVelocity; }
    void setSleepLinearVelocity(float v) override { bodyDesc.sleepLinearVelocity = v; }
    float getSleepAngularVelocity() const override { return bodyDesc.sleepAngularVelocity; }
    void setSleepAngularVelocity(float v) override { bodyDesc.sleepAngularVelocity = v; }
    void putToSleep() override { sleeping = true; }
    void moveGlobalPosition(const Vector3f& p) override;
    void moveGlobalOrientation(const Quaternionf& q) override;
    // "addForce 1 2 3 0 wake": the vector, the mode, and "wake" when it wakes the body.
    void addForce(const Vector3f&, PhysKit::ForceMode, bool) override;
    void addLocalForce(const Vector3f&, PhysKit::ForceMode, bool) override;
    void addTorque(const Vector3f&, PhysKit::ForceMode, bool) override;
    void addLocalTorque(const Vector3f&, PhysKit::ForceMode, bool) override;
    void addForceAtPos(const Vector3f& f, const Vector3f&, PhysKit::ForceMode mode, bool wake) override
    {
        addForce(f, mode, wake);
    }
    Vector3f getPointVelocity(const Vector3f&) const override { return linearVelocity; }

    std::string name;
    bool dynamic;
    bool sleeping = false;
    // The counter of the last wakeUp; -1 before any.
    float wakeCounter = -1.0f;
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf orientation = Quaternionf::identity;
    Vector3f linearVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f angularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    int32_t solverIterations = 4;
    // Called whenever the engine reads the actor's position.
    std::function<void(const RecordingActor&)> onRead;
    void* userData = nullptr;
    uint16_t group = 0;
    // The actor's shape, for actors made by createActor.
    std::unique_ptr<RecordingShape> shape;
    PhysKit::Shape* shapePointer = nullptr;
    // Made with a body descriptor: its state and its shapes.
    bool body = false;
    PhysKit::BodyDesc bodyDesc;
    uint32_t actorFlags = 0;
    std::vector<std::unique_ptr<RecordingShape>> bodyShapes;
    std::vector<PhysKit::Shape*> bodyShapePointers;
};

class RecordingMaterial final : public PhysKit::Material
{
public:
    RecordingMaterial(uint16_t materialIndex, const PhysKit::MaterialDesc& materialDesc)
        : index(materialIndex), desc(materialDesc)
    {
    }

    uint16_t getMaterialIndex() const override { return index; }
    void loadFromDesc(const PhysKit::MaterialDesc& d) override { desc = d; }
    void saveToDesc(PhysKit::MaterialDesc& d) const override { d = desc; }
    void setDynamicFriction(float v) override { desc.dynamicFriction = v; }
    void setStaticFriction(float v) override { desc.staticFriction = v; }
    void setRestitution(float v) override { desc.restitution = v; }
    void setDynamicFrictionV(float v) override { desc.dynamicFrictionV = v; }
    void setStaticFrictionV(float v) override { desc.staticFrictionV = v; }
    void setDirOfAnisotropy(const Vector3f& d) override { desc.dirOfAnisotropy = d; }
    uint32_t getFlags() const override { return desc.flags; }
    void setFlags(uint32_t flags) override { desc.flags = flags; }
    void setFrictionCombineMode(PhysKit::CombineMode mode) override { desc.frictionCombineMode = mode; }
    void setRestitutionCombineMode(PhysKit::CombineMode mode) override { desc.restitutionCombineMode = mode; }

    uint16_t index;
    PhysKit::MaterialDesc desc;
};

// A joint that keeps its descriptor and simulates nothing; the angle and velocity it answers
// are set by the tests. Its calls go to Calls(): "loadFromDesc revolute",
// "setBreakable 50 3.40282e+38", "setLimits <low> <high>", "setMotor <velocity> <force>
// <freeSpin>", "setSpring <spring> <damper> <target>", "setFlags <flags>".
class RecordingJoint
{
public:
    PhysKit::JointState state = PhysKit::kJointSimulating;
    float angle = 0.0f;
    float velocity = 0.0f;
    // What the joint was made from or last loaded; one of the three, by kind.
    PhysKit::RevoluteJointDesc revolute;
    PhysKit::DistanceJointDesc distance;
    PhysKit::D6JointDesc d6;
    // The shared part of the descriptor of the joint's kind.
    PhysKit::JointDesc& common();
    virtual PhysKit::Joint& joint() = 0;
    virtual ~RecordingJoint() = default;
};

class RecordingRevoluteJoint final : public PhysKit::RevoluteJoint, public RecordingJoint
{
public:
    PhysKit::JointType getType() const override { return PhysKit::kJointRevolute; }
    PhysKit::JointState getState() const override { return state; }
    void* getUserData() const override { return revolute.userData; }
    void setBreakable(float maxForce, float maxTorque) override;
    void loadFromDesc(const PhysKit::RevoluteJointDesc& desc) override;
    void saveToDesc(PhysKit::RevoluteJointDesc& desc) const override { desc = revolute; }
    void setLimits(const PhysKit::JointLimitPairDesc& limits) override;
    void setMotor(const PhysKit::MotorDesc& motor) override;
    void setSpring(const PhysKit::SpringDesc& spring) override;
    uint32_t getFlags() const override { return revolute.flags; }
    void setFlags(uint32_t flags) override;
    float getAngle() const override { return angle; }
    float getVelocity() const override { return velocity; }
    PhysKit::Joint& joint() override { return *this; }
};

class RecordingDistanceJoint final : public PhysKit::DistanceJoint, public RecordingJoint
{
public:
    PhysKit::JointType getType() const override { return PhysKit::kJointDistance; }
    PhysKit::JointState getState() const override { return state; }
    void* getUserData() const override { return distance.userData; }
    void setBreakable(float maxForce, float maxTorque) override;
    void loadFromDesc(const PhysKit::DistanceJointDesc& desc) override;
    void saveToDesc(PhysKit::DistanceJointDesc& desc) const override { desc = distance; }
    PhysKit::Joint& joint() override { return *this; }
};

class RecordingD6Joint final : public PhysKit::D6Joint, public RecordingJoint
{
public:
    PhysKit::JointType getType() const override { return PhysKit::kJointD6; }
    PhysKit::JointState getState() const override { return state; }
    void* getUserData() const override { return d6.userData; }
    void setBreakable(float maxForce, float maxTorque) override;
    void loadFromDesc(const PhysKit::D6JointDesc& desc) override;
    void saveToDesc(PhysKit::D6JointDesc& desc) const override { desc = d6; }
    // "setDrivePosition x y z" (Orientation x y z w, LinearVelocity, AngularVelocity).
    void setDrivePosition(const Vector3f& position) override;
    void setDriveOrientation(const Quaternionf& orientation) override;
    void setDriveLinearVelocity(const Vector3f& velocity) override;
    void setDriveAngularVelocity(const Vector3f& velocity) override;
    PhysKit::Joint& joint() override { return *this; }
};

// The recording joint behind a kit joint made by a recording scene.
RecordingJoint& AsRecording(PhysKit::Joint& joint);

// A cloth mesh: what its cooking was given.
class RecordingClothMesh final : public PhysKit::ClothMesh
{
public:
    uint32_t getNbVertices() const override { return uint32_t(points.size()); }
    uint32_t getNbTriangles() const override { return uint32_t(triangles.size() / 3); }
    std::vector<Vector3f> points;
    std::vector<uint16_t> triangles;
    uint32_t flags = 0;
};

// A cloth that keeps its descriptor and its settings and logs the calls: "setThickness 0.5",
// "setFlags 288", "wakeUp 0.4", "putToSleep", "setExternalAcceleration 0 1 0",
// "attachToShape 3", "detachFromShape", "addDirectedForceAtPos 1 2 3 0 1 0 0.5 0".
class RecordingCloth final : public PhysKit::Cloth
{
public:
    explicit RecordingCloth(const PhysKit::ClothDesc& clothDesc) : desc(clothDesc), flags(clothDesc.flags) {}

    PhysKit::ClothMesh* getClothMesh() const override { return desc.clothMesh; }
    void setThickness(float value) override;
    void setSelfCollisionThickness(float value) override;
    void setBendingStiffness(float value) override;
    void setStretchingStiffness(float value) override;
    void setDampingCoefficient(float value) override;
    void setFriction(float value) override;
    void setPressure(float value) override;
    void setTearFactor(float value) override;
    void setAttachmentTearFactor(float value) override;
    void setCollisionResponseCoefficient(float value) override;
    void setAttachmentResponseCoefficient(float value) override;
    float getDensity() const override { return desc.density; }
    uint32_t getFlags() const override { return flags; }
    void setFlags(uint32_t value) override;
    void setExternalAcceleration(const Vector3f& acceleration) override;
    void wakeUp(float wakeCounter) override;
    void putToSleep() override;
    bool isSleeping() const override { return sleeping; }
    void attachToShape(const PhysKit::Shape* shape, uint32_t attachmentFlags) override;
    void detachFromShape(const PhysKit::Shape* shape) override;
    void addDirectedForceAtPos(const Vector3f& position, const Vector3f& force, float radius,
                               int32_t mode) override;

    // What the kit writes after a step: the first vertices positions and normals, the counts
    // (vertices beyond the cooked ones are torn off their parents).
    void Report(const std::vector<Vector3f>& positions, const std::vector<Vector3f>& normals,
                const std::vector<uint16_t>& indices, const std::vector<uint16_t>& parents);

    PhysKit::ClothDesc desc;
    uint32_t flags;
    bool sleeping = false;
    Vector3f externalAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    std::vector<std::pair<const PhysKit::Shape*, uint32_t>> attachments;
};

class RecordingScene final : public PhysKit::Scene
{
public:
    explicit RecordingScene(const PhysKit::SceneDesc& sceneDesc);

    void setGravity(const Vector3f& g) override;
    Vector3f getGravity() const override { return gravity; }
    void setTiming(float maxStep, uint32_t maxIterations, PhysKit::TimeStepMethod method) override;
    void simulate(float elapsed) override;
    void flushStream() override;
    bool fetchResults(bool block) override;
    void flushCaches() override;
    void setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags) override;
    uint32_t getActorGroupPairFlags(uint16_t group1, uint16_t group2) const override;
    void setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool collide) override;
    bool getGroupCollisionFlag(uint16_t group1, uint16_t group2) const override;
    // Logged as "setShapePairFlags 1".
    void setShapePairFlags(PhysKit::Shape& shape1, PhysKit::Shape& shape2, uint32_t flags) override;
    uint32_t getShapePairFlags(PhysKit::Shape& shape1, PhysKit::Shape& shape2) const override;
    // The report slots are kept; tests call the report objects themselves.
    void setUserTriggerReport(PhysKit::UserTriggerReport* report) override { triggerReport = report; }
    PhysKit::UserTriggerReport* getUserTriggerReport() const override { return triggerReport; }
    void setUserContactReport(PhysKit::UserContactReport* report) override { contactReport = report; }
    PhysKit::UserContactReport* getUserContactReport() const override { return contactReport; }
    void setUserNotify(PhysKit::UserNotify* report) override { notify = report; }
    PhysKit::UserNotify* getUserNotify() const override { return notify; }
    PhysKit::Material* createMaterial(const PhysKit::MaterialDesc& desc) override;
    void releaseMaterial(PhysKit::Material& material) override;
    PhysKit::Material* getMaterialFromIndex(uint16_t index) override;
    PhysKit::Actor* createActor(const PhysKit::ActorDesc& desc) override;
    void releaseActor(PhysKit::Actor& actor) override;
    uint32_t getNbActors() const override { return static_cast<uint32_t>(actorPointers.size()); }
    PhysKit::Actor* const* getActors() const override { return actorPointers.data(); }
    uint32_t getNbStaticShapes() const override { return staticShapes; }
    // "createJoint revolute" (distance, d6), then the refusal: "createJoint refused" and an
    // error on the SDK's output stream. "releaseJoint".
    PhysKit::Joint* createJoint(const PhysKit::JointDesc& desc) override;
    void releaseJoint(PhysKit::Joint& joint) override;
    uint32_t getNbJoints() const override { return static_cast<uint32_t>(joints.size()); }
    // "createCloth", or "createCloth refused" with an error on the SDK's output stream;
    // "releaseCloth".
    PhysKit::Cloth* createCloth(const PhysKit::ClothDesc& desc) override;
    void releaseCloth(PhysKit::Cloth& cloth) override;
    bool raycastClosestShape(const Vector3f&, const Vector3f&, float, uint32_t, PhysKit::RayHit&) override
    {
        return false;
    }
    uint32_t raycastAllShapes(const Vector3f&, const Vector3f&, float, uint32_t, PhysKit::RayHit*,
                              uint32_t) override
    {
        return 0;
    }
    uint32_t sweepCapsule(const Vector3f&, const Vector3f&, float, const Vector3f&, float, uint32_t, bool,
                          PhysKit::RayHit*, uint32_t) override
    {
        return 0;
    }
    uint32_t overlapSphereShapes(const Vector3f&, float, uint32_t, PhysKit::Shape**, uint32_t) override
    {
        return 0;
    }
    uint32_t overlapBoundsShapes(const Vector3f&, const Vector3f&, uint32_t, bool, PhysKit::Shape**,
                                 uint32_t) const override
    {
        return 0;
    }

    // Joints of the actor stop (kJointUnbound) and forget it.
    void UnbindJoints(const PhysKit::Actor& actor);
    // A test's actor in this scene.
    RecordingActor& AddActor(const std::string& name, bool dynamic);
    RecordingMaterial* MaterialAt(uint16_t index);

    PhysKit::UserTriggerReport* triggerReport = nullptr;
    PhysKit::UserContactReport* contactReport = nullptr;
    PhysKit::UserNotify* notify = nullptr;
    Vector3f gravity;
    float maxTimestep;
    uint32_t maxIterations;
    PhysKit::TimeStepMethod timeStepMethod;
    uint32_t groupCollision[32];
    uint32_t actorGroupPairFlags[32][32] = {};
    // Non-zero shape-pair flags, lower address first; a released actor's pairs go with it.
    std::map<std::pair<const PhysKit::Shape*, const PhysKit::Shape*>, uint32_t> shapePairFlags;
    uint32_t staticShapes = 0;
    // By index; released slots are empty.
    std::vector<std::unique_ptr<RecordingMaterial>> materials;
    std::vector<std::unique_ptr<RecordingActor>> actors;
    std::vector<PhysKit::Actor*> actorPointers;
    // The live joints, oldest first.
    std::vector<std::unique_ptr<RecordingJoint>> joints;
    std::vector<std::unique_ptr<RecordingCloth>> cloths;
    // Refuse every new material (null from createMaterial).
    bool refuseMaterials = false;
    // The descriptors of createActor, in order.
    std::vector<PhysKit::ActorDesc> createdActors;
    // The createActor call whose number this is (the size of createdActors once it is
    // recorded: 1 for the scene's first) makes no actor and answers null; 0 for none.
    size_t failingActor = 0;
};

// A height field that keeps its samples; its calls go to Calls(): "loadFromDesc 33 33",
// "modifySamples 10 20 4 3 12".
class RecordingHeightField final : public PhysKit::HeightField
{
public:
    bool loadFromDesc(const PhysKit::HeightFieldDesc& desc) override;
    bool modifySamples(uint32_t startRow, uint32_t startColumn, uint32_t nbRows, uint32_t nbColumns,
                       uint32_t rowStride, const uint32_t* samples) override;
    uint32_t getNbRows() const override { return rows; }
    uint32_t getNbColumns() const override { return columns; }
    uint32_t getSample(uint32_t row, uint32_t column) const override;

    uint32_t rows = 0;
    uint32_t columns = 0;
    std::vector<uint32_t> samples;
};

// A collision mesh: what its cooking was given.
struct RecordingMeshData
{
    std::vector<Vector3f> points;
    std::vector<uint16_t> triangles;
    uint32_t flags = 0;
    uint32_t sourceTriangleCount = 0;
};

class RecordingTriangleMesh final : public PhysKit::TriangleMesh
{
public:
    uint32_t getNbVertices() const override { return uint32_t(data.points.size()); }
    uint32_t getNbTriangles() const override { return uint32_t(data.triangles.size() / 3); }
    RecordingMeshData data;
};

class RecordingConvexMesh final : public PhysKit::ConvexMesh
{
public:
    uint32_t getNbVertices() const override { return uint32_t(data.points.size()); }
    RecordingMeshData data;
};

class RecordingSDK final : public PhysKit::SDK
{
public:
    RecordingSDK();

    PhysKit::Scene* createScene(const PhysKit::SceneDesc& desc) override;
    void releaseScene(PhysKit::Scene& scene) override;
    void setParameter(PhysKit::SDKParameter parameter, float value) override;
    float getParameter(PhysKit::SDKParameter parameter) const override;
    bool initCooking(PhysKit::OutputStream& output) override;
    void closeCooking() override {}
    // Records "createCCDSkeleton <vertices> <triangles>" and "releaseCCDSkeleton".
    PhysKit::CCDSkeleton* createCCDSkeleton(const PhysKit::SimpleTriangleMesh& mesh) override;
    void releaseCCDSkeleton(PhysKit::CCDSkeleton& skeleton) override;
    // Records "createHeightField <rows> <columns>" and "releaseHeightField".
    PhysKit::HeightField* createHeightField(const PhysKit::HeightFieldDesc& desc) override;
    void releaseHeightField(PhysKit::HeightField& heightField) override;
    // Cooking records "cookTriangleMesh <vertices> <triangles> <flags>" and "cookConvexMesh
    // <vertices>" and writes the descriptor's data as it is; the meshes read it back and
    // record "createTriangleMesh <vertices> <triangles>", "createConvexMesh <vertices>",
    // "releaseTriangleMesh" and "releaseConvexMesh". With cookingRefuses set, cooking fails.
    bool cookTriangleMesh(const PhysKit::TriangleMeshDesc& desc, PhysKit::Stream& stream) override;
    bool cookConvexMesh(const PhysKit::ConvexMeshDesc& desc, PhysKit::Stream& stream) override;
    PhysKit::TriangleMesh* createTriangleMesh(PhysKit::Stream& stream) override;
    PhysKit::ConvexMesh* createConvexMesh(PhysKit::Stream& stream) override;
    void releaseTriangleMesh(PhysKit::TriangleMesh& mesh) override;
    void releaseConvexMesh(PhysKit::ConvexMesh& mesh) override;
    // "cookClothMesh <vertices> <triangles> <flags>", "createClothMesh <vertices>",
    // "releaseClothMesh"; with cookingRefuses set, cooking fails.
    bool cookClothMesh(const PhysKit::ClothMeshDesc& desc, PhysKit::Stream& stream) override;
    PhysKit::ClothMesh* createClothMesh(PhysKit::Stream& stream) override;
    void releaseClothMesh(PhysKit::ClothMesh& mesh) override;
    void release() override;

    std::vector<std::unique_ptr<RecordingTriangleMesh>> triangleMeshes;
    std::vector<std::unique_ptr<RecordingConvexMesh>> convexMeshes;
    std::vector<std::unique_ptr<RecordingClothMesh>> clothMeshes;
    bool cookingRefuses = false;

    std::vector<std::unique_ptr<RecordingHeightField>> heightFields;
    float parameters[PhysKit::kParameterCount] = {};
    std::vector<std::unique_ptr<RecordingScene>> scenes;
    bool cookingFails = false;
    std::vector<std::unique_ptr<RecordingSkeleton>> skeletons;
    // New scenes refuse every material.
    bool refuseMaterials = false;
    // Where refusals are reported.
    PhysKit::OutputStream* output = nullptr;
};

struct Options
{
    // The SDK object is not made.
    bool sdkFails = false;
    // The cooking library does not start.
    bool cookingFails = false;
};

// Makes the next physics start-up use this kit.
void UseRecordingKit(const Options& options = Options());
// The kit's SDK object while it exists, else null.
RecordingSDK* GetSDK();
// The module's main scene as the recording kit's scene; null without one.
RecordingScene* GetMainScene();
} // namespace RecordingKit
