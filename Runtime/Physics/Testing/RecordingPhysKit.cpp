/*
 * Plays the physics SDK in memory for tests: it solves no motion or contacts, but keeps the state
 * it is given and appends text lines to one shared log, Calls(). UseRecordingKit installs a
 * factory and its options; the SDK made by that factory is then reachable through GetSDK. The SDK
 * owns scenes, cooked meshes, skeletons and height fields, a scene owns its actors and materials,
 * and an actor owns its shapes. Raw pointers handed out end with the matching release call or with
 * their owner. Cooking writes a simple layout of its own, which the create functions read back.
 */
#include "Runtime/Physics/Testing/RecordingPhysKit.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "Runtime/Physics/PhysicsModule.h"

namespace RecordingKit
{
namespace
{
// Read when an SDK is created; installing other options later does not change an SDK that already
// exists.
Options g_Options;
// Does not own the SDK, which deletes itself in release().
RecordingSDK* g_SDK = nullptr;

// Default stream format with six significant digits, so -9.81f is logged as "-9.81" and 1.0f as
// "1".
std::string Number(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

void Record(const std::string& call)
{
    Calls().push_back(call);
}

// The version, allocator and descriptor are ignored. The output stream is kept by address and must
// outlive the SDK. On a requested failure g_SDK keeps its former value, and a second success makes
// it point to the newer SDK.
PhysKit::SDK* CreateRecordingSDK(uint32_t, PhysKit::Allocator&, PhysKit::OutputStream& output,
                                 const PhysKit::SDKDesc&)
{
    if (g_Options.sdkFails)
        return nullptr;
    g_SDK = new RecordingSDK();
    g_SDK->output = &output;
    g_SDK->cookingFails = g_Options.cookingFails;
    return g_SDK;
}
} // namespace

// A function-local static, built on first use, so the log works whatever the order of static
// initialization. Nothing in the kit empties it: a test clears it through the returned reference.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

void RecordingActor::wakeUp(float counter)
{
    wakeCounter = counter;
    sleeping = false;
    Record("wakeUp " + name);
}

void RecordingActor::setGroup(uint16_t value)
{
    group = value;
    Record("setActorGroup " + std::to_string(value));
}

PhysKit::Actor& RecordingShape::getActor() const
{
    return actor;
}

void RecordingShape::setGroup(uint16_t group)
{
    desc.group = group;
    Record("setGroup " + std::to_string(group));
}

// The argument is a mask whose bits are set or cleared together while the others stay: with
// desc.flags 5, setFlag(4, false) leaves 1.
void RecordingShape::setFlag(uint32_t flags, bool value)
{
    desc.flags = value ? (desc.flags | flags) : (desc.flags & ~flags);
    Record("setFlag " + std::to_string(flags) + " " + std::to_string(value ? 1 : 0));
}

void RecordingShape::setLocalPose(const Vector3f& position, const Quaternionf& orientation)
{
    desc.localPosition = position;
    desc.localOrientation = orientation;
    Record("setLocalPose");
}

// The pose is stored in the owning actor, which ends up exactly at the given position; the shape's
// local pose is neither changed nor subtracted.
void RecordingShape::setGlobalPose(const Vector3f& position, const Quaternionf& orientation)
{
    actor.position = position;
    actor.orientation = orientation;
    Record("setGlobalPose " + Number(position.x) + " " + Number(position.y) + " " + Number(position.z));
}

void RecordingShape::setMaterial(uint16_t materialIndex)
{
    desc.materialIndex = materialIndex;
    Record("setMaterial " + std::to_string(materialIndex));
}

void RecordingShape::setDimensions(const Vector3f& halfExtents)
{
    desc.dimensions = halfExtents;
    Record("setDimensions " + Number(halfExtents.x) + " " + Number(halfExtents.y) + " " +
           Number(halfExtents.z));
}

// The radius shares dimensions.x with the box extents, and getWorldBounds reads it from there for
// shapes that are not boxes.
void RecordingShape::setRadius(float radius)
{
    desc.dimensions.x = radius;
    Record("setRadius " + Number(radius));
}

void RecordingShape::setHeight(float height)
{
    desc.height = height;
    Record("setHeight " + Number(height));
}

// A simple box around the actor's position, without rotation, local pose or capsule height. A
// sphere of radius 0.5 on an actor at (1, 2, 3) gives (0.5, 1.5, 2.5) to (1.5, 2.5, 3.5).
void RecordingShape::getWorldBounds(Vector3f& minimum, Vector3f& maximum) const
{
    Vector3f extents = desc.dimensions;
    if (desc.type != PhysKit::kShapeBox)
        extents = Vector3f(desc.dimensions.x, desc.dimensions.x, desc.dimensions.x);
    minimum = actor.position - extents;
    maximum = actor.position + extents;
}

// Even this read is logged. The hook runs before the position is returned, so a position changed
// from within the hook is the one the caller gets.
Vector3f RecordingActor::getGlobalPosition() const
{
    Record("getGlobalPosition " + name);
    if (onRead)
        onRead(*this);
    return position;
}

RecordingScene::RecordingScene(const PhysKit::SceneDesc& desc)
    : gravity(desc.gravity), maxTimestep(desc.maxTimestep), maxIterations(desc.maxIterations),
      timeStepMethod(desc.timeStepMethod)
{
    // With all bits set, each of the 32 groups starts out colliding with all groups, itself
    // included.
    std::fill(std::begin(groupCollision), std::end(groupCollision), 0xFFFFFFFFu);
    // Slot 0 is the default material. It is made here so that index 0 resolves from the start, and
    // releaseMaterial leaves it alone.
    materials.push_back(std::make_unique<RecordingMaterial>(0, PhysKit::MaterialDesc()));
}

void RecordingScene::setGravity(const Vector3f& g)
{
    gravity = g;
    Record("setGravity " + Number(g.x) + " " + Number(g.y) + " " + Number(g.z));
}

// Changes the three timing members without a log line, so tests check the members.
void RecordingScene::setTiming(float maxStep, uint32_t iterations, PhysKit::TimeStepMethod method)
{
    maxTimestep = maxStep;
    maxIterations = iterations;
    timeStepMethod = method;
}

void RecordingScene::simulate(float elapsed)
{
    Record("simulate " + Number(elapsed));
}

void RecordingScene::flushStream()
{
    Record("flushStream");
}

// Results are ready at once whether or not the caller wants to wait, so the result is true without
// a prior simulate.
bool RecordingScene::fetchResults(bool)
{
    Record("fetchResults");
    return true;
}

void RecordingScene::flushCaches()
{
    Record("flushCaches");
}

// The mask keeps the index inside the table by wrapping, so group 33 uses row 1;
// setGroupCollisionFlag ignores such groups instead.
void RecordingScene::setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags)
{
    actorGroupPairFlags[group1 & 31][group2 & 31] = flags;
}

uint32_t RecordingScene::getActorGroupPairFlags(uint16_t group1, uint16_t group2) const
{
    return actorGroupPairFlags[group1 & 31][group2 & 31];
}

void RecordingScene::setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool collide)
{
    // A group of 32 or more would index past the table, and shifting a 32-bit value that far is
    // undefined.
    if (group1 >= 32 || group2 >= 32)
        return;
    if (collide)
    {
        // Both halves of the matrix are kept equal, so a query gives the same answer in either
        // order. Clearing 3 and 5 removes bit 5 from row 3 and bit 3 from row 5.
        groupCollision[group1] |= 1u << group2;
        groupCollision[group2] |= 1u << group1;
    }
    else
    {
        groupCollision[group1] &= ~(1u << group2);
        groupCollision[group2] &= ~(1u << group1);
    }
}

