#pragma once

// The physics kit: the one layer between the 3D physics module and the simulation library.
// The module speaks only to these classes; two kits implement them: the Bullet kit
// (Bullet/, the engine's) and the recording kit of the tests
// (Testing/RecordingPhysKit.h). Calls, descriptors and parameter numbers are the kit's own
// vocabulary, so the module reads the same over either.
//
// Threads: a scene and everything in it belong to one thread at a time (the main scene and
// the inactive-body scene to the main thread; a cloth scene to the worker that steps it).
// The SDK's parameters are written on the main thread only.

#include <cmath>
#include <cstdint>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/PhysKitCloth.h"
#include "Runtime/Physics/PhysKitJoints.h"
#include "Runtime/Physics/PhysKitWheel.h"

namespace PhysKit
{
// The kit's numbered SDK parameters the engine uses. Their initial values are
// kInitialParameterValues below.
enum SDKParameter : int32_t
{
    // Skin width: the collision margin of new shapes.
    kSkinWidth = 1,
    // Squared linear and angular velocities below which a body may fall asleep.
    kDefaultSleepLinearVelocitySquared = 2,
    kDefaultSleepAngularVelocitySquared = 3,
    // Negated: contacts closing slower than -value do not bounce.
    kBounceThreshold = 4,
    kMaxAngularVelocity = 7,
    // Non-zero switches continuous collision detection on for new dynamic bodies.
    kContinuousCollisionDetection = 8,
    // The motion per step beyond which a body's continuous collision detection acts.
    kContinuousCollisionEpsilon = 73,
    // Stored only; start-up sets it to 0.
    kStoredParameter98 = 98,
    kParameterCount = 99,
};

// The values the kit holds before anyone sets a parameter; every other parameter is 0.
struct InitialParameter
{
    SDKParameter parameter;
    float value;
};
inline constexpr InitialParameter kInitialParameterValues[] = {
    {kSkinWidth, 0.025f},
    {kDefaultSleepLinearVelocitySquared, 0.0225f},
    {kDefaultSleepAngularVelocitySquared, 0.0196f},
    {kBounceThreshold, -2.0f},
    {kMaxAngularVelocity, 7.0f},
    {kContinuousCollisionDetection, 0.0f},
    {kContinuousCollisionEpsilon, 0.01f},
    {kStoredParameter98, 1.0f},
};

// The seven words of the SDK descriptor, in order; the kit keeps them and reads none.
struct SDKDesc
{
    uint32_t words[7] = {65536, 256, 2048, 0, 0x80000000u, 128, 0xFFFFFFFFu};
};
inline constexpr uint32_t kSDKVersion = 0x02080300u;

// Where the kit reports. A reported error with code kWarningCode is a warning the engine
// drops; reportAssertViolation answers 0 to let the kit continue.
class OutputStream
{
public:
    static constexpr int32_t kWarningCode = 206;
    virtual void reportError(int32_t code, const char* message, const char* file, int32_t line) = 0;
    virtual int32_t reportAssertViolation(const char* message, const char* file, int32_t line) = 0;
    virtual void print(const char* message) = 0;

protected:
    ~OutputStream() = default;
};

// Every block the kit allocates comes from here, 16-byte aligned.
class Allocator
{
public:
    virtual void* malloc(size_t size) = 0;
    virtual void* mallocDEBUG(size_t size, const char* file, int32_t line) = 0;
    virtual void* realloc(void* block, size_t size) = 0;
    virtual void free(void* block) = 0;
    virtual void check() = 0;

protected:
    ~Allocator() = default;
};

enum TimeStepMethod : int32_t
{
    kTimeStepFixed = 0,
    // Each simulate advances by the elapsed time given, split into at most maxIterations
    // steps of at most maxTimestep.
    kTimeStepVariable = 1,
};

struct SceneDesc
{
    Vector3f gravity = Vector3f(0.0f, 0.0f, 0.0f);
    float maxTimestep = 1.0f / 60.0f;
    uint32_t maxIterations = 8;
    TimeStepMethod timeStepMethod = kTimeStepFixed;
};

// Combine modes in the kit's order; of two touching materials the higher mode wins.
enum CombineMode : int32_t
{
    kCombineAverage = 0,
    kCombineMin = 1,
    kCombineMultiply = 2,
    kCombineMax = 3,
};

// Material flag bits.
enum MaterialFlag : uint32_t
{
    // The second friction pair acts along dirOfAnisotropy.
    kMaterialAnisotropic = 1,
    // The material has no friction at all.
    kMaterialDisableFriction = 16,
};

struct MaterialDesc
{
    float dynamicFriction = 0.0f;
    float staticFriction = 0.0f;
    float restitution = 0.0f;
    float dynamicFrictionV = 0.0f;
    float staticFrictionV = 0.0f;
    Vector3f dirOfAnisotropy = Vector3f(1.0f, 0.0f, 0.0f);
    uint32_t flags = 0;
    CombineMode frictionCombineMode = kCombineAverage;
    CombineMode restitutionCombineMode = kCombineAverage;
};

class Material
{
public:
    // The index shapes refer to; index 0 is the scene's default material.
    virtual uint16_t getMaterialIndex() const = 0;
    virtual void loadFromDesc(const MaterialDesc& desc) = 0;
    virtual void saveToDesc(MaterialDesc& desc) const = 0;
    virtual void setDynamicFriction(float value) = 0;
    virtual void setStaticFriction(float value) = 0;
    virtual void setRestitution(float value) = 0;
    virtual void setDynamicFrictionV(float value) = 0;
    virtual void setStaticFrictionV(float value) = 0;
    virtual void setDirOfAnisotropy(const Vector3f& direction) = 0;
    virtual uint32_t getFlags() const = 0;
    virtual void setFlags(uint32_t flags) = 0;
    virtual void setFrictionCombineMode(CombineMode mode) = 0;
    virtual void setRestitutionCombineMode(CombineMode mode) = 0;

protected:
    ~Material() = default;
};

enum ShapeType : int32_t
{
    kShapePlane = 0,
    kShapeSphere = 1,
    kShapeBox = 2,
    // Along the shape's Y axis.
    kShapeCapsule = 3,
    // Over a HeightField, rows along x and columns along z from the shape's origin.
    kShapeHeightField = 4,
    // Over a ConvexMesh.
    kShapeConvex = 5,
    // Over a TriangleMesh.
    kShapeTriangleMesh = 6,
    // A vehicle wheel (WheelDesc): a ray down the shape's -Y for queries of the ground, a flat
    // cylinder about the shape's X for the scene's queries; it pushes nothing itself.
    kShapeWheel = 7,
};

// The kit's byte stream of cooked data, in the machine's byte order. The typed reads and
// stores go through readBuffer and storeBuffer; a read past the end reads nothing (a typed
// read then answers 0) and readBuffer answers false.
class Stream
{
public:
    virtual ~Stream() = default;
    uint8_t readByte() { return ReadValue<uint8_t>(); }
    uint16_t readWord() { return ReadValue<uint16_t>(); }
    uint32_t readDword() { return ReadValue<uint32_t>(); }
    float readFloat() { return ReadValue<float>(); }
    double readDouble() { return ReadValue<double>(); }
    virtual bool readBuffer(void* destination, uint32_t length) = 0;
    Stream& storeByte(uint8_t value) { return StoreValue(value); }
    Stream& storeWord(uint16_t value) { return StoreValue(value); }
    Stream& storeDword(uint32_t value) { return StoreValue(value); }
    Stream& storeFloat(float value) { return StoreValue(value); }
    Stream& storeDouble(double value) { return StoreValue(value); }
    virtual Stream& storeBuffer(const void* source, uint32_t length) = 0;

private:
    template <class T> T ReadValue()
    {
        T value{};
        readBuffer(&value, sizeof(T));
        return value;
    }
    template <class T> Stream& StoreValue(T value) { return storeBuffer(&value, sizeof(T)); }
};

// Triangle-mesh flag bits.
enum MeshFlag : uint32_t
{
    // Each triangle's winding is turned over: its normal points the other way.
    kMeshFlipNormals = 1,
    // Indices are 16-bit; the only index size.
    kMesh16BitIndices = 2,
};

// What triangle-mesh cooking reads: points (12-byte stride) and triangles (three 16-bit
// indices each, 6-byte stride). sourceTriangleCount is the number of triangles the caller's
// own mesh has (0: numTriangles); a triangle at or past it repeats triangle
// index % sourceTriangleCount, and ray hits report that source number.
struct TriangleMeshDesc
{
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 12;
    uint32_t triangleStrideBytes = 6;
    const Vector3f* points = nullptr;
    const uint16_t* triangles = nullptr;
    uint32_t flags = kMesh16BitIndices;
    uint32_t sourceTriangleCount = 0;
    // 255: not a height field.
    uint8_t heightFieldVerticalAxis = 255;
    float heightFieldVerticalExtent = 0.0f;
    float convexEdgeThreshold = 0.001f;
};

// Convex flag bit: the hull is computed from the points.
constexpr uint32_t kConvexComputeHull = 4;

struct ConvexMeshDesc
{
    uint32_t numVertices = 0;
    uint32_t pointStrideBytes = 12;
    const Vector3f* points = nullptr;
    uint32_t flags = kConvexComputeHull;
};

// Collision meshes made from cooked streams and released by the SDK object; shapes over a
// mesh refer to it, so it outlives them.
class TriangleMesh
{
public:
    virtual uint32_t getNbVertices() const = 0;
    virtual uint32_t getNbTriangles() const = 0;

protected:
    ~TriangleMesh() = default;
};

class ConvexMesh
{
public:
    // The points of the hull.
    virtual uint32_t getNbVertices() const = 0;

protected:
    ~ConvexMesh() = default;
};

// A grid of samples, one 32-bit word each, row by row: the raw height in bits 0-15 (signed),
// the material index in bits 16-22 (the low seven bits; bits 24-30 repeat it) and bit 23
// set; bit 31 clear. The kit copies the samples.
struct HeightFieldDesc
{
    uint32_t nbRows = 0;
    uint32_t nbColumns = 0;
    // 1: the 32-bit sample word above; the only format.
    int32_t format = 1;
    uint32_t sampleStride = 4;
    const void* samples = nullptr;
    float convexEdgeThreshold = 0.0f;
};

class HeightField
{
public:
    // Replaces the whole grid; false (the grid kept) for a descriptor the kit cannot use.
    virtual bool loadFromDesc(const HeightFieldDesc& desc) = 0;
    // Replaces a block of samples (rowStride bytes between its rows); false, changing
    // nothing, when the block does not lie on the grid.
    virtual bool modifySamples(uint32_t startRow, uint32_t startColumn, uint32_t nbRows, uint32_t nbColumns,
                               uint32_t rowStride, const uint32_t* samples) = 0;
    virtual uint32_t getNbRows() const = 0;
    virtual uint32_t getNbColumns() const = 0;
    virtual uint32_t getSample(uint32_t row, uint32_t column) const = 0;

protected:
    ~HeightField() = default;
};

// Shape flag bits.
enum ShapeFlag : uint32_t
{
    kShapeTriggerOnEnter = 1,
    kShapeTriggerOnLeave = 2,
    kShapeTriggerOnStay = 4,
    kShapeTriggerFlags = 7,
    // Scene raycasts pass through the shape.
    kShapeDisableRaycasting = 0x40,
    // Continuous collision against other dynamic bodies.
    kShapeDynamicDynamicCCD = 0x2000,
    // What a new shape descriptor holds.
    kShapeDefaultFlags = 0x120008,
};

// A coarse mesh a shape sweeps for continuous collision detection; made and released by
// the SDK object.
class CCDSkeleton
{
protected:
    ~CCDSkeleton() = default;
};

// Vertices (12-byte stride) and triangles (three 32-bit indices each).
struct SimpleTriangleMesh
{
    const Vector3f* points = nullptr;
    uint32_t numVertices = 0;
    const uint32_t* triangles = nullptr;
    uint32_t numTriangles = 0;
};

struct ShapeDesc
{
    ShapeType type = kShapeSphere;
    // Plane: the normal (its distance from the origin in planeDistance); sphere: the radius
    // in x; box: the half extents; capsule: the radius in x.
    Vector3f dimensions = Vector3f(0.5f, 0.5f, 0.5f);
    float planeDistance = 0.0f;
    // Capsule: the length of the cylinder between the two cap centres.
    float height = 1.0f;
    // One of the 32 shape groups (the game object's layer).
    uint16_t group = 0;
    uint16_t materialIndex = 0;
    uint32_t flags = kShapeDefaultFlags;
    // Relative to the actor.
    Vector3f localPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf localOrientation = Quaternionf::identity;
    // The engine's object behind the shape (its collider); the kit never reads it.
    void* userData = nullptr;
    CCDSkeleton* ccdSkeleton = nullptr;
    // Height field: the grid (not owned; it must outlive the shape), the world height of one
    // raw unit, the distances between rows (x) and columns (z), the material index bits above
    // the seven a sample carries, the material of holes and the mesh flags.
    HeightField* heightField = nullptr;
    float heightScale = 1.0f;
    float rowScale = 1.0f;
    float columnScale = 1.0f;
    uint16_t materialIndexHighBits = 0;
    uint16_t holeMaterial = 0;
    // Height field: its mesh flags; convex and triangle mesh: kShapeSmoothSphereCollisions.
    uint32_t meshFlags = 0;
    // Convex and triangle-mesh shapes: the mesh (not owned; it must outlive the shape).
    ConvexMesh* convexMesh = nullptr;
    TriangleMesh* triangleMesh = nullptr;
    // Wheel shapes.
    WheelDesc wheel;

