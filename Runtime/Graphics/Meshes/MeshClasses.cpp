/*
 * Ties meshes and renderers to the rest of the engine in two ways. InstallMeshClasses registers a
 * ClassImplementation for each class, then installs tables of function pointers through which
 * physics, animation, sprite tracing and unused-asset collection query meshes, filters and
 * renderers. The hooks are thin adapters: they look up a component or test a range, channel or
 * class, then forward to the object's own methods. They hold no state, so what they return is
 * whatever the object holds at the time of the call. kMeshesSubsystem, at the end, publishes the
 * install function with the subsystems it needs.
 */
#include "Runtime/Graphics/Meshes/MeshClasses.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/GfxDevice/VertexStreams.h"
#include "Runtime/Graphics/Meshes/GameObjectBounds.h"
#include "Runtime/Graphics/Meshes/LineRenderer.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Meshes/MeshSkinning.h"
#include "Runtime/Graphics/Meshes/Pipeline.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Meshes/RendererCurveHooks.h"
#include "Runtime/Graphics/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Meshes/SpriteOutline.h"
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"
#include "Runtime/Graphics/Meshes/TrailRenderer.h"
#include "Runtime/Graphics/Textures/SpriteTracerHooks.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/UnusedAssetCollection.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Player/PlayerClasses.h"

