/*
 * Connects a particle system to the scene's renderer: it passes display settings and visibility to
 * the system, keeps triangle lists of the particle meshes and turns particle bounds into renderer
 * space. The system on the same game object is looked up at each use, and its absence is
 * tolerated. Mesh messages empty the cache and mark it stale, and UpdateCachedMesh fills it again.
 * Bounds and particle counts both walk the list from CollectContributing, so they cover the same
 * systems.
 */
#include "Runtime/Particles/ParticleSystemRenderer.h"

#include <cmath>

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Meshes/TriangleStrips.h"
#include "Runtime/Particles/ParticleSystem.h"

IMPLEMENT_OBJECT_SERIALIZE(ParticleSystemRenderer)

namespace
{
// Serves both deletion and modification. The cast holds because InitializeClass registers it for
// this class only.
void HandleMeshChanged(Object* receiver, int32_t, MessageData&)
{
    static_cast<ParticleSystemRenderer*>(receiver)->ForgetCachedMeshes();
}

// The triangle-list copy of a mesh's only sub-mesh; false (and empty) for another
// topology, or when an index reaches past the vertices.
bool CopyTriangleList(const Mesh& mesh, dynamic_array<uint16_t>& out)
{
    out.resize_uninitialized(0);
    const uint16_t* indices = mesh.GetSubMeshIndexPointer(0);
    // A mesh without index data counts as zero indices and yields an empty list.
    const uint32_t count = indices != nullptr ? mesh.GetSubMeshIndexCount(0) : 0;
    const int32_t topology = mesh.GetSubMesh(0).topology;
    if (topology == kPrimitiveTriangles)
        out.assign(indices, indices + count);
    else if (topology == kPrimitiveTriangleStrip)
    {
        // Each strip triangle becomes three indices of its own: a strip of 5 indices with no
        // repeats holds 3 triangles and needs 9 entries.
        out.resize_uninitialized(CountStripTriangles(indices, count) * 3);
        DestripifyIndices(indices, count, out.data());
    }
    else
        return false;
    // Checks the expanded list, so users of the cache need no range test: with 24 vertices, index
    // 23 passes and 24 rejects the whole mesh.
    const uint32_t vertexCount = mesh.GetVertexCount();
    for (const uint16_t index : out)
        if (index >= vertexCount)
        {
            out.resize_uninitialized(0);
            return false;
        }
    return true;
}

MinMaxAABB ToMinMax(const AABB& box)
{
    return MinMaxAABB(box.GetMin(), box.GetMax());
}
} // namespace

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label)
    : Renderer(kRendererParticleSystem, label), m_CachedIndices{dynamic_array<uint16_t>(label),
                                                                dynamic_array<uint16_t>(label),
                                                                dynamic_array<uint16_t>(label),
                                                                dynamic_array<uint16_t>(label)},
      m_MeshUsers{Mesh::UserNode(this), Mesh::UserNode(this), Mesh::UserNode(this), Mesh::UserNode(this)}
{
    // Stays off until UpdateSceneMembership finds a particle system on the object.
    SetDrawable(false);
}

ParticleSystemRenderer::~ParticleSystemRenderer()
{
    // The nodes are members of this object but linked into the meshes' user lists, so they must
    // come out before their memory goes.
    for (Mesh::UserNode& node : m_MeshUsers)
        node.RemoveFromList();
}

void ParticleSystemRenderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidModifyMeshDelete, &HandleMeshChanged, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kOnDidModifyMesh, &HandleMeshChanged, kMessageParameterNone);
}

void ParticleSystemRenderer::Reset()
{
    Renderer::Reset();
    m_Fields = ParticleRendererFields();
    PublishSettings();
}

void ParticleSystemRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    // NaN fails both comparisons and ends at 0.
    m_Fields.maxParticleSize = m_Fields.maxParticleSize > 0.0f ? m_Fields.maxParticleSize : 0.0f;
    // Comparing with 0 first sends NaN to 0 here as well; 1.5 becomes 1 and -0.2 becomes 0.
    const float normal = m_Fields.normalDirection;
    m_Fields.normalDirection = normal > 0.0f ? std::min(normal, 1.0f) : 0.0f;
}

void ParticleSystemRenderer::PostLoad(int32_t mode)
{
    Renderer::PostLoad(mode);
    // The mesh cache and the system's copy of the settings both derive from the stored fields, so
    // both are renewed after a load.
    UpdateCachedMesh();
    PublishSettings();
}