bool RecordingScene::getGroupCollisionFlag(uint16_t group1, uint16_t group2) const
{
    return group1 < 32 && group2 < 32 && ((groupCollision[group1] >> group2) & 1u) != 0;
}

namespace
{
// Puts the lower address first, so (a, b) and (b, a) share one entry. std::less gives a total
// order even for pointers to unrelated objects, which the plain operator does not promise.
std::pair<const PhysKit::Shape*, const PhysKit::Shape*> PairKey(const PhysKit::Shape& a,
                                                                const PhysKit::Shape& b)
{
    return std::less<const PhysKit::Shape*>()(&a, &b) ? std::make_pair(&a, &b) : std::make_pair(&b, &a);
}
} // namespace

void RecordingScene::setShapePairFlags(PhysKit::Shape& shape1, PhysKit::Shape& shape2, uint32_t flags)
{
    Record("setShapePairFlags " + std::to_string(flags));
    // Zero flags erase the pair, and getShapePairFlags answers 0 for a missing one, so the map
    // holds only pairs with flags set.
    if (flags != 0)
        shapePairFlags[PairKey(shape1, shape2)] = flags;
    else
        shapePairFlags.erase(PairKey(shape1, shape2));
}

uint32_t RecordingScene::getShapePairFlags(PhysKit::Shape& shape1, PhysKit::Shape& shape2) const
{
    const auto found = shapePairFlags.find(PairKey(shape1, shape2));
    return found != shapePairFlags.end() ? found->second : 0u;
}

