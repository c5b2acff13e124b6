/*
 * Once InitializeClass has registered the callback, a will-render message reaches
 * OnWillRenderObject through a static function that casts the receiver back to Tree. The wind is
 * computed anew on each call and left in the renderer's property block, so nothing is kept here
 * between frames.
 */
#include "Runtime/Terrain/Tree.h"

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Camera/WindZone.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"

IMPLEMENT_OBJECT_SERIALIZE(Tree)

template <class TransferFunction> void Tree::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
}

void Tree::OnWillRenderObject()
{
    auto* renderer =
        static_cast<MeshRenderer*>(GetGameObject().QueryComponentExactClassID(ClassID::MeshRenderer));
    if (renderer == nullptr)
        return;
    const Vector4f wind = GetWindManager().ComputeWindForce(renderer->GetWorldAABB());
    // Only the direction is turned into local space; the fourth wind component goes through
    // unchanged.
    const Vector3f local =
        GetGameObject().GetTransform()->InverseTransformDirection(Vector3f(wind.x, wind.y, wind.z));
    const float value[4] = {local.x, local.y, local.z, wind.w};
    static const FastPropertyName windName = InternPropertyName("_Wind");
    MaterialPropertyBlock& block = renderer->GetOrCreateCustomProperties();
    // Emptying the block leaves the wind as its only property, so values set on it earlier do not
    // survive this call. The hash is updated last, when the block has its final content.
    block.Clear();
    block.AddVector(windName, value);
    renderer->UpdateCustomPropertiesHash();
}

namespace
{
void WillRenderObject(Object* receiver, int32_t, MessageData&)
{
    static_cast<Tree*>(receiver)->OnWillRenderObject();
}
} // namespace

void Tree::InitializeClass()
{
    RegisterMessageCallback(ClassID::Tree, kOnWillRenderObject, &WillRenderObject, 0);
}