void ParticleSystemRenderer::SetFields(const ParticleRendererFields& fields)
{
    m_Fields = fields;
    PublishSettings();
}

// The slot must lie between 0 and kMeshSlots - 1.
void ParticleSystemRenderer::SetMesh(int slot, int32_t meshInstanceID)
{
    m_Meshes[slot] = PPtr<Mesh>(meshInstanceID);
    UpdateCachedMesh();
}

ParticleSystem* ParticleSystemRenderer::GetSystem() const
{
    const GameObject* gameObject = GetGameObjectOrNull();
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleSystem>() : nullptr;
}

void ParticleSystemRenderer::PublishSettings()
{
    ParticleSystem* system = GetSystem();
    if (system == nullptr)
        return;
    // Reads the settings back before changing three of them, so that inScene, written by
    // UpdateSceneMembership, survives.
    ParticleRendererSettings settings = system->GetRendererSettings();
    settings.renderMode = m_Fields.renderMode;
    settings.velocityScale = m_Fields.velocityScale;
    settings.lengthScale = m_Fields.lengthScale;
    system->SetRendererSettings(settings);
}

void ParticleSystemRenderer::UpdateCachedMesh()
{
    m_MeshCacheStale = false;
    int packed = 0;
    // Every entry is emptied first, since packing may fill fewer entries than the last time.
    for (int j = 0; j < kMeshSlots; ++j)
    {
        m_CachedMeshes[j] = nullptr;
        m_MeshUsers[j].RemoveFromList();
        m_CachedIndices[j].resize_uninitialized(0);
    }
    for (int j = 0; j < kMeshSlots; ++j)
    {
        Mesh* mesh = ResolveMesh(m_Meshes[j].GetInstanceID());
        // A rejected mesh does not advance packed, and its index list is left empty for the next
        // one. Slots holding A, nothing, B, A are cached as A, B, A.
        if (mesh == nullptr || mesh->GetSubMeshCount() != 1 ||
            !CopyTriangleList(*mesh, m_CachedIndices[packed]))
            continue;
        m_CachedMeshes[packed] = mesh;
        bool listed = false;
        for (int k = 0; k < packed; ++k)
            listed = listed || m_CachedMeshes[k] == mesh;
        // A mesh used in several slots is registered once; one message is enough, because
        // ForgetCachedMeshes drops all entries.
        if (!listed)
            mesh->AddObjectUser(m_MeshUsers[packed]);
        ++packed;
    }
}

// Drops every entry whichever mesh changed, because the message handler does not pass on which one
// it was. The raw pointers must not outlive a deleted mesh.
void ParticleSystemRenderer::ForgetCachedMeshes()
{
    for (int j = 0; j < kMeshSlots; ++j)
    {
        m_CachedMeshes[j] = nullptr;
        m_MeshUsers[j].RemoveFromList();
        m_CachedIndices[j].resize_uninitialized(0);
    }
    // The mesh being deleted still resolves while it tells its users: rebuild once it is gone.
    m_MeshCacheStale = true;
}

void ParticleSystemRenderer::SetParticleBounds(const AABB& bounds)
{
    m_ParticleBounds = bounds;
    SetPendingSceneUpdate(true);
    MarkSceneNodeDirty();
}

AABB ParticleSystemRenderer::GetWorldParticleBounds() const
{
    const Transform* transform = GetTransformForRendering();
    if (transform == nullptr)
        return m_ParticleBounds;
    AABB world;
    TransformAABBByPositionRotation(m_ParticleBounds, transform->GetPosition(), transform->GetRotation(),
                                    world);
    return world;
}

// The box set by SetParticleBounds reaches the scene's transform data here.
void ParticleSystemRenderer::UpdateLocalAABB()
{
    GetTransformInfoForUpdate().localAABB = m_ParticleBounds;
}