PhysKit::Material* RecordingScene::createMaterial(const PhysKit::MaterialDesc& desc)
{
    if (refuseMaterials)
        return nullptr;
    // Takes the lowest free slot from 1 up, reusing released ones: with slots 0, 1 and 3 filled,
    // the new material gets index 2.
    size_t slot = 1;
    while (slot < materials.size() && materials[slot] != nullptr)
        ++slot;
    // No gap was found, so an empty slot is added for the assignment below to fill.
    if (slot == materials.size())
        materials.emplace_back();
    materials[slot] = std::make_unique<RecordingMaterial>(static_cast<uint16_t>(slot), desc);
    Record("createMaterial " + std::to_string(slot));
    return materials[slot].get();
}

void RecordingScene::releaseMaterial(PhysKit::Material& material)
{
    const uint16_t index = material.getMaterialIndex();
    // The address is compared as well as the index, so a material of another scene with the same
    // index is left alone. Ignored calls are not logged.
    if (index != 0 && index < materials.size() && materials[index].get() == &material)
    {
        // Emptied, not erased: erasing would shift later materials away from the indices that
        // shapes hold.
        materials[index].reset();
        Record("releaseMaterial " + std::to_string(index));
    }
}

PhysKit::Material* RecordingScene::getMaterialFromIndex(uint16_t index)
{
    return MaterialAt(index);
}

// Null both for an index past the end and for a released slot.
RecordingMaterial* RecordingScene::MaterialAt(uint16_t index)
{
    return index < materials.size() ? materials[index].get() : nullptr;
}

PhysKit::Actor* RecordingScene::createActor(const PhysKit::ActorDesc& desc)
{
    createdActors.push_back(desc);
    Record("createActor");
    // failingActor counts attempts from 1, and the descriptor is already recorded here, so a value
    // of 2 fails the second attempt and 0 fails none. Failed attempts stay in createdActors.
    if (failingActor != 0 && createdActors.size() == failingActor)
        return nullptr;
    // Dynamic when the descriptor has a positive mass or a body.
    RecordingActor& actor = AddActor("actor", desc.mass > 0.0f || desc.body != nullptr);
    actor.position = desc.position;
    actor.orientation = desc.orientation;
    actor.userData = desc.userData;
    actor.group = desc.group;
    actor.actorFlags = desc.flags;
    // An actor with a body starts without shapes and gets them through createShape. One without a
    // body gets exactly the shape of its descriptor, below.
    if (desc.body != nullptr)
    {
        actor.body = true;
        actor.bodyDesc = *desc.body;
        actor.linearVelocity = desc.body->linearVelocity;
        actor.angularVelocity = desc.body->angularVelocity;
        actor.solverIterations = desc.body->solverIterationCount;
        return &actor;
    }
    actor.shape = std::make_unique<RecordingShape>(actor, desc.shape);
    actor.shapePointer = actor.shape.get();
    return &actor;
}

