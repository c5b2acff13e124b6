#pragma once

// The forward path's shadows: rendering the map of each shadowed light the visible
// receivers need, turning a directional light's map into a screen-space shadow texture where
// the device collects shadows so (the receivers drawn with their shadow-collector passes,
// then blurred for soft shadows), and what the shadow-receiving programs of one light are
// handed: the shadow matrix and map, the light's position and range, the fade values and the
// four sampling offsets. Main thread.

#include <cstdint>
#include <span>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderLoop.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowMaps.h"

class Camera;
class Light;
class RenderTexture;
struct CulledLight;
struct ShadowCullData;

// zeroFade (dual lightmaps): "_LightShadowData" keeps no distance fade.
void SetupShadowMapShaderParams(const Camera& camera, const Light& light, RenderTexture* shadowMap,
                                const Matrix4x4f& worldToShadow, bool zeroFade);

// One shadowed light of a forward run: the main shadowed light or one local shadow light.
struct ShadowLightEntry
{
    const CulledLight* light = nullptr;
    // The shadow map or screen-space shadow texture, borrowed from the pool; null until
    // rendered, or when none could be made.
    RenderTexture* texture = nullptr;
    Matrix4x4f worldToShadow = Matrix4x4f::identity;
    // Of the receivers the light shadows.
    MinMaxAABB receiverBounds;
};

// The records of a forward run and which of them lie in the shadow range.
struct ShadowReceiverList
{
    RenderLoop& loop;
    const RenderObjectDataList& objects;
    std::span<const int32_t> receivers;
};

// Renders the entry's map (its box grown by the caller) with the light's depth or cube
// keywords; a directional light's map becomes the screen-space texture where the device
// collects shadows so. The keywords are left off. `cullData` is the run's own copy, which
// the map's cascades are written into.
void RenderShadowMapForLight(const ShadowReceiverList& run, ShadowLightEntry& entry, ShadowCullData& cullData,
                             bool softBlurAllowed, bool dualLightmaps, bool clear);

// The receivers drawn with their shadow-collector passes into a screen-sized texture from the
// pool, cleared to white; the map goes back to the pool, and a soft light's result is blurred
// when allowed. Null when no texture could be had: the light then draws unshadowed.
RenderTexture* CollectScreenSpaceShadows(const ShadowReceiverList& run, RenderTexture* shadowMap,
                                         const Light& light, const Matrix4x4f matrices[kMaxShadowCascades],
                                         const ShadowCullData& cullData, bool softBlurAllowed,
                                         bool dualLightmaps, bool clear);

// Sort entry of one receiver with a collector pass: word 0 the batching identifier, the
// transform kind and the quantised depth of its box centre as the caster keys; word 1 the
// material's collector key; then its record.
struct ShadowCollectorKey
{
    uint32_t word0 = 0;
    uint32_t word1 = 0;
    uint32_t objectIndex = 0;
};
static_assert(sizeof(ShadowCollectorKey) == 12);

// Fills `keys` (room for every receiver) sorted by word 1, then word 0; answers their count.
size_t BuildShadowCollectorKeys(const ShadowReceiverList& run, ShadowCollectorKey* keys);
