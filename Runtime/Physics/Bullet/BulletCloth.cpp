/*
 * Cooks cloth meshes into a stream, reads them back, and runs each cloth as a Bullet soft body
 * whose nodes are copied into buffers the caller supplied. A descriptor becomes a cooked block,
 * the block a mesh, and the mesh's points, moved by the cloth's pose, the nodes of a soft body in
 * world space. The setters store values or write them straight into the body, while flags, pins
 * and rest masses meet in two shared update methods. The scene calls its cloths before a step to
 * add velocity and through a separate pass to export results. Scene and SDK lists own the cloths
 * and meshes until release.
 */
#include "Runtime/Physics/Bullet/Internal/BulletCloth.h"

#include <BulletSoftBody/btSoftBodyHelpers.h>

#include <cmath>
#include <cstring>

#include "Runtime/Physics/Bullet/Internal/BulletActor.h"
#include "Runtime/Physics/Bullet/Internal/BulletAllocation.h"
#include "Runtime/Physics/Bullet/Internal/BulletMesh.h"
#include "Runtime/Physics/Bullet/Internal/BulletSDK.h"
#include "Runtime/Physics/Bullet/Internal/BulletScene.h"

namespace PhysKit
{
namespace
{
// A link of stiffness 0 divides by it when Bullet prepares its constants.
constexpr float kSoftestLink = 1e-4f;

// Written so that NaN fails the comparison too: 0, a negative value and NaN all come back as 1e-4,
// while 0.5 passes unchanged.
float Link(float stiffness)
{
    return stiffness > kSoftestLink ? stiffness : kSoftestLink;
}
} // namespace

bool CookClothMesh(const ClothMeshDesc& desc, Stream& stream)
{
    // Every check comes before the first store, so a rejected mesh leaves the stream untouched.
    // The strides must be tight, 12 bytes for three floats and 6 for three 16-bit indices, because
    // the arrays are written below as single blocks. 65536 vertices is the most that 16-bit
    // indices can address.
    if (desc.numVertices == 0 || desc.numTriangles == 0 || desc.points == nullptr ||
        desc.triangles == nullptr || desc.pointStrideBytes != 12 || desc.triangleStrideBytes != 6 ||
        (desc.flags & kClothMesh16BitIndices) == 0 || desc.numVertices > 65536)
        return false;
    const auto* points = static_cast<const float*>(desc.points);
    for (uint32_t i = 0; i < desc.numVertices * 3; ++i)
        if (!std::isfinite(points[i]))
            return false;
    const auto* triangles = static_cast<const uint16_t*>(desc.triangles);
    for (uint32_t i = 0; i < desc.numTriangles * 3; ++i)
        if (triangles[i] >= desc.numVertices)
            return false;
    // Three dwords (two counts and the flags) plus the arrays: 4 vertices and 2 triangles give 4 +
    // 48 + 4 + 12 + 4 = 72 bytes. Read checks its counts against this length, so the sum and the
    // order of the stores below must change together with Read.
    const uint64_t body = 4 + uint64_t(desc.numVertices) * 12 + 4 + uint64_t(desc.numTriangles) * 6 + 4;
    stream.storeDword(kCookedMagic).storeDword(kCookedVersion).storeDword(kCookedClothMesh);
    stream.storeDword(uint32_t(body));
    stream.storeDword(desc.numVertices).storeBuffer(points, desc.numVertices * 12);
    stream.storeDword(desc.numTriangles).storeBuffer(triangles, desc.numTriangles * 6);
    stream.storeDword(desc.flags);
    return true;
}

// Expects the header to be consumed already, with length as the size of the body after it. A false
// return can leave the members partly filled, so the caller has to discard the object.
bool BulletClothMesh::Read(Stream& stream, uint32_t length)
{
    if (length < 12)
        return false;
    const uint32_t vertices = stream.readDword();
    // Tested before the array is read, so a corrupt count cannot ask for more data than the body
    // holds. The 12 covers the two counts and the flags.
    if (vertices == 0 || vertices > 65536 || uint64_t(vertices) * 12 + 12 > length)
        return false;
    if (!ReadCookedArray(stream, m_Points, uint64_t(vertices) * 3))
        return false;
    const uint32_t triangles = stream.readDword();
    // The 64-bit products keep a huge triangle count from wrapping to a small number and passing.
    // With a length of 72 and 4 vertices, 2 triangles give 48 + 12 + 12 = 72 and pass, while 3
    // give 78 and fail.
    if (triangles == 0 || uint64_t(vertices) * 12 + uint64_t(triangles) * 6 + 12 > length)
        return false;
    // Indices are stored as 16 bits but kept as int, the type CreateFromTriMesh takes.
    btAlignedObjectArray<uint16_t> indices;
    if (!ReadCookedArray(stream, indices, uint64_t(triangles) * 3))
        return false;
    m_Triangles.resize(indices.size());
    for (int i = 0; i < indices.size(); ++i)
    {
        // Bullet uses the indices without a range test, so one past the vertices would reach
        // outside the point array.
        if (indices[i] >= vertices)
            return false;
        m_Triangles[i] = indices[i];
    }
    m_Flags = stream.readDword();
    for (int i = 0; i < m_Points.size(); ++i)
        if (!std::isfinite(m_Points[i]))
            return false;
    return true;
}

// The order of the steps matters: links and faces first, then the mass, then the copy of the
// masses, then the flags, and only after that the world. The mesh pointer must not be null and
// must come from this SDK.
BulletCloth::BulletCloth(BulletScene& scene, const ClothDesc& desc)
    : m_Scene(scene), m_Mesh(desc.clothMesh), m_MeshData(desc.meshData),
      m_Acceleration(desc.externalAcceleration), m_Flags(desc.flags), m_Density(desc.density),
      m_Bending(desc.bendingStiffness), m_Damping(desc.dampingCoefficient), m_Pressure(desc.pressure),
      m_SelfCollisionThickness(desc.selfCollisionThickness), m_TearFactor(desc.tearFactor),
      m_AttachmentTearFactor(desc.attachmentTearFactor)
{
    const auto& mesh = *static_cast<BulletClothMesh*>(desc.clothMesh);
    const Quaternionf& q = desc.globalOrientation;
    // The pose is baked into the points, since soft body nodes live in world space and the body
    // keeps no separate transform for them.
    const btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(desc.globalPosition));
    btAlignedObjectArray<btScalar> points;
    points.resize(mesh.GetPoints().size());
    for (int i = 0; i + 2 < points.size(); i += 3)
    {
        const btVector3 p =
            pose(btVector3(mesh.GetPoints()[i], mesh.GetPoints()[i + 1], mesh.GetPoints()[i + 2]));
        points[i] = p.x();
        points[i + 1] = p.y();
        points[i + 2] = p.z();
    }
    m_Body =
        btSoftBodyHelpers::CreateFromTriMesh(scene.GetWorld().getWorldInfo(), &points[0],
                                             &mesh.GetTriangles()[0], mesh.GetTriangles().size() / 3, false);
    // Material 0 is the soft body's default and holds the links along the triangle edges. Bending
    // links get a material of their own, so either stiffness can change without the other.
    m_Body->m_materials[0]->m_kLST = Link(desc.stretchingStiffness);
    m_BendingMaterial = m_Body->appendMaterial();
    m_BendingMaterial->m_kLST = Link(m_Bending);
    // Distance 2 links nodes that are two edges apart, which is what resists folding.
    m_Body->generateBendingConstraints(2, m_BendingMaterial);
    m_Body->m_cfg.kDF = desc.friction;
    m_Body->m_cfg.kCHR = desc.collisionResponseCoefficient;
    m_Body->m_cfg.kAHR = desc.attachmentResponseCoefficient;
    // At least one iteration, since with none the links would not be solved at all.
    m_Body->m_cfg.piterations = int(desc.solverIterations > 0 ? desc.solverIterations : 1);
    m_Body->getCollisionShape()->setMargin(desc.thickness);
    // Density is mass per area, so the triangle areas are summed in the pose just applied. A 2 by
    // 1 rectangle of two triangles has area 2, and density 0.5 gives it a mass of 1. If all faces
    // are degenerate, area 1 stands in, so the total does not become zero.
    float area = 0.0f;
    for (int i = 0; i < m_Body->m_faces.size(); ++i)
    {
        const btSoftBody::Face& face = m_Body->m_faces[i];
        area +=
            0.5f * btCross(face.m_n[1]->m_x - face.m_n[0]->m_x, face.m_n[2]->m_x - face.m_n[0]->m_x).length();
    }
    // The second argument spreads the mass by face area, so nodes with larger triangles around
    // them are heavier.
    m_Body->setTotalMass(desc.density * (area > 0.0f ? area : 1.0f), true);
    const int nodes = m_Body->m_nodes.size();
    // Sized by the body's nodes and not the mesh's points: Bullet derives the node count from the
    // highest index used, so unused points at the end get no node.
    m_Masses.resize(nodes);
    m_Pinned.resize(nodes, false);
    // Masses are saved before ApplyFlags, which may set them to zero for a static cloth.
    // UpdateNodeMasses restores them from here.
    for (int i = 0; i < nodes; ++i)
        m_Masses[i] = m_Body->getMass(i);
    m_Body->setUserIndex(desc.collisionGroup);
    m_Body->setUserPointer(desc.userData);
    ApplyFlags();
    scene.GetWorld().addSoftBody(m_Body);
    // The negated test sends a NaN counter to sleep as well as zero and negative ones.
    if (!(desc.wakeUpCounter > 0.0f))
        putToSleep();
    else
        m_Body->forceActivationState(DISABLE_DEACTIVATION);
    // Fills the caller's buffers at once, so they hold the starting pose before any step has run.
    WriteResults();
}