PhysKit::Shape* RecordingActor::createShape(const PhysKit::ShapeDesc& desc)
{
    // Only actors with a body take further shapes; the refusal is not logged.
    if (!body)
        return nullptr;
    Record("createShape");
    // The owning list and the list of raw pointers describe the same shapes and must change
    // together, here and in releaseShape.
    bodyShapes.push_back(std::make_unique<RecordingShape>(*this, desc));
    bodyShapePointers.push_back(bodyShapes.back().get());
    return bodyShapes.back().get();
}

// Works on the shapes added by createShape; the single shape of an actor without a body is not in
// these lists. The raw pointer goes first, then the owner destroys the shape.
void RecordingActor::releaseShape(PhysKit::Shape& released)
{
    Record("releaseShape");
    bodyShapePointers.erase(std::remove(bodyShapePointers.begin(), bodyShapePointers.end(), &released),
                            bodyShapePointers.end());
    bodyShapes.erase(std::remove_if(bodyShapes.begin(), bodyShapes.end(),
                                    [&](const auto& s) { return s.get() == &released; }),
                     bodyShapes.end());
}

bool RecordingActor::saveBodyToDesc(PhysKit::BodyDesc& desc) const
{
    if (!body)
        return false;
    // Starts from the stored descriptor and overlays the values that live in members of their own,
    // so the result shows the current velocities. Without a body, desc is left untouched.
    desc = bodyDesc;
    desc.linearVelocity = linearVelocity;
    desc.angularVelocity = angularVelocity;
    desc.solverIterationCount = solverIterations;
    return true;
}

void RecordingActor::updateMassFromShapes(float density, float totalMass)
{
    Record("updateMassFromShapes " + Number(density) + " " + Number(totalMass));
    // Only a positive total mass is taken over. No mass is worked out from the density, which
    // shows only in the log: density 1 with total mass 0 leaves the mass as it was.
    if (totalMass > 0.0f)
        bodyDesc.mass = totalMass;
}

// The position changes at once, without waiting for a simulate.
void RecordingActor::moveGlobalPosition(const Vector3f& p)
{
    Record("moveGlobalPosition " + Number(p.x) + " " + Number(p.y) + " " + Number(p.z));
    position = p;
}

void RecordingActor::moveGlobalOrientation(const Quaternionf& q)
{
    Record("moveGlobalOrientation");
    orientation = q;
}

namespace
{
// Forces and torques exist only as log lines; velocities do not change. A force (0, 10, 0) with
// mode 0 and wake set logs "addForce 0 10 0 0 wake".
void RecordForce(const char* call, const Vector3f& f, PhysKit::ForceMode mode, bool wake)
{
    Record(std::string(call) + " " + Number(f.x) + " " + Number(f.y) + " " + Number(f.z) + " " +
           Number(mode) + (wake ? " wake" : ""));
}
} // namespace

void RecordingActor::addForce(const Vector3f& f, PhysKit::ForceMode mode, bool wake)
{
    RecordForce("addForce", f, mode, wake);
}

void RecordingActor::addLocalForce(const Vector3f& f, PhysKit::ForceMode mode, bool wake)
{
    RecordForce("addLocalForce", f, mode, wake);
}

void RecordingActor::addTorque(const Vector3f& t, PhysKit::ForceMode mode, bool wake)
{
    RecordForce("addTorque", t, mode, wake);
}

void RecordingActor::addLocalTorque(const Vector3f& t, PhysKit::ForceMode mode, bool wake)
{
    RecordForce("addLocalTorque", t, mode, wake);
}

void RecordingScene::releaseActor(PhysKit::Actor& actor)
{
    Record("releaseActor");
    // Joints and shape pairs are detached while the actor still exists. The loop below asks shapes
    // for their actor, which would read freed memory once the actor is erased.
    UnbindJoints(actor);
    for (auto pair = shapePairFlags.begin(); pair != shapePairFlags.end();)
    {
        const bool owned =
            &pair->first.first->getActor() == &actor || &pair->first.second->getActor() == &actor;
        // Takes the next position from erase, since the iterator of an erased entry can no longer
        // be advanced.
        pair = owned ? shapePairFlags.erase(pair) : std::next(pair);
    }
    actorPointers.erase(std::remove(actorPointers.begin(), actorPointers.end(), &actor), actorPointers.end());
    actors.erase(
        std::remove_if(actors.begin(), actors.end(), [&](const auto& a) { return a.get() == &actor; }),
        actors.end());
}