namespace
{
// A collider added at run time fits the object's renderer or mesh bounds.
constexpr ColliderFittingHooks kColliderFittingHooks{.getLocalBounds = &GetGameObjectLocalBounds};

// What the 3D physics module reads of a mesh to cook it and to answer ray hits on it.
constexpr MeshColliderHooks kMeshColliderHooks{
    .resolveMesh = &ResolveMesh,
    .getInstanceID = [](const Mesh& mesh) { return mesh.GetInstanceID(); },
    .isReadable = [](const Mesh& mesh) { return mesh.GetIsReadable(); },
    .getVertexCount = [](const Mesh& mesh) { return mesh.GetVertexCount(); },
    .getPositions = [](const Mesh& mesh, Vector3f* out) { mesh.GetVertices(out); },
    .getSubMeshCount = [](const Mesh& mesh) { return mesh.GetSubMeshCount(); },
    .getSubMeshTopology = [](const Mesh& mesh, uint32_t subMesh)
    { return subMesh < mesh.GetSubMeshCount() ? mesh.GetSubMesh(subMesh).topology : int32_t(-1); },
    .appendSubMeshTriangles =
        [](const Mesh& mesh, uint32_t subMesh, dynamic_array<uint32_t>& triangles)
    {
        // With two sub-meshes, index 1 passes and index 2 is turned down before triangles is
        // touched.
        if (subMesh >= mesh.GetSubMeshCount())
            return false;
        mesh.AppendSubMeshTriangles(triangles, subMesh);
        // True says that the sub-mesh exists, not that it added any triangle.
        return true;
    },
    .getPrimitiveCount = [](const Mesh& mesh) { return mesh.GetPrimitiveCount(); },
    .getTriangle = [](const Mesh& mesh, uint32_t n, uint32_t* indices)
    { return mesh.GetTriangle(n, indices); },
    .getTexCoords =
        [](const Mesh& mesh, int set, dynamic_array<Vector2f>& out)
    {
        // Set 1 picks the second channel; every other value, 2 or -1 included, falls back to the
        // first.
        const uint32_t channel = set == 1 ? kShaderChannelTexCoord1 : kShaderChannelTexCoord0;
        // Tested before the resize, so a mesh without the channel leaves out as it was. GetUV
        // would write nothing for it and report nothing, and the caller would get uninitialized
        // elements.
        if ((mesh.GetAvailableChannels() & (1u << channel)) == 0)
            return false;
        // GetUV writes one element per vertex through a bare pointer and cannot grow the array, so
        // it is sized first.
        out.resize_uninitialized(mesh.GetVertexCount());
        // The index is narrowed again because GetUV ignores anything but 0 and 1; passing set 2
        // straight through would leave out unwritten.
        mesh.GetUV(set == 1 ? 1 : 0, out.data());
        return true;
    },
    .getCachedShape = [](Mesh& mesh, PhysicsMeshShapeKind kind)
    { return kind == kPhysicsConvexShape ? mesh.GetCollisionConvexMesh() : mesh.GetCollisionTriangleMesh(); },
    .isCollisionCacheStale = [](const Mesh& mesh) { return mesh.IsCollisionMeshOutdated(); },
    .addUser = [](Mesh& mesh, ListNode<Object>& node) { mesh.AddObjectUser(node); },
    .getMeshFilterMesh =
        [](GameObject& gameObject)
    {
        const MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
        // An object without a filter gives 0, the same answer as a filter whose mesh reference is
        // 0.
        return filter != nullptr ? filter->GetMeshReference() : 0;
    },
};

// An animation culled by its renderers asks whether one of them is in view now.
bool IsRendererVisible(Object& object)
{
    // The static_cast below checks nothing, so the class is tested first. An object that is not a
    // renderer counts as not visible.
    if (!IsDerivedFromClassID(object.GetClassID(), ClassID::Renderer))
        return false;
    return static_cast<Renderer&>(object).IsVisibleInScene();
}
// An animator's exposed transform follows the bone its skinned mesh is rooted at.
uint32_t GetSkinnedMeshRootBoneNameHash(GameObject& gameObject)
{
    const SkinnedMeshRenderer* renderer = gameObject.QueryComponent<SkinnedMeshRenderer>();
    const Mesh* mesh =
        renderer != nullptr ? dynamic_cast<Mesh*>(InstanceIDToObject(renderer->GetMesh())) : nullptr;
    // Zero covers three cases: no skinned renderer, no object found for its mesh ID, and an object
    // that is not a Mesh, which the dynamic_cast turns into null.
    return mesh != nullptr ? mesh->m_RootBoneNameHash : 0;
}
// Designated initializers must keep the order in which the struct declares its members, and a
// member left out takes its default, so a new hook needs its entry here at the matching place.
constexpr AnimationRendererHooks kAnimationRendererHooks{.isRendererVisible = &IsRendererVisible,
                                                         .getSkinnedMeshRootBoneNameHash =
                                                             &GetSkinnedMeshRootBoneNameHash};

// Shared by both marking hooks. A component not attached to a game object marks nothing here;
// collector is only passed through to mark.
void MarkGameObject(const Component& component, MarkReachedObject mark, void* collector)
{
    if (const GameObject* gameObject = component.GetGameObjectOrNull())
        mark(collector, gameObject->GetInstanceID());
}

// What a renderer and a filter keep alive, marked without their reference pass.
constexpr UnusedAssetMeshHooks kUnusedAssetHooks{
    .markMeshRenderer =
        [](const Object& object, MarkReachedObject mark, void* collector)
    {
        // The cast is unchecked: the caller must pass an object that really is a MeshRenderer.
        const MeshRenderer& renderer = static_cast<const MeshRenderer&>(object);
        MarkGameObject(renderer, mark, collector);
        // IDs go to mark unfiltered, repeats included. An attached renderer with two materials
        // makes four calls: its game object, slots 0 and 1, and the probe anchor. A reference
        // later added to the class must be marked here as well, or this path will not report it.
        for (int32_t slot = 0; slot < renderer.GetMaterialCount(); ++slot)
            mark(collector, renderer.GetMaterial(slot));
        mark(collector, renderer.GetLightProbeAnchor());
    },
    .markMeshFilter =
        [](const Object& object, MarkReachedObject mark, void* collector)
    {
        const MeshFilter& filter = static_cast<const MeshFilter&>(object);
        MarkGameObject(filter, mark, collector);
        mark(collector, filter.GetMeshReference());
    },
};

// What the 2D colliders fit themselves to: the object's local bounds and its sprite.
constexpr Collider2DFittingHooks kCollider2DFittingHooks{
    .getLocalBounds = &GetGameObjectLocalBounds,
    .getRendererSprite = [](GameObject& gameObject) -> Sprite*
    {
        // The query matches the exact class ID, which is what makes the static_cast valid.
        const auto* renderer = static_cast<const SpriteRenderer*>(
            gameObject.QueryComponentExactClassID(ClassID::SpriteRenderer));
        return renderer != nullptr ? renderer->ResolveSprite() : nullptr;
    },
};
} // namespace