    // The kit's check: a finite local pose, a group below 32, a known type, a material
    // index other than 0xFFFF, and finite geometry (box extents at least 0, sphere and
    // capsule radius and capsule height above 0).
    bool isValid() const;
};

// Mesh flag of convex and triangle-mesh shapes: spheres roll over the inner edges of the
// mesh without catching on them.
constexpr uint32_t kShapeSmoothSphereCollisions = 1;

// The shape-pair flag that keeps a pair of shapes apart.
constexpr uint32_t kShapePairIgnore = 1;

class Actor;

// What a ray hit: the shape, the point and normal there, the distance from the ray's
// origin, the triangle (0xFFFFFFFF for primitives) and its barycentric u, v.
struct RayHit
{
    class Shape* shape = nullptr;
    Vector3f point = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f normal = Vector3f(0.0f, 0.0f, 0.0f);
    float distance = 0.0f;
    uint32_t faceID = 0xFFFFFFFFu;
    float u = 0.0f;
    float v = 0.0f;
};

// One collision shape of an actor.
class Shape
{
public:
    virtual Actor& getActor() const = 0;
    virtual void* getUserData() const = 0;
    virtual ShapeType getType() const = 0;
    virtual uint16_t getGroup() const = 0;
    virtual void setGroup(uint16_t group) = 0;
    virtual uint32_t getFlags() const = 0;
    // Sets or clears the given flag bits.
    virtual void setFlag(uint32_t flags, bool value) = 0;
    virtual void setLocalPose(const Vector3f& position, const Quaternionf& orientation) = 0;
    // Moves the shape (its actor, for the only shape of a static actor) to a world pose.
    virtual void setGlobalPose(const Vector3f& position, const Quaternionf& orientation) = 0;
    virtual uint16_t getMaterial() const = 0;
    virtual void setMaterial(uint16_t materialIndex) = 0;
    // Box half extents.
    virtual void setDimensions(const Vector3f& halfExtents) = 0;
    // Sphere and capsule radius.
    virtual void setRadius(float radius) = 0;
    // Capsule cylinder height.
    virtual void setHeight(float height) = 0;
    // The descriptor's mesh flags.
    virtual uint32_t getMeshFlags() const = 0;
    virtual CCDSkeleton* getCCDSkeleton() const = 0;
    virtual void setCCDSkeleton(CCDSkeleton* skeleton) = 0;
    // The world-space axis-aligned bounds.
    virtual void getWorldBounds(Vector3f& minimum, Vector3f& maximum) const = 0;
    // This shape alone against a ray of unit direction, up to maxDistance.
    virtual bool raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                         RayHit& hit) const = 0;
    // The wheel part of a wheel shape; null for the other types.
    virtual WheelShape* getWheel() { return nullptr; }

protected:
    ~Shape() = default;
};