// Adds to the owning list and the pointer list together and logs nothing itself. The reference
// stays good as more actors are added, because only the unique_ptrs move.
RecordingActor& RecordingScene::AddActor(const std::string& name, bool dynamic)
{
    actors.push_back(std::make_unique<RecordingActor>(name, dynamic));
    actorPointers.push_back(actors.back().get());
    return *actors.back();
}

RecordingSDK::RecordingSDK()
{
    for (const PhysKit::InitialParameter& initial : PhysKit::kInitialParameterValues)
        parameters[initial.parameter] = initial.value;
}

PhysKit::Scene* RecordingSDK::createScene(const PhysKit::SceneDesc& desc)
{
    scenes.push_back(std::make_unique<RecordingScene>(desc));
    // Copied at creation, so changing the SDK's setting later affects only scenes made after that.
    scenes.back()->refuseMaterials = refuseMaterials;
    Record("createScene");
    return scenes.back().get();
}

// Destroys the scene with the actors, joints, cloths and materials it owns; pointers to them are
// dead afterwards.
void RecordingSDK::releaseScene(PhysKit::Scene& scene)
{
    scenes.erase(
        std::remove_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &scene; }),
        scenes.end());
    Record("releaseScene");
}

void RecordingSDK::setParameter(PhysKit::SDKParameter parameter, float value)
{
    // A parameter outside the table is ignored here and read back as 0 by getParameter.
    if (parameter >= 0 && parameter < PhysKit::kParameterCount)
        parameters[parameter] = value;
}

float RecordingSDK::getParameter(PhysKit::SDKParameter parameter) const
{
    return parameter >= 0 && parameter < PhysKit::kParameterCount ? parameters[parameter] : 0.0f;
}

// cookingFails makes this start-up step fail, while cookingRefuses lets it pass and turns down the
// single cook calls.
bool RecordingSDK::initCooking(PhysKit::OutputStream&)
{
    return !cookingFails;
}

PhysKit::CCDSkeleton* RecordingSDK::createCCDSkeleton(const PhysKit::SimpleTriangleMesh& mesh)
{
    Record("createCCDSkeleton " + std::to_string(mesh.numVertices) + " " + std::to_string(mesh.numTriangles));
    auto skeleton = std::make_unique<RecordingSkeleton>();
    // Points and indices are copied, so the caller may free its arrays after the call. There are
    // three indices per triangle.
    skeleton->points.assign(mesh.points, mesh.points + mesh.numVertices);
    skeleton->triangles.assign(mesh.triangles, mesh.triangles + 3 * mesh.numTriangles);
    skeletons.push_back(std::move(skeleton));
    return skeletons.back().get();
}

void RecordingSDK::releaseCCDSkeleton(PhysKit::CCDSkeleton& skeleton)
{
    Record("releaseCCDSkeleton");
    skeletons.erase(std::remove_if(skeletons.begin(), skeletons.end(),
                                   [&](const auto& s) { return s.get() == &skeleton; }),
                    skeletons.end());
}

bool RecordingHeightField::loadFromDesc(const PhysKit::HeightFieldDesc& desc)
{
    Record("loadFromDesc " + std::to_string(desc.nbRows) + " " + std::to_string(desc.nbColumns));
    // A grid needs at least 2 by 2 samples, and the stride must cover the 4 bytes read per sample.
    // A refused descriptor leaves the former grid in place.
    if (desc.samples == nullptr || desc.nbRows < 2 || desc.nbColumns < 2 || desc.sampleStride < 4)
        return false;
    rows = desc.nbRows;
    columns = desc.nbColumns;
    samples.resize(size_t(rows) * columns);
    const auto* bytes = static_cast<const uint8_t*>(desc.samples);
    // Packs the samples row by row, sample (row, column) at row * columns + column, dropping the
    // padding between them. With a stride of 8, sample 3 comes from byte 24. memcpy makes no
    // demand on the source's alignment.
    for (size_t i = 0; i < samples.size(); ++i)
        std::memcpy(&samples[i], bytes + i * desc.sampleStride, 4);
    return true;
}

