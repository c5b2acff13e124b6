#include "Runtime/Scripting/CoreBindings/PrimitiveCreation.h"

#include <iterator>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Graphics/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
// What makes the collider fit the mesh once it is set.
enum class ColliderFitting
{
    kNone,
    kCapsuleHeight,
    kReinitialise,
};

struct PrimitiveKind
{
    const char* name;
    const char* collider;
    const char* mesh;
    ColliderFitting fitting;
};

// Indexed by kind. The cylinder has a capsule collider: no collider fits it better.
constexpr PrimitiveKind kPrimitiveKinds[] = {
    {"Sphere", "SphereCollider", "New-Sphere.fbx", ColliderFitting::kNone},
    {"Capsule", "CapsuleCollider", "New-Capsule.fbx", ColliderFitting::kCapsuleHeight},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx", ColliderFitting::kCapsuleHeight},
    {"Cube", "BoxCollider", "Cube.fbx", ColliderFitting::kReinitialise},
    {"Plane", "MeshCollider", "New-Plane.fbx", ColliderFitting::kReinitialise},
    {"Quad", "MeshCollider", "Quad.fbx", ColliderFitting::kReinitialise},
};

constexpr float kCapsuleHeight = 2.0f;

// A build without the physics module, or a collider class it cannot produce, leaves the
// game object without a collider: then nothing is fitted.
void FitCollider(GameObject& gameObject, ColliderFitting fitting)
{
    switch (fitting)
    {
    case ColliderFitting::kNone:
        break;
    case ColliderFitting::kCapsuleHeight:
        if (Component* capsule = gameObject.QueryComponentDerivedFrom(ClassID::CapsuleCollider))
        {
            if (IPhysics* physics = GetIPhysics())
                physics->SetCapsuleHeight(*capsule, kCapsuleHeight);
        }
        break;
    case ColliderFitting::kReinitialise:
        if (Component* collider = gameObject.QueryComponentDerivedFrom(ClassID::Collider))
            InitializeCreatedObject(*collider);
        break;
    }
}
} // namespace

GameObject* CreatePrimitive(uint32_t kind)
{
    if (kind >= std::size(kPrimitiveKinds))
        return nullptr;
    const PrimitiveKind& primitive = kPrimitiveKinds[kind];
    GameObject& gameObject =
        CreateGameObject(primitive.name, "MeshFilter", primitive.collider, "MeshRenderer", nullptr);
    if (MeshFilter* filter = gameObject.QueryComponent<MeshFilter>())
    {
        Object* mesh = GetBuiltinResourceTable().GetResource(ClassID::Mesh, primitive.mesh);
        filter->SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
    }
    FitCollider(gameObject, primitive.fitting);
    if (Renderer* renderer = gameObject.QueryComponent<Renderer>())
    {
        if (renderer->GetMaterialCount() == 0)
            renderer->SetMaterialCount(1);
        Material* material = Material::GetDefaultDiffuseMaterial();
        renderer->SetMaterial(material != nullptr ? material->GetInstanceID() : 0, 0);
    }
    return &gameObject;
}