// The body leaves the world before it is deleted, as the world holds a plain pointer to it. The
// scene's world must therefore outlive its cloths.
BulletCloth::~BulletCloth()
{
    m_Scene.GetWorld().removeSoftBody(m_Body);
    delete m_Body;
}

// Rebuilds the flag-dependent settings from the stored values, so a value set while its flag is
// off is kept and takes effect once the flag is on. Collision bits start from 0 to drop those of
// earlier flags.
void BulletCloth::ApplyFlags()
{
    btSoftBody::Config& cfg = m_Body->m_cfg;
    cfg.kDP = (m_Flags & kClothDamping) != 0 ? m_Damping : 0.0f;
    cfg.kPR = (m_Flags & kClothPressure) != 0 ? m_Pressure : 0.0f;
    cfg.collisions = 0;
    if ((m_Flags & kClothDisableCollision) == 0)
        cfg.collisions |= btSoftBody::fCollision::SDF_RS;
    if ((m_Flags & kClothSelfCollision) != 0)
        cfg.collisions |= btSoftBody::fCollision::VF_SS;
    // Without the flag the bending links stay in place at the softest stiffness, so the flag can
    // be toggled without rebuilding the body.
    m_BendingMaterial->m_kLST = (m_Flags & kClothBending) != 0 ? Link(m_Bending) : kSoftestLink;
    // Bullet caches constants per link from stiffness and mass. This makes it compute them again,
    // and without it a new stiffness would go unnoticed.
    m_Body->m_bUpdateRtCst = true;
    UpdateNodeMasses();
}