bool RecordingHeightField::modifySamples(uint32_t startRow, uint32_t startColumn, uint32_t nbRows,
                                         uint32_t nbColumns, uint32_t rowStride, const uint32_t* block)
{
    Record("modifySamples " + std::to_string(startRow) + " " + std::to_string(startColumn) + " " +
           std::to_string(nbRows) + " " + std::to_string(nbColumns) + " " + std::to_string(rowStride));
    // The sums are made in 64 bits, so a large start plus a count cannot wrap round and pass the
    // test. A refused block changes nothing.
    if (block == nullptr || uint64_t(startRow) + nbRows > rows || uint64_t(startColumn) + nbColumns > columns)
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(block);
    // rowStride is in bytes and belongs to the source block, while the target steps by the field's
    // full width. In a field 5 columns wide, a block starting at row 1, column 2 begins at sample
    // 7.
    for (uint32_t r = 0; r < nbRows; ++r)
        std::memcpy(&samples[size_t(startRow + r) * columns + startColumn], bytes + size_t(r) * rowStride,
                    size_t(nbColumns) * 4);
    return true;
}

uint32_t RecordingHeightField::getSample(uint32_t row, uint32_t column) const
{
    return row < rows && column < columns ? samples[size_t(row) * columns + column] : 0u;
}

PhysKit::HeightField* RecordingSDK::createHeightField(const PhysKit::HeightFieldDesc& desc)
{
    Record("createHeightField " + std::to_string(desc.nbRows) + " " + std::to_string(desc.nbColumns));
    auto field = std::make_unique<RecordingHeightField>();
    // Reuses loadFromDesc, so a creation logs two lines, this one and "loadFromDesc"; a refused
    // field is freed on return.
    if (!field->loadFromDesc(desc))
        return nullptr;
    heightFields.push_back(std::move(field));
    return heightFields.back().get();
}

void RecordingSDK::releaseHeightField(PhysKit::HeightField& heightField)
{
    Record("releaseHeightField");
    heightFields.erase(std::remove_if(heightFields.begin(), heightFields.end(),
                                      [&](const auto& f) { return f.get() == &heightField; }),
                       heightFields.end());
}

namespace
{
// Opens each cooked triangle or convex mesh, so that ReadMeshData can turn down a stream that does
// not begin with it.
constexpr uint32_t kRecordedMagic = 0x4D434552u;

// The order of the stores is the format ReadMeshData expects. Five dwords, 12 bytes per point and
// 6 per triangle: 3 points and 1 triangle take 20 + 36 + 6 = 62 bytes.
void StoreMeshData(PhysKit::Stream& stream, const Vector3f* points, uint32_t vertexCount,
                   const uint16_t* triangles, uint32_t triangleCount, uint32_t flags,
                   uint32_t sourceTriangles)
{
    stream.storeDword(kRecordedMagic).storeDword(flags).storeDword(sourceTriangles);
    stream.storeDword(vertexCount).storeBuffer(points, vertexCount * 12u);
    stream.storeDword(triangleCount).storeBuffer(triangles, triangleCount * 6u);
}

bool ReadMeshData(PhysKit::Stream& stream, RecordingMeshData& data)
{
    if (stream.readDword() != kRecordedMagic)
        return false;
    data.flags = stream.readDword();
    data.sourceTriangleCount = stream.readDword();
    // Counts are the tests' own; the sizes stay small.
    data.points.resize(std::min(stream.readDword(), 1u << 20));
    // An empty array is not read at all, as there are no bytes for it in the stream.
    if (!data.points.empty() && !stream.readBuffer(data.points.data(), uint32_t(data.points.size() * 12)))
        return false;
    data.triangles.resize(std::min(stream.readDword(), 1u << 20) * size_t(3));
    // No triangles counts as success, because convex meshes are stored that way;
    // createTriangleMesh makes its own test for them.
    return data.triangles.empty() ||
           stream.readBuffer(data.triangles.data(), uint32_t(data.triangles.size() * 2));
}

// Compares plain addresses, so the interface passed by the caller must lie at the start of the Kit
// object. A mesh that is not in the list changes nothing.
template <class Kit> void Forget(std::vector<std::unique_ptr<Kit>>& meshes, const void* mesh)
{
    meshes.erase(std::remove_if(meshes.begin(), meshes.end(), [&](const auto& m) { return m.get() == mesh; }),
                 meshes.end());
}
} // namespace

