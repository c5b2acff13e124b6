#pragma once

// The deferred-lighting path (light pre-pass), which draws the opaque list of a camera on
// the deferred rendering path in three stages on screen-sized temporary textures: a base
// pass writes every object's normals into a normals buffer and tags its pixels in the
// stencil buffer (its lighting class, whether it lies beyond the shadow distance, and the
// layer bits of the lights' culling masks); a lighting stage adds up every light into a
// light buffer, each drawn as a screen quad or as its volume mesh with its shadows and the
// stencil tests; a final pass draws every object again with its "PREPASSFINAL" passes,
// which read the light buffer. Records whose shader has no pre-pass sub-shader are handed
// back for the forward path. The path also makes the camera's depth texture and, when the
// camera asks, the combined depth-normals texture. Every texture it makes is kept by the
// render loop until the camera finishes. Main thread.

#include <cstdint>

#include "Runtime/Graphics/Camera/RenderPaths/RenderLoop.h"

class Camera;
class LightManager;
class RenderTexture;
struct CulledLight;
struct CulledLightSet;

// What the lighting stage makes of the lights' culling masks: the first four layers (from
// layer 0 up) that some light excludes get stencil bits 3, 2, 1 and 0 in that order; every
// other layer gets none.
struct LayerStencilBits
{
    uint8_t bits[32] = {};
    // Layers that at least one light leaves unlit.
    uint32_t excludedLayers = 0;
};

// From the culling masks of the lights registered with the manager; a mask of 0 counts for
// nothing.
LayerStencilBits BuildLayerStencilBits(const LightManager& lights);
// The table of a mask of excluded layers.
LayerStencilBits MakeLayerStencilBits(uint32_t excludedLayers);
// The stencil bits of the layers the mask excludes.
uint8_t ExcludedLayerStencilBits(const LayerStencilBits& layers, uint32_t cullingMask);

// The stencil value the base pass writes for an object: 0x80 when it is lightmapped (or
// lit by light probes in their place), else 0xC0; 0x20 when it lies wholly beyond the
// shadow distance; its layer's bit.
struct PrePassStencilInput
{
    bool lightmapped = false;
    bool probeLit = false;
    bool beyondShadowDistance = false;
    int32_t layer = 0;
};
uint8_t PrePassStencilValue(const LayerStencilBits& layers, const PrePassStencilInput& object);

// How a light is drawn into the light buffer: directional lights and volumes that reach
// both the near and the far plane as a screen quad, a point light as a sphere (the finer
// one when it covers more than a quarter of the viewport's height), a spot light as a
// pyramid.
enum class PrePassLightShape
{
    kQuad,
    kIcosphere,
    kIcosahedron,
    kPyramid,
};
PrePassLightShape ChoosePrePassLightShape(const CulledLight& light);
// The built-in mesh of a volume shape.
const char* PrePassLightMeshName(PrePassLightShape shape);

// The light passes of a light of the lightmapping kind: each pass's extra stencil bits
// (0x40 selects the pixels of objects drawn without lightmaps). Kind 0 one pass with 0;
// kind 1 one pass with 0x40, or with dual lightmaps two passes (0x40, then 0: lightmapped
// pixels within the shadow distance); kind 2 two passes.
struct PrePassLightPasses
{
    int32_t count = 1;
    uint8_t extraBits[2] = {};
};
PrePassLightPasses GetPrePassLightPasses(int32_t lightmappingKind, bool dualLightmaps);

// What the pre-pass hands the rest of the camera's render; the textures are the render
// loop's until the camera finishes.
struct PrePassResults
{
    // The records it did not draw, for the forward path: the loop's own list, valid until
    // its next render.
    const RenderObjectDataList* forwardObjects = nullptr;
    RenderTexture* depthTexture = nullptr;
    RenderTexture* depthNormalsTexture = nullptr;
    // The main light's screen-space shadows, when it has any.
    RenderTexture* screenSpaceShadows = nullptr;
    // The depth texture is a depth-format texture of its own (not the normals buffer).
    bool depthTextureIsOwn = false;
};

// The path's working lists of one render loop, kept between renders so that a steady scene
// allocates nothing.
PrePassLoopStorage* CreatePrePassLoopStorage();
// Null is ignored.
void DestroyPrePassLoopStorage(PrePassLoopStorage* storage);

// Runs the pre-pass over the loop's opaque list, which it sorts in place (sorting layer,
// sorting order, queue, lightmap, static batch descending, material, nearest first), and
// draws the final pass into the camera's target.
void DoPrePassRenderLoop(RenderLoop& loop, RenderObjectDataList& objects, const CulledLightSet& lights,
                         bool linear, PrePassResults& results);

// After the forward path drew a list in a deferred camera: the list into the depth texture
// (depth texture mode bit 1, transparent list only, and only where the device samples depth
// textures) and into the depth-normals texture (mode bit 2), each by replacement on
// "RenderType"; then the camera's target is made current again.
void RenderForwardObjectsIntoDepthTextures(Camera& camera, const PrePassResults& results,
                                           const RenderObjectDataList& records, bool transparent);
