// VexelEngine.Renderer, the base of every renderer component: whether it draws, its material
// slots (shared, or the renderer's own instance of slot 0), its sorting order and layer, its
// shadow, lightmap and light-probe settings, its placement and bounds, and drawing it now
// with the pass a script set up.
// Materials that are only stored keep the wrapper's instance ID unchecked, as a serialized
// reference would; the slot count is grown by a single-material setter and only an array
// assignment shrinks it.

#include <cstdint>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Meshes/GameObjectBounds.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/CurrentPassState.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/PropertyBlockOfScript.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/ScriptMatrix.h"

namespace
{
constexpr auto kRendererOf = &ScriptingObjectOfClassOrRaise<Renderer>;

Material* SlotMaterial(const Renderer& renderer, int32_t slot)
{
    return scripting_detail::DereferenceWithClassTest<Material>(renderer.GetMaterial(slot));
}

// The renderer's own copy of slot 0's material, stored into the slot when it differs.
ScriptingObjectPtr GetInstantiatedMaterial(ScriptingObjectPtr self)
{
    Renderer& renderer = *kRendererOf(self);
    if (renderer.GetMaterialCount() == 0)
        return nullptr;
    Material* shared = SlotMaterial(renderer, 0);
    Material* instance = Material::GetInstantiatedMaterial(shared, &renderer, false);
    if (instance != nullptr && instance != shared)
        renderer.SetMaterial(instance->GetInstanceID(), 0);
    return Scripting::GetManagedWrapper(instance);
}

void SetFirstMaterial(ScriptingObjectPtr self, ScriptingObjectPtr material)
{
    Renderer& renderer = *kRendererOf(self);
    if (renderer.GetMaterialCount() <= 1)
        renderer.SetMaterialCount(1);
    int32_t instanceID = 0;
    ScriptingObjectToPPtr<Material>(instanceID, material);
    renderer.SetMaterial(instanceID, 0);
}

ScriptingObjectPtr GetSharedMaterial(ScriptingObjectPtr self)
{
    Renderer& renderer = *kRendererOf(self);
    if (renderer.GetMaterialCount() == 0)
        return nullptr;
    return Scripting::GetManagedWrapper(SlotMaterial(renderer, 0));
}

ScriptingArrayPtr GetSharedMaterials(ScriptingObjectPtr self)
{
    Renderer& renderer = *kRendererOf(self);
    const int32_t count = renderer.GetMaterialCount();
    ScriptingArrayPtr array = NewScriptingArray(GetEngineScriptingClass("Material"), size_t(count));
    for (int32_t slot = 0; slot < count; ++slot)
        SetScriptingArrayObjectElement(array, size_t(slot),
                                       Scripting::GetManagedWrapper(SlotMaterial(renderer, slot)));
    return array;
}

// Every slot's own copy of its material, stored into the slots that still hold the shared one,
// so a second read answers the same instances.
ScriptingArrayPtr GetInstantiatedMaterials(ScriptingObjectPtr self)
{
    Renderer& renderer = *kRendererOf(self);
    const int32_t count = renderer.GetMaterialCount();
    ScriptingArrayPtr array = NewScriptingArray(GetEngineScriptingClass("Material"), size_t(count));
    for (int32_t slot = 0; slot < count; ++slot)
    {
        Material* shared = SlotMaterial(renderer, slot);
        Material* instance = Material::GetInstantiatedMaterial(shared, &renderer, false);
        if (instance != nullptr && instance != shared)
            renderer.SetMaterial(instance->GetInstanceID(), slot);
        SetScriptingArrayObjectElement(array, size_t(slot), Scripting::GetManagedWrapper(instance));
    }
    return array;
}

// A negative slot changes nothing.
void SetSubsetIndex(ScriptingObjectPtr self, int32_t slot, int32_t subMesh)
{
    Renderer& renderer = *kRendererOf(self);
    if (slot >= 0)
        renderer.SetSubsetIndex(slot, subMesh);
}

// Null removes the renderer's block.
void SetPropertyBlock(ScriptingObjectPtr self, ScriptingObjectPtr block)
{
    Renderer& renderer = *kRendererOf(self);
    if (const MaterialPropertyBlock* properties = FindScriptPropertyBlock(block))
        renderer.SetCustomProperties(*properties);
    else
        renderer.ClearCustomProperties();
}

void GetPropertyBlock(ScriptingObjectPtr self, ScriptingObjectPtr block)
{
    Renderer& renderer = *kRendererOf(self);
    MaterialPropertyBlock* properties = FindScriptPropertyBlock(block);
    if (properties == nullptr)
        RaiseNullReferenceException("dest property block is null");
    renderer.GetCustomProperties(*properties);
}

// Elements that are null or not materials leave their slots empty.
void SetSharedMaterials(ScriptingObjectPtr self, ScriptingArrayPtr materials)
{
    Renderer& renderer = *kRendererOf(self);
    if (materials == nullptr)
        RaiseNullReferenceException("material array is null");
    const size_t count = GetScriptingArrayLength(materials);
    renderer.SetMaterialCount(static_cast<int32_t>(count));
    for (size_t slot = 0; slot < count; ++slot)
    {
        const Material* material =
            ScriptingObjectToNative<Material>(ScriptingArrayGetObjectElement(materials, slot));
        renderer.SetMaterial(material != nullptr ? material->GetInstanceID() : 0, static_cast<int32_t>(slot));
    }
}

// The transform a stored reference names (loaded on demand), or null when it names none.
ScriptingObjectPtr TransformWrapper(int32_t instanceID)
{
    Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassIDFromFlags(), ClassID::Transform))
        return nullptr;
    return Scripting::GetManagedWrapper(object);
}

