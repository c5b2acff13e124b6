/*
 * Looks for a game object's box in a fixed order and reports whether it found geometry. The world
 * query takes a usable renderer's box as it is; otherwise it needs a transform to carry the local
 * box of a mesh, or failing that a sprite, into the world. The local query goes through the
 * renderer's transform info or the mesh and consults no sprite. Failures end in NoBounds, so the
 * caller gets the zero box with false.
 */
#include "Runtime/Graphics/Meshes/GameObjectBounds.h"

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"

namespace
{
// A disabled renderer or inactive object counts as having no renderer, which sends the callers on
// to the mesh.
Renderer* UsableRenderer(GameObject& gameObject)
{
    auto* renderer = static_cast<Renderer*>(gameObject.QueryComponentDerivedFrom(ClassID::Renderer));
    if (renderer == nullptr || !renderer->IsGameObjectActive() || !renderer->GetEnabled())
        return nullptr;
    return renderer;
}

const Mesh* FilterMesh(GameObject& gameObject)
{
    auto* filter = static_cast<MeshFilter*>(gameObject.QueryComponentDerivedFrom(ClassID::MeshFilter));
    return filter != nullptr ? ResolveMesh(filter->GetMeshReference()) : nullptr;
}

// The sprite of the object's SpriteRenderer (exactly that class) when it resolves.
const Sprite* SpriteOf(GameObject& gameObject)
{
    auto* renderer =
        static_cast<SpriteRenderer*>(gameObject.QueryComponentExactClassID(ClassID::SpriteRenderer));
    return renderer != nullptr ? renderer->ResolveSprite() : nullptr;
}

bool NoBounds(AABB& box)
{
    box = AABB(Vector3f::zero, Vector3f::zero);
    return false;
}
} // namespace

bool GetGameObjectWorldBounds(GameObject& gameObject, AABB& box)
{
    if (Renderer* renderer = UsableRenderer(gameObject))
    {
        box = renderer->GetWorldAABB();
        return true;
    }
    Transform* transform = gameObject.QueryComponent<Transform>();
    if (transform == nullptr)
        return NoBounds(box);
    AABB local;
    if (const Mesh* mesh = FilterMesh(gameObject))
        local = mesh->GetLocalAABB();
    else if (const Sprite* sprite = SpriteOf(gameObject))
        local = sprite->GetBounds();
    else
        return NoBounds(box);
    TransformAABBByMatrix(local, transform->GetLocalToWorldMatrix(), box);
    return true;
}

bool GetGameObjectWorldBoundsZeroed(GameObject& gameObject, AABB& box)
{
    box = AABB(Vector3f::zero, Vector3f::zero);
    return GetGameObjectWorldBounds(gameObject, box);
}

bool GetGameObjectLocalBounds(GameObject& gameObject, AABB& box)
{
    Transform* transform = gameObject.QueryComponent<Transform>();
    if (Renderer* renderer = UsableRenderer(gameObject); renderer != nullptr && transform != nullptr)
    {
        renderer->GetWorldAABB(); // refreshes a dirty transform info
        const TransformInfo& info = renderer->GetTransformInfo();
        // worldMatrix takes the renderer's local box to the world and the inverse brings it into
        // the object's space. Where the two cancel out the box is unchanged; a renderer whose
        // matrix differs from the transform's still gets a box in object space.
        TransformAABBByMatrix(info.localAABB, transform->GetWorldToLocalMatrix() * info.worldMatrix, box);
        return true;
    }
    // Also reached with a usable renderer when the transform is missing.
    if (const Mesh* mesh = FilterMesh(gameObject))
    {
        box = mesh->GetLocalAABB();
        return true;
    }
    return NoBounds(box);
}