// Body flag bits.
enum BodyFlag : uint32_t
{
    kBodyDisableGravity = 1,
    // Frozen position along x, y, z and rotation about x, y, z.
    kBodyFrozenPositionX = 2,
    kBodyFrozenPositionY = 4,
    kBodyFrozenPositionZ = 8,
    kBodyFrozenRotationX = 16,
    kBodyFrozenRotationY = 32,
    kBodyFrozenRotationZ = 64,
    kBodyFrozen = 0x7e,
    kBodyFrozenRotation = 0x70,
    // Moved only by its kinematic targets (moveGlobal*), never by forces or gravity.
    kBodyKinematic = 128,
    // What a new body descriptor of the engine holds.
    kBodyDefaultFlags = 0x900,
};

// Actor flag bits.
enum ActorFlag : uint32_t
{
    // The actor's shapes collide with nothing (queries still see them).
    kActorDisableCollision = 1,
    // Friction is not the cone model.
    kActorForceConeFriction = 32,
};

// How a force is applied: force and acceleration act over the step, impulse and velocity
// change at once; acceleration and velocity change ignore the mass.
enum ForceMode : int32_t
{
    kForceModeForce = 0,
    kForceModeImpulse = 1,
    kForceModeVelocityChange = 2,
    kForceModeSmoothImpulse = 3,
    kForceModeSmoothVelocityChange = 4,
    kForceModeAcceleration = 5,
};