// Derives each node's mass from the static flag, its pin and its saved mass. Mass 0 means an
// inverse mass of 0, which neither forces nor links can move.
void BulletCloth::UpdateNodeMasses()
{
    const bool held = (m_Flags & kClothStatic) != 0;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        const float mass = held || m_Pinned[i] ? 0.0f : m_Masses[i];
        if (m_Body->getMass(i) != mass)
            m_Body->setMass(i, mass);
        // A node of zero mass still travels with the velocity it has, so a static cloth has its
        // velocities cleared.
        if (held)
            m_Body->m_nodes[i].m_v.setZero();
    }
}

void BulletCloth::setFlags(uint32_t flags)
{
    m_Flags = flags;
    ApplyFlags();
}

void BulletCloth::setThickness(float value)
{
    m_Body->getCollisionShape()->setMargin(value);
}

void BulletCloth::setBendingStiffness(float value)
{
    m_Bending = value;
    ApplyFlags();
}

void BulletCloth::setStretchingStiffness(float value)
{
    // Written directly, because ApplyFlags handles the bending material alone. The link constants
    // need the same refresh as there.
    m_Body->m_materials[0]->m_kLST = Link(value);
    m_Body->m_bUpdateRtCst = true;
}

void BulletCloth::setDampingCoefficient(float value)
{
    m_Damping = value;
    ApplyFlags();
}

