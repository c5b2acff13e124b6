#pragma once

// Drawing with another shader than the materials' own: for each material slot the
// replacement sub-shader whose tag value matches the value of the same tag in the active
// sub-shader of the material's shader (any object, with sub-shader 0, when the tag is
// empty). The render loop applies the rule while it builds its records; the renderer here
// draws the camera's utility textures (depth, depth and normals) with it: every pass of the
// matched sub-shader, without lights, lightmaps, batching or queues. Main thread.

#include <cstdint>
#include <span>

#include "Runtime/Graphics/Camera/RenderPaths/RenderLoop.h"
#include "Runtime/Graphics/Camera/VisibleNode.h"

class Shader;

// The first sub-shader of the replacement whose tags hold `tagName` with exactly `value`;
// -1 when none.
int32_t FindReplacementSubShader(const Shader& replacement, int32_t tagName, int32_t value);
// The matching rule for one slot's shader: 0 without a tag, -1 when the slot is not drawn
// (the tag is missing from the shader's active sub-shader, or no replacement sub-shader has
// its value).
int32_t MatchReplacementSubShader(const Shader& replacement, int32_t tagName, bool hasTag,
                                  const Shader* materialShader);

// Draws the nodes with the shader, matched on the tag (empty: every object). The view is the
// current camera's, or the device's current view when no camera is current.
void RenderSceneShaderReplacement(std::span<const VisibleNode> nodes, Shader& shader, const char* tag);
// The same over a built record list, sorted by the records' own sort distances.
void RenderRecordsWithShaderReplacement(std::span<const RenderObjectData> records, Shader& shader,
                                        const char* tag);