// The simulated state of a dynamic actor. A negative maximum angular velocity or sleep
// velocity means the SDK's default.
struct BodyDesc
{
    Vector3f massLocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf massLocalOrientation = Quaternionf::identity;
    Vector3f massSpaceInertia = Vector3f(0.0f, 0.0f, 0.0f);
    float mass = 0.0f;
    Vector3f linearVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f angularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    float wakeUpCounter = 0.4f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    float maxAngularVelocity = -1.0f;
    float ccdMotionThreshold = 0.0f;
    uint32_t flags = kBodyDefaultFlags;
    float sleepLinearVelocity = -1.0f;
    float sleepAngularVelocity = -1.0f;
    int32_t solverIterationCount = 4;
    float sleepEnergyThreshold = -1.0f;
    float sleepDamping = 0.0f;
    float contactReportThreshold = 3.4028235e38f;
};

// A static actor has no body (mass 0) and one shape; a dynamic one moves under the
// simulation. With a body descriptor the actor is dynamic whatever its mass, and starts
// without shapes unless hasShape is set.
struct ActorDesc
{
    ShapeDesc shape;
    bool hasShape = true;
    // Not owned; read by createActor only.
    const BodyDesc* body = nullptr;
    uint32_t flags = 0;
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf orientation = Quaternionf::identity;
    float mass = 0.0f;
    // The contact-report group (0 none, 1 touch start and end, 2 also continued touch).
    uint16_t group = 0;
    // The engine's object behind the actor (its rigid body; null for a collider's static actor).
    void* userData = nullptr;
};

