/*
 * Puts a terrain's height field into the scene as this collider's shape, and adds a separate
 * capsule actor for each tree whose prefab carries a capsule collider. Create builds the ground
 * first and goes on to the trees only when that worked. The tree actors are reached through
 * m_TreeShapes, which holds one shape of each. Cleanup undoes all of it: the ground shape, the
 * tree actors and the link in the heightmap's list. New terrain data leads to a rebuild, destroyed
 * data to Cleanup, and a transform change to a new pose for the ground.
 */
#include "Runtime/Physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsModule.h"

namespace
{
// The largest raw sample: the heightmap's full height.
constexpr float kFullHeight = 32766.0f;
constexpr float kSmallestCapsuleDimension = 1e-5f;

bool IsFinitePoint(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float InverseOrZero(float size)
{
    // A flat or empty axis gives 0, so texture coordinates on it come out as 0 instead of
    // infinite.
    return size != 0.0f ? 1.0f / size : 0.0f;
}

// The contact-report group of a static actor from the game object's listener mask, as the
// collider's own static actor takes it.
uint16_t ActorGroupForMessageInterest(uint32_t mask)
{
    // Bit 0 wins over bit 1: masks 1 and 3 give 2, mask 2 gives 1, mask 4 gives 0.
    return (mask & 1u) != 0 ? 2 : ((mask & 2u) != 0 ? 1 : 0);
}

void HandleTerrainChanged(Object* receiver, int32_t, MessageData& data)
{
    // The cast relies on the handler being registered under this class's ID in InitializeClass.
    static_cast<TerrainCollider*>(receiver)->OnTerrainChanged(data.value.intValue);
}
} // namespace

TerrainCollider::TerrainCollider(MemoryLabel label) : Collider(label) {}

TerrainCollider::~TerrainCollider()
{
    // The tree actors go too: their shapes name this collider as their owner.
    TerrainCollider::Cleanup();
}

IMPLEMENT_OBJECT_SERIALIZE(TerrainCollider)

template <class TransferFunction> void TerrainCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_TerrainData, "m_TerrainData");
    transfer.Transfer(m_CreateTreeColliders, "m_CreateTreeColliders");
}

void TerrainCollider::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTerrainChanged, &HandleTerrainChanged, kMessageParameterInt);
}

Object* TerrainCollider::GetTerrainData() const
{
    // Looked up by ID on every call, so a destroyed object or one of another class reads as null
    // rather than as a stale pointer.
    Object* object = InstanceIDToObject(m_TerrainData.GetInstanceID());
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::TerrainData) ? object
                                                                                                 : nullptr;
}

void TerrainCollider::SetTerrainData(PPtr<TerrainData> terrainData)
{
    if (terrainData == m_TerrainData)
        return;
    m_TerrainData = terrainData;
    ForceRecreate();
}

void TerrainCollider::OnTerrainChanged(int32_t flags)
{
    if (flags == kTerrainDataDestroyed)
        Cleanup();
}

void TerrainCollider::Create()
{
    // Runs before any check, so each early return below leaves the collider with no shape and no
    // tree actors.
    Cleanup();
    ITerrainManager* terrain = GetITerrainManager();
    Object* data = GetTerrainData();
    Heightmap* heightmap = terrain != nullptr && data != nullptr ? terrain->GetHeightmap(data) : nullptr;
    PhysKit::HeightField* field = heightmap != nullptr ? terrain->GetPhysicsHeightField(*heightmap) : nullptr;
    // The spacing below divides by the count less one, so a single row or column would divide by
    // zero.
    if (field == nullptr || field->getNbRows() < 2 || field->getNbColumns() < 2)
        return;

    // Rows run along x, columns along z; the grid's spacing is its size over its cells.
    const Vector3f size = terrain->GetTerrainSize(*heightmap);
    PhysKit::ShapeDesc desc;
    desc.type = PhysKit::kShapeHeightField;
    desc.heightField = field;
    // With a height of 600, a raw sample of 16383 lands at 300 and 32766 at 600.
    desc.heightScale = size.y / kFullHeight;
    // 513 rows over a size of 1000 make 512 cells of 1.953125 each.
    desc.rowScale = size.x / static_cast<float>(field->getNbRows() - 1);
    desc.columnScale = size.z / static_cast<float>(field->getNbColumns() - 1);
    // The low seven bits of the material index travel in every sample.
    desc.materialIndexHighBits =
        static_cast<uint16_t>(std::max(terrain->GetPhysicMaterialIndex(*heightmap), 0) >> 7);
    desc.holeMaterial = 1;
    desc.meshFlags = 1;
    // Kept for GetHitTextureCoordinate, which then needs no heightmap lookup.
    m_InverseTerrainSize = Vector3f(InverseOrZero(size.x), InverseOrZero(size.y), InverseOrZero(size.z));

    if (!BuildShape(desc, true) || m_Shape == nullptr)
        return;
    // Joined only once the shape exists; Cleanup takes the node out again.
    terrain->AddTerrainCollider(*heightmap, m_HeightmapNode);
    if (m_CreateTreeColliders && IsPlayerRunning())
        CreateTreeColliders();
}

