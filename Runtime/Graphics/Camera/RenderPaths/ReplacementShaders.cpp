/*
 * Draws visible nodes with one substitute shader, picking its sub-shader by a tag shared with each
 * material's own shader. Both public draw functions, one over nodes and one over render records,
 * collect matching slots into a temporary list, which is then sorted and drawn pass by pass.
 * MatchReplacementSubShader holds the matching rule, and RenderLoop uses it too while preparing
 * its records. Matching, depths and drawing use one tag and one view matrix, both fetched at the
 * start of a call.
 */
#include "Runtime/Graphics/Camera/RenderPaths/ReplacementShaders.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Scene/BaseRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/Assets/SubShader.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"

namespace
{
// One slot to draw. It points at the caller's nodes and lives only for the duration of one call.
struct ReplacementObject
{
    float sortDistance;
    int32_t subShader;
    Material* material;
    const VisibleNode* node;
    Shader* shader;
    int32_t materialIndex;
    uint32_t sortingKey;
};

struct ReplacementTag
{
    int32_t name = 0;
    bool present = false;
};

// A null and an empty tag mean the same: not present, with no tag ID looked up.
ReplacementTag TagOf(const char* tag)
{
    ReplacementTag result;
    result.present = tag != nullptr && tag[0] != '\0';
    if (result.present)
        result.name = ShaderKit::GetShaderTagID(tag);
    return result;
}

// Empty slots and IDs that are not materials fall back to the default material, which may itself
// be null; AddObject then drops the slot.
Material* SlotMaterial(const BaseRenderer& renderer, int32_t slot)
{
    Object* object = InstanceIDToObject(renderer.GetMaterial(slot));
    if (object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Material))
        return static_cast<Material*>(object);
    return Material::GetDefaultDiffuseMaterial();
}

// Appends the slot when the rule gives it a sub-shader.
void AddObject(dynamic_array<ReplacementObject>& objects, Shader& shader, const ReplacementTag& tag,
               const VisibleNode& node, int32_t slot, float sortDistance)
{
    Material* material = SlotMaterial(*node.renderer, slot);
    if (material == nullptr)
        return;
    const int32_t subShader = MatchReplacementSubShader(shader, tag.name, tag.present, material->GetShader());
    if (subShader < 0)
        return;
    objects.push_back(ReplacementObject{sortDistance, subShader, material, &node, &shader, slot,
                                        node.renderer->GetSortingKey()});
}

// The view the objects are drawn from: the current camera's, else the device's own.
Matrix4x4f CurrentWorldToCamera(GfxDevice& device)
{
    // A camera counts only when its class is exactly Camera; no manager, no current camera or
    // another class leads to the device's matrix.
    const RenderManager* manager = GetRenderManager();
    Object* object = manager != nullptr ? InstanceIDToObject(manager->GetCurrentCamera()) : nullptr;
    if (object != nullptr && object->GetClassID() == ClassID::Camera)
        return static_cast<Camera*>(object)->GetWorldToCameraMatrix();
    return device.GetViewMatrix();
}