class Actor
{
public:
    virtual bool isDynamic() const = 0;
    virtual bool isSleeping() const = 0;
    // Keeps the body awake for at least wakeCounter seconds of simulation.
    virtual void wakeUp(float wakeCounter) = 0;
    virtual Vector3f getGlobalPosition() const = 0;
    virtual Quaternionf getGlobalOrientation() const = 0;
    virtual void setGlobalPose(const Vector3f& position, const Quaternionf& orientation) = 0;
    virtual Vector3f getLinearVelocity() const = 0;
    virtual void setLinearVelocity(const Vector3f& velocity) = 0;
    virtual Vector3f getAngularVelocity() const = 0;
    virtual void setAngularVelocity(const Vector3f& velocity) = 0;
    virtual int32_t getSolverIterationCount() const = 0;
    virtual void setSolverIterationCount(int32_t count) = 0;
    virtual void setGlobalPosition(const Vector3f& position) = 0;
    virtual void setGlobalOrientation(const Quaternionf& orientation) = 0;
    virtual void* getUserData() const = 0;
    // The contact-report group.
    virtual uint16_t getGroup() const = 0;
    virtual void setGroup(uint16_t group) = 0;
    virtual uint32_t getNbShapes() const = 0;
    virtual Shape* const* getShapes() const = 0;
    // Sweeps every shape of the actor from its pose along a unit direction up to distance
    // against the scene's other actors, static and dynamic. Each hit's distance runs along
    // the motion and its u, v are 0. Without allHits, the nearest hit alone; with it, every
    // hit up to capacity in no particular order. The count.
    virtual uint32_t linearSweep(const Vector3f& direction, float distance, bool allHits, RayHit* hits,
                                 uint32_t capacity) = 0;

    // Actor flags (ActorFlag).
    virtual void raiseActorFlag(uint32_t flag) = 0;
    virtual void clearActorFlag(uint32_t flag) = 0;
    virtual bool readActorFlag(uint32_t flag) const = 0;

    // The rest is for dynamic actors; a static actor ignores it and answers zero values.
    // A new shape of the actor, placed at the descriptor's local pose; null when refused.
    virtual Shape* createShape(const ShapeDesc& desc) = 0;
    virtual void releaseShape(Shape& shape) = 0;
    // The body's state; false for a static actor.
    virtual bool saveBodyToDesc(BodyDesc& desc) const = 0;
    // Body flags (BodyFlag).
    virtual void raiseBodyFlag(uint32_t flag) = 0;
    virtual void clearBodyFlag(uint32_t flag) = 0;
    virtual bool readBodyFlag(uint32_t flag) const = 0;
    virtual float getMass() const = 0;
    virtual void setMass(float mass) = 0;
    // Spreads a total mass over the solid shapes (or, with total mass 0, derives it from the
    // density) and sets the centre of mass and the inertia from them.
    virtual void updateMassFromShapes(float density, float totalMass) = 0;
    virtual Vector3f getCMassLocalPosition() const = 0;
    virtual void setCMassOffsetLocalPosition(const Vector3f& position) = 0;
    virtual Quaternionf getCMassLocalOrientation() const = 0;
    virtual void setCMassOffsetLocalOrientation(const Quaternionf& orientation) = 0;
    virtual Vector3f getCMassGlobalPosition() const = 0;
    virtual Vector3f getMassSpaceInertiaTensor() const = 0;
    virtual void setMassSpaceInertiaTensor(const Vector3f& inertia) = 0;
    virtual float getLinearDamping() const = 0;
    virtual void setLinearDamping(float damping) = 0;
    virtual float getAngularDamping() const = 0;
    virtual void setAngularDamping(float damping) = 0;
    virtual float getMaxAngularVelocity() const = 0;
    virtual void setMaxAngularVelocity(float velocity) = 0;
    virtual float getSleepLinearVelocity() const = 0;
    virtual void setSleepLinearVelocity(float velocity) = 0;
    virtual float getSleepAngularVelocity() const = 0;
    virtual void setSleepAngularVelocity(float velocity) = 0;
    virtual void putToSleep() = 0;
    // Kinematic targets: the body gets there over the next step.
    virtual void moveGlobalPosition(const Vector3f& position) = 0;
    virtual void moveGlobalOrientation(const Quaternionf& orientation) = 0;
    // Forces in world (addForce, addTorque, addForceAtPos) or body (addLocal*) axes.
    virtual void addForce(const Vector3f& force, ForceMode mode, bool wakeUp) = 0;
    virtual void addLocalForce(const Vector3f& force, ForceMode mode, bool wakeUp) = 0;
    virtual void addTorque(const Vector3f& torque, ForceMode mode, bool wakeUp) = 0;
    virtual void addLocalTorque(const Vector3f& torque, ForceMode mode, bool wakeUp) = 0;
    virtual void addForceAtPos(const Vector3f& force, const Vector3f& position, ForceMode mode,
                               bool wakeUp) = 0;
    // The velocity of the body's material at a world point.
    virtual Vector3f getPointVelocity(const Vector3f& point) const = 0;

protected:
    ~Actor() = default;
};

