// The recording kit's cloth and cloth meshes.

#include <algorithm>
#include <sstream>

#include "Runtime/Physics/Testing/RecordingPhysKit.h"

namespace RecordingKit
{
namespace
{
// Joins the values with single spaces in the stream's default format, six significant digits
// without trailing zeros: {0.5f, 2.0f} gives "0.5 2". An empty list gives an empty string.
std::string ClothNumbers(std::initializer_list<float> values)
{
    std::ostringstream text;
    const char* separator = "";
    for (float value : values)
    {
        text << separator << value;
        separator = " ";
    }
    return text.str();
}

// An empty list logs the bare name, so that no trailing space gets into the line a test compares.
void RecordClothCall(const std::string& name, std::initializer_list<float> values)
{
    Calls().push_back(values.size() == 0 ? name : name + " " + ClothNumbers(values));
}
} // namespace

// Like the other scalar setters below, it overwrites its field of desc and then logs the value.
// Nothing is range-checked here; isValid runs only in createCloth.
void RecordingCloth::setThickness(float value)
{
    desc.thickness = value;
    RecordClothCall("setThickness", {value});
}

void RecordingCloth::setSelfCollisionThickness(float value)
{
    desc.selfCollisionThickness = value;
    RecordClothCall("setSelfCollisionThickness", {value});
}

void RecordingCloth::setBendingStiffness(float value)
{
    desc.bendingStiffness = value;
    RecordClothCall("setBendingStiffness", {value});
}

void RecordingCloth::setStretchingStiffness(float value)
{
    desc.stretchingStiffness = value;
    RecordClothCall("setStretchingStiffness", {value});
}

void RecordingCloth::setDampingCoefficient(float value)
{
    desc.dampingCoefficient = value;
    RecordClothCall("setDampingCoefficient", {value});
}

void RecordingCloth::setFriction(float value)
{
    desc.friction = value;
    RecordClothCall("setFriction", {value});
}

void RecordingCloth::setPressure(float value)
{
    desc.pressure = value;
    RecordClothCall("setPressure", {value});
}

void RecordingCloth::setTearFactor(float value)
{
    desc.tearFactor = value;
    RecordClothCall("setTearFactor", {value});
}

void RecordingCloth::setAttachmentTearFactor(float value)
{
    desc.attachmentTearFactor = value;
    RecordClothCall("setAttachmentTearFactor", {value});
}

void RecordingCloth::setCollisionResponseCoefficient(float value)
{
    desc.collisionResponseCoefficient = value;
    RecordClothCall("setCollisionResponseCoefficient", {value});
}

void RecordingCloth::setAttachmentResponseCoefficient(float value)
{
    desc.attachmentResponseCoefficient = value;
    RecordClothCall("setAttachmentResponseCoefficient", {value});
}

// Kept in the cloth's own flags member, not in desc. The mask is logged through std::to_string
// because the float format would round it: 1048576 would come out as 1.04858e+06.
void RecordingCloth::setFlags(uint32_t value)
{
    flags = value;
    Calls().push_back("setFlags " + std::to_string(value));
}

void RecordingCloth::setExternalAcceleration(const Vector3f& acceleration)
{
    externalAcceleration = acceleration;
    RecordClothCall("setExternalAcceleration", {acceleration.x, acceleration.y, acceleration.z});
}

// The counter goes only into the log; the state kept is the sleeping flag, which putToSleep sets
// again.
void RecordingCloth::wakeUp(float wakeCounter)
{
    sleeping = false;
    RecordClothCall("wakeUp", {wakeCounter});
}

void RecordingCloth::putToSleep()
{
    sleeping = true;
    RecordClothCall("putToSleep", {});
}

// Attaching the same shape twice leaves two entries. The log line carries the flags alone, so a
// test that cares which shape was attached has to look in attachments.
void RecordingCloth::attachToShape(const PhysKit::Shape* shape, uint32_t attachmentFlags)
{
    attachments.emplace_back(shape, attachmentFlags);
    Calls().push_back("attachToShape " + std::to_string(attachmentFlags));
}

// Drops all entries of the shape, whatever their flags, so one call undoes repeated attachments.
// For a shape that is not attached the list stays as it is, but the call is still logged.
void RecordingCloth::detachFromShape(const PhysKit::Shape* shape)
{
    attachments.erase(std::remove_if(attachments.begin(), attachments.end(),
                                     [&](const auto& entry) { return entry.first == shape; }),
                      attachments.end());
    RecordClothCall("detachFromShape", {});
}

// Changes no state: the effect is one log line with eight numbers, the position, the force, the
// radius and the mode.
void RecordingCloth::addDirectedForceAtPos(const Vector3f& position, const Vector3f& force, float radius,
                                           int32_t mode)
{
    RecordClothCall("addDirectedForceAtPos",
                    {position.x, position.y, position.z, force.x, force.y, force.z, radius, float(mode)});
}

// Plays the solver's part for a test: copies a mesh into the buffers named by the descriptor's
// meshData, cut to their capacities, and logs nothing. With five positions and maxVertices 4, four
// are written and the vertex count becomes 4. Position and index buffers must exist when there is
// something to write to them.
void RecordingCloth::Report(const std::vector<Vector3f>& positions, const std::vector<Vector3f>& normals,
                            const std::vector<uint16_t>& indices, const std::vector<uint16_t>& parents)
{
    const PhysKit::MeshData& data = desc.meshData;
    auto* writtenPositions = static_cast<Vector3f*>(data.verticesPosBegin);
    auto* writtenNormals = static_cast<Vector3f*>(data.verticesNormalBegin);
    for (size_t i = 0; i < positions.size() && i < data.maxVertices; ++i)
        writtenPositions[i] = positions[i];
    // The null test sits in the loop condition, so a cloth without a normals buffer skips the
    // loop; parents are handled the same way.
    for (size_t i = 0; writtenNormals != nullptr && i < normals.size() && i < data.maxVertices; ++i)
        writtenNormals[i] = normals[i];
    // The count is clipped like the copy above, so a reader that trusts it stays within the
    // buffer.
    if (data.numVerticesPtr != nullptr)
        *data.numVerticesPtr = uint32_t(std::min<size_t>(positions.size(), data.maxVertices));
    auto* writtenIndices = static_cast<uint16_t*>(data.indicesBegin);
    for (size_t i = 0; i < indices.size() && i < data.maxIndices; ++i)
        writtenIndices[i] = indices[i];
    if (data.numIndicesPtr != nullptr)
        *data.numIndicesPtr = uint32_t(std::min<size_t>(indices.size(), data.maxIndices));
    auto* writtenParents = static_cast<uint16_t*>(data.parentIndicesBegin);
    for (size_t i = 0; writtenParents != nullptr && i < parents.size() && i < data.maxParentIndices; ++i)
        writtenParents[i] = parents[i];
    if (data.numParentIndicesPtr != nullptr)
        *data.numParentIndicesPtr = uint32_t(std::min<size_t>(parents.size(), data.maxParentIndices));
}

// The scene owns the new cloth, and the returned pointer holds until releaseCloth or the scene's
// end. Adding more cloths does not move it, since the list holds unique_ptrs.
PhysKit::Cloth* RecordingScene::createCloth(const PhysKit::ClothDesc& desc)
{
    if (!desc.isValid())
    {
        Calls().push_back("createCloth refused");
        // Without an SDK or an output stream the refusal shows only in the log and in the null
        // result.
        if (GetSDK() != nullptr && GetSDK()->output != nullptr)
            GetSDK()->output->reportError(1, "invalid cloth descriptor", __FILE__, __LINE__);
        return nullptr;
    }
    cloths.push_back(std::make_unique<RecordingCloth>(desc));
    Calls().push_back("createCloth");
    return cloths.back().get();
}

// Finds the cloth by address and destroys it, so the caller's reference is dead afterwards.
void RecordingScene::releaseCloth(PhysKit::Cloth& cloth)
{
    cloths.erase(
        std::remove_if(cloths.begin(), cloths.end(), [&](const auto& c) { return c.get() == &cloth; }),
        cloths.end());
    Calls().push_back("releaseCloth");
}

// Writes three dwords and then the raw arrays, in the order createClothMesh reads them; change
// both together. A point takes 12 bytes and a triangle 6 (three 16-bit indices), so 4 vertices and
// 2 triangles store 12 + 48 + 12 = 72 bytes.
bool RecordingSDK::cookClothMesh(const PhysKit::ClothMeshDesc& desc, PhysKit::Stream& stream)
{
    Calls().push_back("cookClothMesh " + std::to_string(desc.numVertices) + " " +
                      std::to_string(desc.numTriangles) + " " + std::to_string(desc.flags));
    // Tested after the logging, so a refused attempt is in the log too, and before the first
    // store, so the stream stays untouched.
    if (cookingRefuses || desc.points == nullptr || desc.triangles == nullptr)
        return false;
    stream.storeDword(desc.numVertices).storeDword(desc.numTriangles).storeDword(desc.flags);
    stream.storeBuffer(desc.points, desc.numVertices * 12);
    stream.storeBuffer(desc.triangles, desc.numTriangles * 6);
    return true;
}

PhysKit::ClothMesh* RecordingSDK::createClothMesh(PhysKit::Stream& stream)
{
    auto mesh = std::make_unique<RecordingClothMesh>();
    const uint32_t vertices = stream.readDword();
    const uint32_t triangles = stream.readDword();
    mesh->flags = stream.readDword();
    // The vectors get their sizes first because readBuffer writes straight into their storage.
    mesh->points.resize(vertices);
    mesh->triangles.resize(size_t(triangles) * 3);
    // Points must be read before triangles, as they lie in the stream. A mesh without vertices or
    // with a failed read is refused and freed with the local pointer.
    if (vertices == 0 || !stream.readBuffer(mesh->points.data(), vertices * 12) ||
        !stream.readBuffer(mesh->triangles.data(), triangles * 6))
    {
        Calls().push_back("createClothMesh refused");
        return nullptr;
    }
    Calls().push_back("createClothMesh " + std::to_string(vertices));
    clothMeshes.push_back(std::move(mesh));
    return clothMeshes.back().get();
}

void RecordingSDK::releaseClothMesh(PhysKit::ClothMesh& mesh)
{
    clothMeshes.erase(std::remove_if(clothMeshes.begin(), clothMeshes.end(),
                                     [&](const auto& m) { return m.get() == &mesh; }),
                      clothMeshes.end());
    Calls().push_back("releaseClothMesh");
}
} // namespace RecordingKit
