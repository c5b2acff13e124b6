#pragma once

// What the forward path remembers of its previous draw, so that a draw whose state is the
// same joins the open batch instead of setting its pass up again. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Vector4.h"

class MaterialPropertyBlock;
struct PerObjectLighting;

struct ForwardBatchState
{
    uint8_t rendererType = 0;
    int32_t transformType = 0;
    float inverseScale = 1.0f;
    float lodFade = 0.0f;
    // Instance IDs; -1 before the first draw, which never equals a real draw.
    int32_t material = -1;
    int32_t shader = -1;
    int32_t subShaderIndex = -1;
    int32_t lightMode = 0;
    int32_t passIndex = 0;
    // Null never compares equal.
    const PerObjectLighting* lighting = nullptr;
    bool receivesShadows = false;
    int32_t lightmapIndex = -1;
    // (1, 1, 0, 0) for a statically batched renderer, else the renderer's own.
    Vector4f lightmapTilingOffset{1.0f, 1.0f, 0.0f, 0.0f};
    uint32_t customPropertiesHash = 0;
    // The renderer's property overrides; null for none.
    const MaterialPropertyBlock* customProperties = nullptr;
};

// Equal states draw alike: the same pass of the same material and shader, the same lights,
// lightmap and property overrides, near-equal scale and LOD fade. Equal property hashes are
// confirmed by comparing the blocks themselves, since two different blocks may share a hash.
bool operator==(const ForwardBatchState& a, const ForwardBatchState& b);

// Names, shapes and values equal, record by record; two nulls or empty blocks are equal.
bool PropertyBlocksEqual(const MaterialPropertyBlock* a, const MaterialPropertyBlock* b);

// Both present, the same main light, light lists, SH coefficients and near-equal fades.
bool PerObjectLightingEqual(const PerObjectLighting* a, const PerObjectLighting* b);