// Each entry gets its init and cleanup before it is handed over, so the registration sees them
// complete.
void InstallMeshClasses()
{
    InstallClassImplementation(ClassID::Mesh, LabelConstructedClass<Mesh>());
    // Starts from an empty entry instead of LabelConstructedClass, so the base class supplies only
    // init and cleanup here; the concrete renderers below bring their own construction.
    ClassImplementation renderer;
    renderer.init = &Renderer::InitializeClass;
    renderer.cleanup = &Renderer::CleanupClass;
    InstallClassImplementation(ClassID::Renderer, renderer);
    ClassImplementation meshRenderer = LabelConstructedClass<MeshRenderer>();
    meshRenderer.init = &MeshRenderer::InitializeClass;
    InstallClassImplementation(ClassID::MeshRenderer, meshRenderer);
    ClassImplementation filter = LabelConstructedClass<MeshFilter>();
    filter.init = &MeshFilter::InitializeClass;
    InstallClassImplementation(ClassID::MeshFilter, filter);
    InstallClassImplementation(ClassID::Pipeline, LabelConstructedClass<Pipeline>());
    ClassImplementation spriteRenderer = LabelConstructedClass<SpriteRenderer>();
    spriteRenderer.init = &SpriteRenderer::InitializeClass;
    // The sprite and skinned renderers pair init with a cleanup; the mesh, line and trail
    // renderers and the filter set init alone.
    spriteRenderer.cleanup = &SpriteRenderer::CleanupClass;
    InstallClassImplementation(ClassID::SpriteRenderer, spriteRenderer);
    ClassImplementation skinned = LabelConstructedClass<SkinnedMeshRenderer>();
    skinned.init = &SkinnedMeshRenderer::InitializeClass;
    skinned.cleanup = &SkinnedMeshRenderer::CleanupClass;
    InstallClassImplementation(ClassID::SkinnedMeshRenderer, skinned);
    ClassImplementation line = LabelConstructedClass<LineRenderer>();
    line.init = &LineRenderer::InitializeClass;
    InstallClassImplementation(ClassID::LineRenderer, line);
    ClassImplementation trail = LabelConstructedClass<TrailRenderer>();
    trail.init = &TrailRenderer::InitializeClass;
    InstallClassImplementation(ClassID::TrailRenderer, trail);
    // The slot is chosen by the table's type, so each table goes to its own.
    HookSlot<UnusedAssetMeshHooks>::Install(kUnusedAssetHooks);
    HookSlot<ColliderFittingHooks>::Install(kColliderFittingHooks);
    HookSlot<MeshColliderHooks>::Install(kMeshColliderHooks);
    HookSlot<Collider2DFittingHooks>::Install(kCollider2DFittingHooks);
    HookSlot<AnimationRendererHooks>::Install(kAnimationRendererHooks);
    // Static, so the table outlives this call just as the namespace-scope tables do.
    static constexpr SpriteTracerHooks kSpriteTracerHooks{.traceSpriteOutline = &TraceSpriteOutline};
    HookSlot<SpriteTracerHooks>::Install(kSpriteTracerHooks);
    InstallRendererCurveHooks();
}

namespace
{
// Holds addresses only, so it is a constant even though those subsystems are defined elsewhere.
constexpr const EngineSubsystem* kMeshesSubsystemNeeds[] = {&kPlayerManagersSubsystem, &kTexturesSubsystem};
} // namespace

// With constinit the descriptor is filled at compile time and can be read during static
// initialization in other files; an initializer that stops being constant fails to compile.
constinit const EngineSubsystem kMeshesSubsystem = {
    .name = "Meshes", .needs = kMeshesSubsystemNeeds, .install = &InstallMeshClasses};