// Trigger report statuses: the other shape entered, left or stays in the trigger shape. A
// trigger shape reports a status only when its flags ask for it (kShapeTriggerOn*).
enum TriggerStatus : uint32_t
{
    kTriggerOnEnter = 1,
    kTriggerOnLeave = 2,
    kTriggerOnStay = 4,
};

// Contact notification flags of an actor-group pair, and the events of a reported pair.
enum ContactPairFlag : uint32_t
{
    kNotifyOnStartTouch = 2,
    kNotifyOnEndTouch = 4,
    kNotifyOnTouch = 8,
};

// One point of a touching pair: the two shapes (of actors[0] and actors[1] of the pair), the
// world point and the normal, pointing from the second actor towards the first.
struct ContactPoint
{
    Shape* shapes[2] = {nullptr, nullptr};
    Vector3f point = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f normal = Vector3f(0.0f, 0.0f, 0.0f);
};

// Two actors whose solid shapes touch (or stopped touching: then without points and forces).
// The forces are those the last step applied to the first actor, summed over the points.
struct ContactPair
{
    Actor* actors[2] = {nullptr, nullptr};
    Vector3f sumNormalForce = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f sumFrictionForce = Vector3f(0.0f, 0.0f, 0.0f);
    const ContactPoint* points = nullptr;
    uint32_t pointCount = 0;
};

// The report objects a scene calls once a simulate is done (inside fetchResults, on the
// thread that fetches). A pair of which a shape or an actor was released since the last
// report is forgotten without a report.
class UserTriggerReport
{
public:
    virtual void onTrigger(Shape& triggerShape, Shape& otherShape, TriggerStatus status) = 0;

protected:
    ~UserTriggerReport() = default;
};

class UserContactReport
{
public:
    // events: the ContactPairFlag bits of the pair, masked by its actor groups' pair flags.
    virtual void onContactNotify(const ContactPair& pair, uint32_t events) = 0;

protected:
    ~UserContactReport() = default;
};

class UserNotify
{
public:
    // Answer true to let the kit dispose of the broken joint itself.
    virtual bool onJointBreak(float breakingImpulse, Joint& brokenJoint) = 0;
    virtual void onWake(Actor** actors, uint32_t count) = 0;
    virtual void onSleep(Actor** actors, uint32_t count) = 0;

protected:
    ~UserNotify() = default;
};

class Scene
{
public:
    virtual void setGravity(const Vector3f& gravity) = 0;
    virtual Vector3f getGravity() const = 0;
    virtual void setTiming(float maxTimestep, uint32_t maxIterations, TimeStepMethod method) = 0;
    // Advances the scene by elapsed seconds; 0 runs collision detection alone.
    virtual void simulate(float elapsed) = 0;
    virtual void flushStream() = 0;
    // The rigid-body results of the last simulate; true when they are in.
    virtual bool fetchResults(bool block) = 0;
    virtual void flushCaches() = 0;