void BulletCloth::setFriction(float value)
{
    m_Body->m_cfg.kDF = value;
}

void BulletCloth::setPressure(float value)
{
    m_Pressure = value;
    ApplyFlags();
}

void BulletCloth::setCollisionResponseCoefficient(float value)
{
    m_Body->m_cfg.kCHR = value;
}

void BulletCloth::setAttachmentResponseCoefficient(float value)
{
    m_Body->m_cfg.kAHR = value;
}

void BulletCloth::wakeUp(float)
{
    // Puts the cloth in a state Bullet does not let fall asleep by itself, so it stays awake until
    // putToSleep.
    m_Body->forceActivationState(DISABLE_DEACTIVATION);
}

void BulletCloth::putToSleep()
{
    // It must be the forced variant: setActivationState ignores requests while deactivation is
    // disabled, the state an awake cloth is in.
    m_Body->forceActivationState(ISLAND_SLEEPING);
}

bool BulletCloth::isSleeping() const
{
    return m_Body->getActivationState() == ISLAND_SLEEPING;
}

void BulletCloth::attachToShape(const Shape* shape, uint32_t)
{
    if (shape == nullptr)
        return;
    Vector3f minimum, maximum;
    shape->getWorldBounds(minimum, maximum);
    const float margin = m_Body->getCollisionShape()->getMargin();
    const btVector3 low = ToBullet(minimum) - btVector3(margin, margin, margin);
    const btVector3 high = ToBullet(maximum) + btVector3(margin, margin, margin);
    auto& actor = static_cast<BulletActor&>(shape->getActor());
    btRigidBody* body = actor.isDynamic() ? &actor.GetBody() : nullptr;
    Attachment attachment{shape, body, {}};
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        const btVector3& x = m_Body->m_nodes[i].m_x;
        if (x.x() < low.x() || x.y() < low.y() || x.z() < low.z() || x.x() > high.x() || x.y() > high.y() ||
            x.z() > high.z())
            continue;
        attachment.nodes.push_back(i);
        // The false keeps collision between cloth and body enabled, and 1.0 gives the anchor its
        // full influence.
        if (body != nullptr)
            m_Body->appendAnchor(i, body, false, 1.0f);
        else
            m_Pinned[i] = true;
    }
    m_Attachments.push_back(attachment);
    UpdateNodeMasses();
}

