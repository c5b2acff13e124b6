/*
 * Supplies the animation curve binder with the functions it needs to write material values and
 * blend-shape weights on renderers. A property name is first turned into a small slot number,
 * which the bound curve keeps and later hands back with each value. Material values go into a
 * material copy owned by the renderer, not into a property block. The setters return false when
 * nothing could be written.
 */
#include "Runtime/Graphics/Meshes/RendererCurveHooks.h"

#include <cstdint>

#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"

namespace
{
// A bound curve keeps 24 bits for its property, too few for a property ID with its kind
// bits: it keeps the position of the ID in this list instead. Main thread only.
dynamic_array<int32_t>& BoundPropertyIDs()
{
    // Created on first use and never deleted. Entries are only appended, so a slot held by a curve
    // keeps its meaning.
    static dynamic_array<int32_t>* ids = new dynamic_array<int32_t>(kMemAnimation);
    return *ids;
}

// Slots run from 0 to 0xfffffe, so each fits in 24 bits and 0xffffff is never handed out.
constexpr int32_t kMaxBoundProperties = 0xffffff;

// Reuses the slot of an ID already listed: binding A, B, then A again gives 0, 1, 0. A full list
// gives -1, which SetMaterialValue refuses.
int32_t BoundPropertySlot(const char* name)
{
    FastPropertyName property;
    const int32_t id = property.Init(name);
    dynamic_array<int32_t>& ids = BoundPropertyIDs();
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id)
            return static_cast<int32_t>(i);
    if (ids.size() >= static_cast<size_t>(kMaxBoundProperties))
        return -1;
    ids.push_back(id);
    return static_cast<int32_t>(ids.size() - 1);
}

// Null when the ID resolves to nothing or to an object that is not a material.
Material* ResolveMaterial(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Material)
               ? static_cast<Material*>(object)
               : nullptr;
}

// Writes one component of one property on the material at materialIndex. The object must be a
// renderer, as the cast is unchecked.
bool SetMaterialValue(Object& object, uintptr_t materialIndex, uint32_t kind, int32_t slot, int32_t component,
                      float value)
{
    auto& renderer = static_cast<Renderer&>(object);
    const dynamic_array<int32_t>& ids = BoundPropertyIDs();
    if (materialIndex >= static_cast<uintptr_t>(renderer.GetMaterialCount()) || slot < 0 ||
        static_cast<size_t>(slot) >= ids.size())
        return false;
    const int32_t materialSlot = static_cast<int32_t>(materialIndex);
    Material* shared = ResolveMaterial(renderer.GetMaterial(materialSlot));
    // Animation writes into the renderer's own copy on purpose: no warning about copies.
    Material* own = Material::GetInstantiatedMaterial(shared, &renderer, true);
    if (own == nullptr)
        return false;
    // The first write puts the renderer's copy into the slot; later writes that get the same
    // material back leave the slot alone.
    if (own != shared)
        renderer.SetMaterial(own->GetInstanceID(), materialSlot);
    FastPropertyName property;
    property.index = ids[static_cast<size_t>(slot)];
    switch (kind)
    {
    case kBindMaterialFloat:
        own->SetFloat(property, value);
        return true;
    case kBindMaterialColor:
        own->SetColorComponent(property, component, value);
        return true;
    case kBindMaterialScaleAndOffset:
        own->SetTextureScaleOffsetComponent(property, component, value);
        return true;
    default:
        return false;
    }
}

// Blend-shape weights live on skinned mesh renderers only, by the channels of their mesh.
SkinnedMeshRenderer* AsSkinned(Object& renderer)
{
    return renderer.GetClassID() == ClassID::SkinnedMeshRenderer
               ? static_cast<SkinnedMeshRenderer*>(&renderer)
               : nullptr;
}

// Gives -1 for a renderer that is not skinned, has no cached mesh or lacks the channel.
int32_t BlendShapeIndex(Object& renderer, const char* channel)
{
    const SkinnedMeshRenderer* skinned = AsSkinned(renderer);
    const Mesh* mesh = skinned != nullptr ? skinned->GetCachedMesh() : nullptr;
    return mesh != nullptr ? mesh->GetBlendShapeData().FindChannelByName(channel) : -1;
}

// The index is checked again on each write, against the renderer's current channel count.
bool SetBlendShapeWeight(Object& renderer, int32_t index, float weight)
{
    SkinnedMeshRenderer* skinned = AsSkinned(renderer);
    if (skinned == nullptr || index < 0 || index >= skinned->GetBlendShapeChannelCount())
        return false;
    skinned->SetBlendShapeWeight(index, weight);
    return true;
}

constexpr CurveBindingRendererHooks kRendererCurveHooks{
    .propertyID = &BoundPropertySlot,
    .setMaterialValue = &SetMaterialValue,
    .blendShapeIndex = &BlendShapeIndex,
    .setBlendShapeWeight = &SetBlendShapeWeight,
};
} // namespace

void InstallRendererCurveHooks()
{
    HookSlot<CurveBindingRendererHooks>::Install(kRendererCurveHooks);
}