void TerrainCollider::CreateTreeColliders()
{
    ITerrainManager* terrain = GetITerrainManager();
    PhysKit::Scene* scene = GetMainScene();
    Object* data = GetTerrainData();
    Heightmap* heightmap = terrain != nullptr && data != nullptr ? terrain->GetHeightmap(data) : nullptr;
    const Transform* transform = GetTransformOrNull();
    if (heightmap == nullptr || scene == nullptr || transform == nullptr)
        return;
    const Vector3f size = terrain->GetTerrainSize(*heightmap);
    // Only the position is used: the transform's rotation and scale affect neither the ground nor
    // the trees.
    const Vector3f origin = transform->GetPosition();
    const uint16_t material = ResolvedMaterialIndex();
    const uint16_t actorGroup = ActorGroupForMessageInterest(GetGameObject().GetMessageInterest());
    std::vector<TerrainTreePlacement> trees;
    terrain->GetTreePlacements(data, trees);

    for (const TerrainTreePlacement& tree : trees)
    {
        auto* prefab = dynamic_cast<GameObject*>(InstanceIDToObject(tree.prefabInstanceID));
        const CapsuleCollider* capsule =
            prefab != nullptr ? prefab->QueryComponent<CapsuleCollider>() : nullptr;
        // A tree whose prefab is gone or has no capsule is skipped, which doesn't count as a
        // failure.
        if (capsule == nullptr)
            continue;
        PhysKit::ActorDesc actorDesc;
        PhysKit::ShapeDesc& shape = actorDesc.shape;
        shape.type = PhysKit::kShapeCapsule;
        shape.userData = this;
        shape.materialIndex = material;
        // The layer is the tree prefab's own, while the material and the actor group come from the
        // terrain collider.
        shape.group = static_cast<uint16_t>(prefab->GetLayer());
        const float radius =
            std::max(kSmallestCapsuleDimension, std::fabs(tree.widthScale) * capsule->GetRadius());
        shape.dimensions = Vector3f(radius, 0.0f, 0.0f);
        // The kit's height leaves out the two round caps: a scaled height of 15 with radius 0.5
        // gives 14. A capsule wider than it is tall would go negative and gets the floor instead.
        shape.height =
            std::max(kSmallestCapsuleDimension,
                     std::max(kSmallestCapsuleDimension, std::fabs(tree.heightScale * capsule->GetHeight())) -
                         2.0f * radius);
        const Vector3f centre = capsule->GetCenter();
        // Tree positions are fractions of the terrain size: x 0.5 on a 1000 wide terrain is 500
        // from the origin. The capsule's centre is scaled like the tree, by width on x and z and
        // by height on y.
        actorDesc.position =
            origin + Vector3f(tree.position.x * size.x, tree.position.y * size.y, tree.position.z * size.z) +
            Vector3f(centre.x * tree.widthScale, centre.y * tree.heightScale, centre.z * tree.widthScale);
        actorDesc.mass = 0.0f;
        actorDesc.group = actorGroup;
        PhysKit::Actor* actor =
            IsFinitePoint(actorDesc.position) && shape.isValid() ? scene->createActor(actorDesc) : nullptr;
        if (actor == nullptr || actor->getNbShapes() == 0)
        {
            // An actor without shapes isn't in m_TreeShapes yet, so ReleaseTreeActors would miss
            // it.
            if (actor != nullptr)
                scene->releaseActor(*actor);
            ErrorString(kTreeActorError);
            // One failed tree drops all the tree actors made so far and ends the loop; the ground
            // shape stays.
            ReleaseTreeActors();
            return;
        }
        m_TreeShapes.push_back(actor->getShapes()[0]);
    }
}

void TerrainCollider::ReleaseTreeActors()
{
    if (PhysKit::Scene* scene = GetMainScene())
    {
        for (PhysKit::Shape* shape : m_TreeShapes)
            scene->releaseActor(shape->getActor());
    }
    // Emptying the list makes a repeated Cleanup harmless, as no actor is released twice.
    m_TreeShapes.clear();
}

void TerrainCollider::Cleanup()
{
    Collider::Cleanup();
    ReleaseTreeActors();
    m_HeightmapNode.RemoveFromList();
}

void TerrainCollider::TransformChanged(int32_t mask)
{
    Collider::TransformChanged(mask);
    if (m_Shape != nullptr)
        SyncStaticPose();
}

void TerrainCollider::SyncStaticPose()
{
    const Transform* transform = GetTransformOrNull();
    if (m_Shape == nullptr || transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    // A position with NaN or infinity never reaches the shape, which keeps its last pose.
    if (!IsFinitePoint(position))
    {
        ErrorString(kInvalidPoseError);
        return;
    }
    // The identity rotation keeps the ground aligned to the world axes however the object is
    // turned.
    m_Shape->setGlobalPose(position, Quaternionf::identity);
}

Vector2f TerrainCollider::GetHitTextureCoordinate(const Vector3f& point) const
{
    const Transform* transform = GetTransformOrNull();
    const Vector3f origin = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    // With the origin at x 100 and a size of 1000, a point at x 350 gives 0.25. Nothing is
    // clamped, so points beyond the terrain fall outside 0 to 1.
    return Vector2f((point.x - origin.x) * m_InverseTerrainSize.x,
                    (point.z - origin.z) * m_InverseTerrainSize.z);
}
