#include "Runtime/Scripting/CoreBindings/PrimitiveCreation.h"

#include <iterator>

#include "Runtime/Core/Objects/Scene/AddComponent.h"

namespace
{
struct PrimitiveKind
{
    const char* name;
    const char* collider;
};

// Indexed by kind. The cylinder has a capsule collider: no collider fits it better.
constexpr PrimitiveKind kPrimitiveKinds[] = {
    {"Sphere", "SphereCollider"}, {"Capsule", "CapsuleCollider"}, {"Cylinder", "CapsuleCollider"},
    {"Cube", "BoxCollider"},      {"Plane", "MeshCollider"},      {"Quad", "MeshCollider"},
};
} // namespace

GameObject* CreatePrimitive(uint32_t kind)
{
    if (kind >= std::size(kPrimitiveKinds))
        return nullptr;
    const PrimitiveKind& primitive = kPrimitiveKinds[kind];
    return &CreateGameObject(primitive.name, "MeshFilter", primitive.collider, "MeshRenderer", nullptr);
}