bool RecordingSDK::cookTriangleMesh(const PhysKit::TriangleMeshDesc& desc, PhysKit::Stream& stream)
{
    Record("cookTriangleMesh " + std::to_string(desc.numVertices) + " " + std::to_string(desc.numTriangles) +
           " " + std::to_string(desc.flags));
    // Refused after the logging and before the stream is touched, as in cookConvexMesh.
    if (cookingRefuses)
        return false;
    StoreMeshData(stream, desc.points, desc.numVertices, desc.triangles, desc.numTriangles, desc.flags,
                  desc.sourceTriangleCount);
    return true;
}

bool RecordingSDK::cookConvexMesh(const PhysKit::ConvexMeshDesc& desc, PhysKit::Stream& stream)
{
    Record("cookConvexMesh " + std::to_string(desc.numVertices));
    if (cookingRefuses)
        return false;
    // Only points and flags are kept: the triangle part is stored with a count of 0, so its null
    // pointer has no bytes to supply.
    StoreMeshData(stream, desc.points, desc.numVertices, nullptr, 0, desc.flags, 0);
    return true;
}

PhysKit::TriangleMesh* RecordingSDK::createTriangleMesh(PhysKit::Stream& stream)
{
    auto mesh = std::make_unique<RecordingTriangleMesh>();
    // A stream cooked from a convex mesh reads well but has no triangles, and is refused here.
    if (!ReadMeshData(stream, mesh->data) || mesh->data.triangles.empty())
    {
        Record("createTriangleMesh refused");
        return nullptr;
    }
    Record("createTriangleMesh " + std::to_string(mesh->getNbVertices()) + " " +
           std::to_string(mesh->getNbTriangles()));
    triangleMeshes.push_back(std::move(mesh));
    return triangleMeshes.back().get();
}

PhysKit::ConvexMesh* RecordingSDK::createConvexMesh(PhysKit::Stream& stream)
{
    auto mesh = std::make_unique<RecordingConvexMesh>();
    // Only the points matter for a convex mesh; an empty triangle list is normal.
    if (!ReadMeshData(stream, mesh->data) || mesh->data.points.empty())
    {
        Record("createConvexMesh refused");
        return nullptr;
    }
    Record("createConvexMesh " + std::to_string(mesh->getNbVertices()));
    convexMeshes.push_back(std::move(mesh));
    return convexMeshes.back().get();
}

void RecordingSDK::releaseTriangleMesh(PhysKit::TriangleMesh& mesh)
{
    Record("releaseTriangleMesh");
    Forget(triangleMeshes, &mesh);
}

void RecordingSDK::releaseConvexMesh(PhysKit::ConvexMesh& mesh)
{
    Record("releaseConvexMesh");
    Forget(convexMeshes, &mesh);
}

void RecordingSDK::release()
{
    // Cleared only when it points to this SDK, so releasing an older one does not hide a newer one
    // from GetSDK.
    if (g_SDK == this)
        g_SDK = nullptr;
    // The SDK comes from new in the factory and ends here with everything it owns; no member may
    // be touched afterwards.
    delete this;
}

// Must run before the physics module creates its SDK, since the factory and the options take
// effect at that moment.
void UseRecordingKit(const Options& options)
{
    g_Options = options;
    SetPhysKitFactory(&CreateRecordingSDK);
}

RecordingSDK* GetSDK()
{
    return g_SDK;
}

RecordingScene* GetMainScene()
{
    // The leading :: picks the physics module's function; without it this one would call itself.
    // The cast holds only while the main scene was made by this kit, and a null scene stays null.
    return static_cast<RecordingScene*>(::GetMainScene());
}
} // namespace RecordingKit
