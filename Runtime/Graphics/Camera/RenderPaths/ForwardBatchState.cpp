/*
 * Decides whether two draws are alike enough to share one pass set-up. The state comparison tests
 * plain fields first and goes on to lights and property blocks only when those match. When in
 * doubt the answer is unequal, which costs a batch but does not draw with wrong state.
 */
#include "Runtime/Graphics/Camera/RenderPaths/ForwardBatchState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Graphics/Camera/RenderPaths/PerObjectLighting.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"

namespace
{
constexpr float kScaleEpsilon = 0.000001f;
constexpr float kFadeEpsilon = 0.000001f;
// LOD fades closer than one sixteenth draw alike.
constexpr float kLODFadeEpsilon = 0.0625f;

bool IsEmpty(const MaterialPropertyBlock* block)
{
    return block == nullptr || block->IsEmpty();
}
} // namespace

bool PropertyBlocksEqual(const MaterialPropertyBlock* a, const MaterialPropertyBlock* b)
{
    // From here on both blocks are present and hold records.
    if (IsEmpty(a) || IsEmpty(b))
        return IsEmpty(a) && IsEmpty(b);
    if (a == b)
        return true;
    const MaterialPropertyBlock::Records& recordsA = a->GetRecords();
    const MaterialPropertyBlock::Records& recordsB = b->GetRecords();
    if (recordsA.size() != recordsB.size())
        return false;
    // Records are compared by position, so the same properties stored in another order count as
    // different.
    for (size_t i = 0; i < recordsA.size(); ++i)
    {
        const PropertyBlockRecord& ra = recordsA[i];
        const PropertyBlockRecord& rb = recordsB[i];
        if (ra.nameID != rb.nameID || ra.rows != rb.rows || ra.cols != rb.cols || ra.texDim != rb.texDim ||
            ra.arraySize != rb.arraySize)
            return false;
        // Bitwise: texture IDs live in the value words too.
        const size_t words = static_cast<size_t>(ra.rows) * ra.cols * static_cast<size_t>(ra.arraySize);
        // Offsets may differ between the blocks; only the words they lead to count. A 4 by 4
        // matrix array of 2 compares 32 words, or 128 bytes.
        if (std::memcmp(a->GetValues().data() + ra.offset, b->GetValues().data() + rb.offset,
                        words * sizeof(float)) != 0)
            return false;
    }
    return true;
}

bool PerObjectLightingEqual(const PerObjectLighting* a, const PerObjectLighting* b)
{
    // Two nulls are unequal as well, so draws without lighting data do not join.
    if (a == nullptr || b == nullptr)
        return false;
    if (a->mainLight != b->mainLight || a->pixelLightCount != b->pixelLightCount ||
        a->vertexLightCount != b->vertexLightCount)
        return false;
    // One list holds both kinds: 2 pixel and 3 vertex lights compare the first 5 entries, in
    // order.
    const int32_t lights = a->pixelLightCount + a->vertexLightCount;
    if (!std::equal(a->GetLights(), a->GetLights() + lights, b->GetLights()))
        return false;
    if (!std::equal(std::begin(a->sh), std::end(a->sh), std::begin(b->sh)))
        return false;
    return std::fabs(a->lastPixelLightFade - b->lastPixelLightFade) < kFadeEpsilon &&
           std::fabs(a->lastVertexLightFade - b->lastVertexLightFade) < kFadeEpsilon;
}

bool operator==(const ForwardBatchState& a, const ForwardBatchState& b)
{
    // The tolerances do not chain: LOD fade 0.50 matches 0.55 and 0.55 matches 0.60, yet 0.50 does
    // not match 0.60. A NaN scale or fade matches nothing, not even itself.
    return a.material == b.material && a.shader == b.shader && a.rendererType == b.rendererType &&
           a.transformType == b.transformType && a.subShaderIndex == b.subShaderIndex &&
           a.lightMode == b.lightMode && a.passIndex == b.passIndex &&
           a.receivesShadows == b.receivesShadows && a.lightmapIndex == b.lightmapIndex &&
           a.lightmapTilingOffset == b.lightmapTilingOffset &&
           a.customPropertiesHash == b.customPropertiesHash &&
           std::fabs(a.inverseScale - b.inverseScale) < kScaleEpsilon &&
           std::fabs(a.lodFade - b.lodFade) < kLODFadeEpsilon &&
           PerObjectLightingEqual(a.lighting, b.lighting) &&
           PropertyBlocksEqual(a.customProperties, b.customProperties);
}