    // Flags of kit contact notification for a pair of actor groups.
    virtual void setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags) = 0;
    virtual uint32_t getActorGroupPairFlags(uint16_t group1, uint16_t group2) const = 0;
    // Whether shapes of the two groups (0..31) collide; symmetric.
    virtual void setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool collide) = 0;
    virtual bool getGroupCollisionFlag(uint16_t group1, uint16_t group2) const = 0;
    // Flags of one pair of shapes: kShapePairIgnore keeps the two from colliding whatever their
    // groups say, 0 lets them collide again. The setting lasts as long as both shapes.
    virtual void setShapePairFlags(Shape& shape1, Shape& shape2, uint32_t flags) = 0;
    virtual uint32_t getShapePairFlags(Shape& shape1, Shape& shape2) const = 0;

    // The report objects (not owned; null for none).
    virtual void setUserTriggerReport(UserTriggerReport* report) = 0;
    virtual UserTriggerReport* getUserTriggerReport() const = 0;
    virtual void setUserContactReport(UserContactReport* report) = 0;
    virtual UserContactReport* getUserContactReport() const = 0;
    virtual void setUserNotify(UserNotify* notify) = 0;
    virtual UserNotify* getUserNotify() const = 0;

    // Null when the kit refuses the descriptor.
    virtual Material* createMaterial(const MaterialDesc& desc) = 0;
    virtual void releaseMaterial(Material& material) = 0;
    // Null for an index no material holds; index 0 always exists.
    virtual Material* getMaterialFromIndex(uint16_t index) = 0;

    virtual Actor* createActor(const ActorDesc& desc) = 0;
    virtual void releaseActor(Actor& actor) = 0;
    virtual uint32_t getNbActors() const = 0;
    // getNbActors() entries, valid until the next actor is created or released.
    virtual Actor* const* getActors() const = 0;
    virtual uint32_t getNbStaticShapes() const = 0;
    // Null when the kit refuses the descriptor (JointDesc::isValid; reported to the SDK's
    // output stream). Releasing an actor unbinds its joints; releasing a scene its joints.
    virtual Joint* createJoint(const JointDesc& desc) = 0;
    virtual void releaseJoint(Joint& joint) = 0;
    // The joints made and not released, broken or unbound ones included.
    virtual uint32_t getNbJoints() const = 0;

    // The nearest shape whose group is in the mask and which does not hide from raycasts,
    // along a ray of unit direction up to maxDistance (any finite or infinite value).
    virtual bool raycastClosestShape(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                     uint32_t groupMask, RayHit& hit) = 0;
    // Every such shape, at most capacity of them, in no particular order; the count.
    virtual uint32_t raycastAllShapes(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                      uint32_t groupMask, RayHit* hits, uint32_t capacity) = 0;
    // Sweeps a capsule whose cap centres are point1 and point2 (a sphere when they coincide)
    // along a unit direction up to distance, past shapes of groups outside the mask; shapes
    // hidden from raycasts are swept too. Each hit's distance runs along the motion and its
    // u, v are 0. Without allHits, the nearest hit alone; with it, every hit up to capacity in
    // no particular order. The count.
    virtual uint32_t sweepCapsule(const Vector3f& point1, const Vector3f& point2, float radius,
                                  const Vector3f& direction, float distance, uint32_t groupMask, bool allHits,
                                  RayHit* hits, uint32_t capacity) = 0;
    // The shapes of groups in the mask the sphere truly overlaps (touching their bounds is not
    // enough), each once, at most capacity of them; the count.
    virtual uint32_t overlapSphereShapes(const Vector3f& centre, float radius, uint32_t groupMask,
                                         Shape** shapes, uint32_t capacity) = 0;
    // The shapes of groups in the mask whose world bounds touch the box (static ones only
    // when staticOnly), at most capacity of them; the count. Safe from several threads at
    // once while nothing changes the scene.
    virtual uint32_t overlapBoundsShapes(const Vector3f& minimum, const Vector3f& maximum, uint32_t groupMask,
                                         bool staticOnly, Shape** shapes, uint32_t capacity) const = 0;

    // Cloth: null when the kit refuses the descriptor (ClothDesc::isValid; reported to the
    // SDK's output stream). Releasing the scene releases its cloths.
    virtual Cloth* createCloth(const ClothDesc& desc) = 0;
    virtual void releaseCloth(Cloth& cloth) = 0;

protected:
    ~Scene() = default;
};