void RenderReplacementObjects(dynamic_array<ReplacementObject>& objects, const Matrix4x4f& worldToCamera,
                              GfxDevice& device)
{
    // The casts to int16_t keep the signs: key 0x0002FFFF is layer -1, order 2. Read as unsigned,
    // that layer would be 65535 and sort last instead of before layer 0.
    const auto layer = [](uint32_t key) { return static_cast<int16_t>(key & 0xFFFFu); };
    const auto order = [](uint32_t key) { return static_cast<int16_t>(key >> 16); };
    // Sorting layer and order come first, then sub-shader, which keeps equal ones together, and
    // then distance with the larger value first. As larger means nearer, -3 is drawn before -10:
    // front to back within a sub-shader.
    std::sort(objects.begin(), objects.end(),
              [&](const ReplacementObject& a, const ReplacementObject& b)
              {
                  if (layer(a.sortingKey) != layer(b.sortingKey))
                      return layer(a.sortingKey) < layer(b.sortingKey);
                  if (order(a.sortingKey) != order(b.sortingKey))
                      return order(a.sortingKey) < order(b.sortingKey);
                  if (a.subShader != b.subShader)
                      return a.subShader < b.subShader;
                  if (a.sortDistance != b.sortDistance)
                      return a.sortDistance > b.sortDistance;
                  // Repeatable output for the slots of one renderer.
                  return a.materialIndex < b.materialIndex;
              });
    // Set once for all the draws below and not put back afterwards.
    device.SetViewMatrix(worldToCamera);
    for (const ReplacementObject& object : objects)
    {
        device.SetInverseScale(1.0f);
        const ShaderKit::RuntimeShader* form = object.shader->GetParsedForm();
        // Without a tag the rule answers 0 and never looks at the replacement, so a shader with no
        // parsed form or no sub-shaders is first caught here.
        if (form == nullptr || object.subShader >= form->GetSubShaderCount())
            continue;
        const int32_t passes = form->GetSubShader(object.subShader).GetPassCount();
        BaseRenderer& renderer = *object.node->renderer;
        for (int32_t pass = 0; pass < passes; ++pass)
        {
            const VertexChannelMap* channels =
                object.material->SetPassWithShader(pass, object.shader, object.subShader);
            // Null means this pass has nothing to draw with; the later passes are still tried.
            if (channels == nullptr)
                continue;
            ApplyObjectMatrix(object.node->worldMatrix, object.node->transformType);
            // materialIndex is a material slot, which the renderer translates into its subset.
            renderer.Render(renderer.GetSubsetIndex(object.materialIndex), *channels);
        }
    }
}
} // namespace

int32_t FindReplacementSubShader(const Shader& replacement, int32_t tagName, int32_t value)
{
    return replacement.FindSubShaderWithTag(tagName, value);
}

int32_t MatchReplacementSubShader(const Shader& replacement, int32_t tagName, bool hasTag,
                                  const Shader* materialShader)
{
    // Comes before the look at the material's shader, so without a tag even a material with no
    // shader is drawn.
    if (!hasTag)
        return 0;
    const ShaderKit::RuntimeShader* form =
        materialShader != nullptr ? materialShader->GetParsedForm() : nullptr;
    if (form == nullptr)
        return -1;
    // -1 is the answer for a missing tag and must not be searched for. With a value of 7 and
    // replacement sub-shaders tagged 4 and 7, the result is index 1.
    const ShaderTagID value = form->GetTag(tagName, true);
    if (value == -1)
        return -1;
    return FindReplacementSubShader(replacement, tagName, value);
}

void RenderSceneShaderReplacement(std::span<const VisibleNode> nodes, Shader& shader, const char* tag)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const ReplacementTag replacementTag = TagOf(tag);
    const Matrix4x4f worldToCamera = CurrentWorldToCamera(*device);
    dynamic_array<ReplacementObject> objects(kMemTempAlloc);
    // Only a starting size, 10 entries for 40 nodes; push_back grows the list when more slots
    // match.
    objects.reserve(nodes.size() / 4);
    for (const VisibleNode& node : nodes)
    {
        const Vector3f& centre = node.worldAABB.m_Center;
        // View-space z of the bounds centre, larger when nearer. Unlike the render loop's records,
        // it has no sorting fudge taken off.
        const float viewZ = worldToCamera.Get(2, 0) * centre.x + worldToCamera.Get(2, 1) * centre.y +
                            worldToCamera.Get(2, 2) * centre.z + worldToCamera.Get(2, 3);
        const int32_t slots = node.renderer->GetMaterialCount();
        for (int32_t slot = 0; slot < slots; ++slot)
            AddObject(objects, shader, replacementTag, node, slot, viewZ);
    }
    RenderReplacementObjects(objects, worldToCamera, *device);
}

void RenderRecordsWithShaderReplacement(std::span<const RenderObjectData> records, Shader& shader,
                                        const char* tag)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const ReplacementTag replacementTag = TagOf(tag);
    const Matrix4x4f worldToCamera = CurrentWorldToCamera(*device);
    dynamic_array<ReplacementObject> objects(kMemTempAlloc);
    objects.reserve(records.size() / 4);
    // Takes only the node, slot and sort distance from a record; material and sub-shader are
    // looked up afresh for this shader and tag. The records' nodes must therefore still be alive,
    // which ties the call to the lifetime of the cull results.
    for (const RenderObjectData& record : records)
        if (record.node != nullptr)
            AddObject(objects, shader, replacementTag, *record.node, record.materialIndex,
                      record.sortDistance);
    RenderReplacementObjects(objects, worldToCamera, *device);
}
