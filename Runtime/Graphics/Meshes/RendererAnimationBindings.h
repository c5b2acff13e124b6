#pragma once

// The renderers' custom animation bindings (Runtime/Animation/AnimationBinding.h), registered by their class
// set-up and released by their clean-up. Main thread.
//  - Renderer (class 25, type 21): object-reference curves "m_Materials.Array.data[n]" swap
//    the renderer's material n (a Material, class 21).
//  - Renderer (class 25, type 22): float curves "material.<property>" (a float) or
//    "material.<property>.<letter>" (r, g, b, a: a colour component; x, y, z, w: a vector
//    component) write the renderer's own property block, never its shared materials. The
//    attribute is the property name's 28-bit hash with the component in bits 28-29 and the
//    kind in bits 30-31 (kMaterialBindingVector, kMaterialBindingColor, kMaterialBindingFloat);
//    the bound value keeps the property ID in place of the hash, 0x0FFFFFFF when no
//    property has the name (such a value reads 0 and writes nothing).
//  - SkinnedMeshRenderer (class 137, type 20): float curves "blendShape.<channel>" drive a
//    blend-shape weight; the attribute is the CRC-32 of the channel name, as the mesh stores it.
//    The serialized form of a weight is "m_BlendShapeWeights.Array.data[n]".

#include <cstdint>

constexpr int32_t kRendererMaterialReferenceBinding = 21;
constexpr int32_t kRendererMaterialPropertyBinding = 22;
constexpr int32_t kBlendShapeWeightBinding = 20;

enum MaterialBindingKind : uint32_t
{
    kMaterialBindingVector = 0,
    kMaterialBindingColor = 1,
    kMaterialBindingFloat = 2,
};

constexpr uint32_t MaterialBindingKey(uint32_t nameHash, int32_t component, MaterialBindingKind kind)
{
    return (nameHash & 0x0FFFFFFFu) | (static_cast<uint32_t>(component) << 28) |
           (static_cast<uint32_t>(kind) << 30);
}

// Renderer::InitializeClass / CleanupClass: the two renderer bindings, in key order.
void RegisterRendererAnimationBindings();
void ReleaseRendererAnimationBindings();
// SkinnedMeshRenderer::InitializeClass / CleanupClass.
void RegisterBlendShapeAnimationBinding();
void ReleaseBlendShapeAnimationBinding();