class SDK
{
public:
    virtual Scene* createScene(const SceneDesc& desc) = 0;
    virtual void releaseScene(Scene& scene) = 0;
    // A parameter outside 0..kParameterCount-1 is ignored (and reads 0).
    virtual void setParameter(SDKParameter parameter, float value) = 0;
    virtual float getParameter(SDKParameter parameter) const = 0;
    // Starts the kit's cooking library; false when it cannot.
    virtual bool initCooking(OutputStream& output) = 0;
    virtual void closeCooking() = 0;
    // Null when the mesh is empty.
    virtual CCDSkeleton* createCCDSkeleton(const SimpleTriangleMesh& mesh) = 0;
    virtual void releaseCCDSkeleton(CCDSkeleton& skeleton) = 0;
    // Null for a descriptor the kit cannot use (no samples, fewer than two rows or columns).
    virtual HeightField* createHeightField(const HeightFieldDesc& desc) = 0;
    virtual void releaseHeightField(HeightField& heightField) = 0;
    // Cooking: the mesh into the stream; false when the descriptor cannot be cooked. Any
    // thread, once initCooking succeeded.
    virtual bool cookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream) = 0;
    virtual bool cookConvexMesh(const ConvexMeshDesc& desc, Stream& stream) = 0;
    // A mesh from what the kit's cooking wrote; null for a stream it did not write, or one
    // cut short.
    virtual TriangleMesh* createTriangleMesh(Stream& stream) = 0;
    virtual ConvexMesh* createConvexMesh(Stream& stream) = 0;
    virtual void releaseTriangleMesh(TriangleMesh& mesh) = 0;
    virtual void releaseConvexMesh(ConvexMesh& mesh) = 0;
    // Cloth meshes, cooked and read like the others.
    virtual bool cookClothMesh(const ClothMeshDesc& desc, Stream& stream) = 0;
    virtual ClothMesh* createClothMesh(Stream& stream) = 0;
    virtual void releaseClothMesh(ClothMesh& mesh) = 0;
    // Releases the SDK and everything it still holds.
    virtual void release() = 0;

protected:
    ~SDK() = default;
};

// Makes an SDK object; null on failure. The allocator and the stream stay in use until the
// SDK is released.
using CreateSDKFunction = SDK* (*)(uint32_t version, Allocator& allocator, OutputStream& output,
                                   const SDKDesc& desc);

inline bool ShapeDesc::isValid() const
{
    const auto finite = [](const Vector3f& v)
    { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (!finite(localPosition) || !std::isfinite(localOrientation.x) || !std::isfinite(localOrientation.y) ||
        !std::isfinite(localOrientation.z) || !std::isfinite(localOrientation.w))
        return false;
    if (group >= 32 || materialIndex == 0xFFFF || static_cast<uint32_t>(type) > 9u)
        return false;
    switch (type)
    {
    case kShapeBox:
        return finite(dimensions) && dimensions.x >= 0.0f && dimensions.y >= 0.0f && dimensions.z >= 0.0f;
    case kShapeSphere:
        return std::isfinite(dimensions.x) && dimensions.x > 0.0f;
    case kShapeCapsule:
        return std::isfinite(dimensions.x) && dimensions.x > 0.0f && std::isfinite(height) && height > 0.0f;
    case kShapeConvex:
        return convexMesh != nullptr;
    case kShapeTriangleMesh:
        return triangleMesh != nullptr;
    case kShapeWheel:
        return std::isfinite(dimensions.x) && dimensions.x > 0.0f && wheel.isValid();
    case kShapeHeightField:
        return heightField != nullptr && std::isfinite(heightScale) && std::isfinite(rowScale) &&
               std::isfinite(columnScale) && rowScale > 0.0f && columnScale > 0.0f;
    default:
        return true;
    }
}

inline bool JointDesc::isValid() const
{
    const auto usable = [](const Vector3f& v, bool direction)
    {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
               (!direction || v.x * v.x + v.y * v.y + v.z * v.z > 1e-12f);
    };
    for (int side = 0; side < 2; ++side)
        if (!usable(localAnchor[side], false) || !usable(localAxis[side], true) ||
            !usable(localNormal[side], true))
            return false;
    if (actor[0] == actor[1])
        return false;
    return (actor[0] != nullptr && actor[0]->isDynamic()) || (actor[1] != nullptr && actor[1]->isDynamic());
}

inline bool RevoluteJointDesc::isValid() const
{
    return JointDesc::isValid() && std::isfinite(limit.low.value) && std::isfinite(limit.high.value) &&
           spring.spring >= 0.0f && spring.damper >= 0.0f && motor.maxForce >= 0.0f;
}

inline bool DistanceJointDesc::isValid() const
{
    if (!JointDesc::isValid() || !(minDistance >= 0.0f) || !(maxDistance >= 0.0f) ||
        !(spring.spring >= 0.0f) || !(spring.damper >= 0.0f))
        return false;
    const uint32_t both = kDistanceMaxEnabled | kDistanceMinEnabled;
    return (flags & both) != both || minDistance <= maxDistance;
}

// The Bullet kit.
SDK* CreateBulletSDK(uint32_t version, Allocator& allocator, OutputStream& output, const SDKDesc& desc);
} // namespace PhysKit