void ParticleSystemRenderer::ComputeParticleBounds(const ParticleSystem& system, MinMaxAABB& box,
                                                   bool root) const
{
    const ParticleSystemPlayState& state = system.GetPlayState();
    // AABB takes a centre and half extents: from (0,0,0) to (4,2,2) gives centre (2,1,1) and
    // extents (2,1,1).
    AABB own(0.5f * (state.boundsMin + state.boundsMax), 0.5f * (state.boundsMax - state.boundsMin));
    const bool local = system.GetSettings().moveWithTransform;
    const Transform* rendering = GetTransformForRendering();
    if (!root && local)
    {
        // A child's local box goes to world space through its own placement first.
        if (const Transform* childTransform = system.GetGameObject().GetTransform())
        {
            AABB world;
            TransformAABBByPositionRotation(own, childTransform->GetPosition(), childTransform->GetRotation(),
                                            world);
            own = world;
        }
    }
    // A local root is already in renderer space and skips both conversions. A world-space system
    // needs only this one, and a local child needs both.
    if ((!root || !local) && rendering != nullptr)
    {
        AABB inRenderer;
        InverseTransformAABBByPositionRotation(own, rendering->GetPosition(), rendering->GetRotation(),
                                               inRenderer);
        own = inRenderer;
    }
    const MinMaxAABB part = ToMinMax(own);
    // The root overwrites box without reading it, so it has to come before any child.
    if (root)
    {
        box = part;
        return;
    }
    box.m_Min = Min(box.m_Min, part.m_Min);
    box.m_Max = Max(box.m_Max, part.m_Max);
}

namespace
{
void CollectBelow(const ParticleSystem& system, dynamic_array<ParticleSystem*>& out)
{
    const Transform* transform = system.GetGameObject().GetTransform();
    if (transform == nullptr)
        return;
    // Depth first, each system ahead of those below it. A child object without a particle system
    // ends its branch, even if there are systems further down.
    for (int32_t c = 0; c < transform->GetChildrenCount(); ++c)
    {
        Transform* child = transform->GetChild(c);
        if (child == nullptr)
            continue;
        GameObject& gameObject = child->GetGameObject();
        ParticleSystem* below = gameObject.QueryComponent<ParticleSystem>();
        // A child with a renderer of its own is drawn there, and so is what lies below it.
        if (below == nullptr || gameObject.QueryComponent<ParticleSystemRenderer>() != nullptr)
            continue;
        out.push_back(below);
        CollectBelow(*below, out);
    }
}
} // namespace

void ParticleSystemRenderer::CollectContributing(ParticleSystem& root, dynamic_array<ParticleSystem*>& out)
{
    // The root is taken without a renderer check, since its renderer is the one asking;
    // RefreshParticleBounds relies on it being first.
    out.push_back(&root);
    CollectBelow(root, out);
}

void ParticleSystemRenderer::RefreshParticleBounds(const ParticleSystem& root)
{
    dynamic_array<ParticleSystem*> systems(kMemTempAlloc);
    // The cast only fits the list's element type; the systems are just read here.
    CollectContributing(const_cast<ParticleSystem&>(root), systems);
    MinMaxAABB box;
    for (size_t k = 0; k < systems.size(); ++k)
        ComputeParticleBounds(*systems[k], box, k == 0);
    SetParticleBounds(AABB(box));
}

uint32_t ParticleSystemRenderer::CountParticles(const ParticleSystem& root) const
{
    dynamic_array<ParticleSystem*> systems(kMemTempAlloc);
    CollectContributing(const_cast<ParticleSystem&>(root), systems);
    uint32_t total = 0;
    for (const ParticleSystem* system : systems)
        total += system->GetParticleCount();
    return total;
}

void ParticleSystemRenderer::UpdateSceneMembership()
{
    ParticleSystem* system = GetSystem();
    if (system != nullptr)
    {
        SetDrawable(true);
        MarkSceneNodeDirty();
    }
    else
        SetPendingSceneUpdate(false);
    // The drawable flag is set before the base class settles membership, and the scene handle is
    // read after it, because that call can change the handle.
    Renderer::UpdateSceneMembership();
    if (system != nullptr)
    {
        ParticleRendererSettings settings = system->GetRendererSettings();
        // A handle of -1 means the renderer is in no scene.
        settings.inScene = GetSceneHandle() != -1;
        system->SetRendererSettings(settings);
    }
}

void ParticleSystemRenderer::RendererBecameVisible()
{
    Renderer::RendererBecameVisible();
    if (ParticleSystem* system = GetSystem())
        system->RendererBecameVisible();
}

void ParticleSystemRenderer::RendererBecameInvisible()
{
    Renderer::RendererBecameInvisible();
    if (ParticleSystem* system = GetSystem())
        system->RendererBecameInvisible();
}