// Undoes each attachment to the shape, then lets UpdateNodeMasses give unpinned nodes their saved
// mass back, unless the cloth is static.
void BulletCloth::detachFromShape(const Shape* shape)
{
    // Runs backwards because removeAtIndex moves the last element into the gap, and that element
    // has then been visited already. The anchor loop below relies on the same order.
    for (int a = m_Attachments.size() - 1; a >= 0; --a)
    {
        Attachment& attachment = m_Attachments[a];
        if (attachment.shape != shape)
            continue;
        for (int k = 0; k < attachment.nodes.size(); ++k)
            m_Pinned[attachment.nodes[k]] = false;
        for (int j = m_Body->m_anchors.size() - 1; j >= 0; --j)
        {
            const btSoftBody::Anchor& anchor = m_Body->m_anchors[j];
            // Both body and node must match, because another shape of the same actor may have
            // anchored other nodes to this body. Subtracting the first node turns the anchor's
            // pointer into an index, and findLinearSearch returns the size when nothing is found.
            if (anchor.m_body == attachment.body &&
                attachment.nodes.findLinearSearch(int(anchor.m_node - &m_Body->m_nodes[0])) <
                    attachment.nodes.size())
                m_Body->m_anchors.removeAtIndex(j);
        }
        m_Attachments.removeAtIndex(a);
    }
    UpdateNodeMasses();
}

void BulletCloth::addDirectedForceAtPos(const Vector3f& position, const Vector3f& force, float radius,
                                        int32_t mode)
{
    const btVector3 centre = ToBullet(position);
    const btVector3 push = ToBullet(force);
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[i];
        // Fixed nodes have an inverse mass of 0 and are skipped, which also keeps the acceleration
        // case from dividing by zero.
        if (node.m_im <= 0.0f || (node.m_x - centre).length2() > radius * radius)
            continue;
        if (mode == kForceModeImpulse)
            node.m_v += push * node.m_im;
        else if (mode == kForceModeVelocityChange)
            node.m_v += push;
        else if (mode == kForceModeAcceleration)
            node.m_f += push / node.m_im;
        else
            node.m_f += push;
    }
}

void BulletCloth::BeforeStep(float timeStep)
{
    // Bullet does not integrate a sleeping body, so velocity added now would pile up and be
    // released on waking.
    if (isSleeping())
        return;
    // Acceleration times step is the velocity to add. With gravity -10 and a step of 0.02, a cloth
    // without gravity gets +0.2, cancelling the -0.2 that Bullet adds.
    btVector3 change = ToBullet(m_Acceleration) * timeStep;
    // The world's gravity reaches every soft body; a cloth without gravity takes it back.
    if ((m_Flags & kClothGravity) == 0)
        change -= m_Scene.GetWorld().getWorldInfo().m_gravity * timeStep;
    if ((m_Flags & kClothStatic) != 0 || change.isZero())
        return;
    m_Body->addVelocity(change);
}

// Copies the nodes out using the caller's strides, so attributes may be interleaved. Each output
// stops at its own capacity, and the counts report what was written.
void BulletCloth::WriteResults()
{
    const int nodes = m_Body->m_nodes.size();
    const uint32_t count =
        uint32_t(nodes) < m_MeshData.maxVertices ? uint32_t(nodes) : m_MeshData.maxVertices;
    auto* positions = static_cast<uint8_t*>(m_MeshData.verticesPosBegin);
    auto* normals = static_cast<uint8_t*>(m_MeshData.verticesNormalBegin);
    for (uint32_t i = 0; i < count; ++i)
    {
        const btSoftBody::Node& node = m_Body->m_nodes[int(i)];
        const float p[3] = {node.m_x.x(), node.m_x.y(), node.m_x.z()};
        std::memcpy(positions + i * m_MeshData.verticesPosByteStride, p, 12);
        if (normals != nullptr)
        {
            const float n[3] = {node.m_n.x(), node.m_n.y(), node.m_n.z()};
            std::memcpy(normals + i * m_MeshData.verticesNormalByteStride, n, 12);
        }
    }
    if (m_MeshData.numVerticesPtr != nullptr)
        *m_MeshData.numVerticesPtr = count;
    const btSoftBody::Node* first = &m_Body->m_nodes[0];
    uint32_t indices = 0;
    auto* indexBytes = static_cast<uint8_t*>(m_MeshData.indicesBegin);
    for (int f = 0; f < m_Body->m_faces.size() && indexBytes != nullptr; ++f)
    {
        // Stops at whole triangles: room for 10 indices takes three triangles, 9 indices, and
        // leaves the last slot alone.
        if (indices + 3 > m_MeshData.maxIndices)
            break;
        for (int k = 0; k < 3; ++k, ++indices)
        {
            // The offset from the first node is the vertex index. It fits 16 bits because Read
            // caps the mesh at 65536 vertices.
            const uint16_t index = uint16_t(m_Body->m_faces[f].m_n[k] - first);
            std::memcpy(indexBytes + indices * m_MeshData.indicesByteStride, &index, 2);
        }
    }
    if (m_MeshData.numIndicesPtr != nullptr)
        *m_MeshData.numIndicesPtr = indices;
    // Nothing tears here: every vertex is its own parent.
    auto* parents = static_cast<uint8_t*>(m_MeshData.parentIndicesBegin);
    uint32_t parentCount = 0;
    for (; parents != nullptr && parentCount < count && parentCount < m_MeshData.maxParentIndices;
         ++parentCount)
    {
        const uint16_t parent = uint16_t(parentCount);
        std::memcpy(parents + parentCount * m_MeshData.parentIndicesByteStride, &parent, 2);
    }
    if (m_MeshData.numParentIndicesPtr != nullptr)
        *m_MeshData.numParentIndicesPtr = parentCount;
}