// Only stored: the wrapper's instance ID, neither loaded nor class-tested.
int32_t StoredReference(ScriptingObjectPtr wrapper)
{
    int32_t instanceID = 0;
    ScriptingObjectToPPtr<Transform>(instanceID, wrapper);
    return instanceID;
}

// The placement the renderer draws with: the static batch root's when batched, else its own
// transform's; the identity when there is none.
template <bool worldToLocal> void GetRenderingMatrix(ScriptingObjectPtr self, ScriptMatrix* out)
{
    const Transform* transform = kRendererOf(self)->GetTransformForRendering();
    Matrix4x4f matrix = Matrix4x4f::identity;
    if (transform != nullptr)
        matrix = worldToLocal ? transform->GetWorldToLocalMatrix() : transform->GetLocalToWorldMatrix();
    std::memcpy(out->values, matrix.GetPtr(), sizeof(out->values));
}

// World bounds from the game object's renderer, mesh or sprite; all zero without geometry.
AABB GetWorldBounds(ScriptingObjectPtr self)
{
    Renderer& renderer = *kRendererOf(self);
    AABB box;
    GetGameObjectWorldBoundsZeroed(renderer.GetGameObject(), box);
    return box;
}

// Draws material slot `slot` now with the pass Material.SetPass set up last, placed by the
// renderer's transform (scale split off); the device's view and world matrices are as before
// afterwards. A slot outside the renderer's materials draws nothing.
void RenderNow(ScriptingObjectPtr self, int32_t slot)
{
    Renderer& renderer = *kRendererOf(self);
    if (!HasSelectedPass())
    {
        ErrorString("Render requires material.SetPass before!");
        return;
    }
    GfxDevice& device = *GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    if (slot >= 0 && slot < renderer.GetMaterialCount())
    {
        Matrix4x4f world = Matrix4x4f::identity;
        int32_t transformType = 0;
        if (const Transform* transform = renderer.GetTransformForRendering())
        {
            Matrix4x4f scale;
            float uniformScale = 1.0f;
            transformType = transform->ComputeWorldMatrixSplitScale(world, scale, uniformScale);
        }
        ApplyObjectMatrix(world, transformType);
        renderer.Render(renderer.GetSubsetIndex(slot), *GetCurrentPassState().channels);
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

const ScriptingClassCalls kRenderer("VexelEngine.Renderer");

const ScriptingInternalCall kRendererCalls[] = {
    kRenderer.Call("get_enabled", ScriptingGetter<kRendererOf, &Renderer::GetEnabled>),
    kRenderer.Call("set_enabled", ScriptingSetter<kRendererOf, &Renderer::SetEnabled>),
    kRenderer.Call("get_material", &GetInstantiatedMaterial),
    kRenderer.Call("set_material", &SetFirstMaterial),
    kRenderer.Call("get_sharedMaterial", &GetSharedMaterial),
    kRenderer.Call("set_sharedMaterial", &SetFirstMaterial),
    kRenderer.Call("get_sharedMaterials", &GetSharedMaterials),
    kRenderer.Call("set_sharedMaterials", &SetSharedMaterials),
    kRenderer.Call("get_sortingOrder", [](ScriptingObjectPtr self)
                   { return static_cast<int32_t>(kRendererOf(self)->GetSortingOrder()); }),
    // Stored in 16 bits: 40000 reads back as -25536.
    kRenderer.Call("set_sortingOrder", [](ScriptingObjectPtr self, int32_t order)
                   { kRendererOf(self)->SetSortingOrder(static_cast<int16_t>(order)); }),
    kRenderer.Call("get_materials", &GetInstantiatedMaterials),
    kRenderer.Call("set_materials", &SetSharedMaterials),
    // An unknown name is the default layer, which reads as "".
    kRenderer.Call("get_sortingLayerName", [](ScriptingObjectPtr self)
                   { return NewScriptingString(kRendererOf(self)->GetSortingLayerName()); }),
    kRenderer.Call("set_sortingLayerName", [](ScriptingObjectPtr self, ScriptingStringPtr name)
                   { kRendererOf(self)->SetSortingLayerName(ScriptingStringToStd(name).c_str()); }),
    // -1 for none; 256 and above are logged and leave none.
    kRenderer.Call("get_lightmapIndex", ScriptingGetter<kRendererOf, &Renderer::GetLightmapIndex>),
    kRenderer.Call("set_lightmapIndex", ScriptingSetter<kRendererOf, &Renderer::SetLightmapIndex>),
    kRenderer.Call("SetSubsetIndex", &SetSubsetIndex),
    kRenderer.Call("SetPropertyBlock", &SetPropertyBlock),
    kRenderer.Call("GetPropertyBlock", &GetPropertyBlock),
    kRenderer.Call("get_sortingLayerID", ScriptingGetter<kRendererOf, &Renderer::GetSortingLayerUserID>),
    kRenderer.Call("set_sortingLayerID", ScriptingSetter<kRendererOf, &Renderer::SetSortingLayerUserID>),
    kRenderer.Call("get_castShadows", ScriptingGetter<kRendererOf, &Renderer::GetCastShadows>),
    kRenderer.Call("set_castShadows", ScriptingSetter<kRendererOf, &Renderer::SetCastShadows>),
    kRenderer.Call("get_receiveShadows", ScriptingGetter<kRendererOf, &Renderer::GetReceiveShadows>),
    kRenderer.Call("set_receiveShadows", ScriptingSetter<kRendererOf, &Renderer::SetReceiveShadows>),
    kRenderer.Call("get_useLightProbes", ScriptingGetter<kRendererOf, &Renderer::GetUseLightProbes>),
    kRenderer.Call("set_useLightProbes", ScriptingSetter<kRendererOf, &Renderer::SetUseLightProbes>),
    kRenderer.Call("get_lightProbeAnchor", [](ScriptingObjectPtr self)
                   { return TransformWrapper(kRendererOf(self)->GetLightProbeAnchor()); }),
    kRenderer.Call("set_lightProbeAnchor", [](ScriptingObjectPtr self, ScriptingObjectPtr anchor)
                   { kRendererOf(self)->SetLightProbeAnchor(StoredReference(anchor)); }),
    kRenderer.Call("get_staticBatchRootTransform", [](ScriptingObjectPtr self)
                   { return TransformWrapper(kRendererOf(self)->GetStaticBatchRoot()); }),
    kRenderer.Call("set_staticBatchRootTransform", [](ScriptingObjectPtr self, ScriptingObjectPtr root)
                   { kRendererOf(self)->SetStaticBatchRoot(StoredReference(root)); }),
    kRenderer.Call("get_staticBatchIndex",
                   [](ScriptingObjectPtr self) { return kRendererOf(self)->GetStaticBatchKey(); }),
    kRenderer.Call("get_isPartOfStaticBatch", [](ScriptingObjectPtr self)
                   { return MonoBoolean(kRendererOf(self)->GetStaticBatchKey() != 0 ? 1 : 0); }),
    kRenderer.Call("INTERNAL_get_lightmapTilingOffset",
                   ScriptingGetter<kRendererOf, &Renderer::GetLightmapTilingOffset>),
    kRenderer.Call("INTERNAL_set_lightmapTilingOffset",
                   ScriptingSetter<kRendererOf, &Renderer::SetLightmapTilingOffset>),
    // True while a camera sees the renderer.
    kRenderer.Call("get_isVisible", ScriptingGetter<kRendererOf, &Renderer::IsVisibleInScene>),
    kRenderer.Call("INTERNAL_get_worldToLocalMatrix", &GetRenderingMatrix<true>),
    kRenderer.Call("INTERNAL_get_localToWorldMatrix", &GetRenderingMatrix<false>),
    kRenderer.Call("get_bounds", &GetWorldBounds),
    kRenderer.Call("Render", &RenderNow),
};
} // namespace

void AddRendererInternalCalls()
{
    AddScriptingInternalCalls(kRendererCalls);
}