Cloth* BulletScene::createCloth(const ClothDesc& desc)
{
    if (!desc.isValid())
    {
        m_SDK.GetOutput().reportError(1, "The cloth descriptor is invalid", __FILE__, __LINE__);
        return nullptr;
    }
    // The constructor adds the body to the world, while this list makes the scene step, export and
    // finally release the cloth. A failed allocation is returned as null and not listed.
    auto* cloth = KitNew<BulletCloth>(*this, desc);
    if (cloth != nullptr)
        m_Cloths.push_back(cloth);
    return cloth;
}

void BulletScene::releaseCloth(Cloth& cloth)
{
    auto* bulletCloth = static_cast<BulletCloth*>(&cloth);
    // Unlisted before deletion, so that the loops over m_Cloths never meet a dead pointer.
    m_Cloths.remove(bulletCloth);
    KitDelete(bulletCloth);
}

void BulletScene::StepCloths(float timeStep)
{
    for (int i = 0; i < m_Cloths.size(); ++i)
        m_Cloths[i]->BeforeStep(timeStep);
}

void BulletScene::WriteClothResults()
{
    for (int i = 0; i < m_Cloths.size(); ++i)
        m_Cloths[i]->WriteResults();
}

void BulletScene::ReleaseCloths()
{
    // Each release shrinks the list, which ends the loop. Taking the last one leaves the others in
    // place.
    while (m_Cloths.size() > 0)
        releaseCloth(*m_Cloths[m_Cloths.size() - 1]);
}

bool BulletSDK::cookClothMesh(const ClothMeshDesc& desc, Stream& stream)
{
    return CookClothMesh(desc, stream);
}

ClothMesh* BulletSDK::createClothMesh(Stream& stream)
{
    uint32_t length = 0;
    if (!ReadCookedHeader(stream, kCookedClothMesh, length))
        return nullptr;
    auto* mesh = KitNew<BulletClothMesh>();
    // Read can fail halfway, so the mesh is listed only after it succeeds and is deleted here
    // otherwise.
    if (mesh != nullptr && !mesh->Read(stream, length))
    {
        KitDelete(mesh);
        return nullptr;
    }
    if (mesh != nullptr)
        m_ClothMeshes.push_back(mesh);
    return mesh;
}

void BulletSDK::releaseClothMesh(ClothMesh& mesh)
{
    auto* bulletMesh = static_cast<BulletClothMesh*>(&mesh);
    m_ClothMeshes.remove(bulletMesh);
    KitDelete(bulletMesh);
}

void BulletSDK::ReleaseClothMeshes()
{
    while (m_ClothMeshes.size() > 0)
        releaseClothMesh(*m_ClothMeshes[m_ClothMeshes.size() - 1]);
}
} // namespace PhysKit
