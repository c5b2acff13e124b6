#pragma once

// Shadow maps: the cascade splits of a directional light, the size, format and memory budget
// of a light's map, the cascade tiles, the caster sort keys, the shadow keywords and the
// cascade shader values. Main thread.

#include <cstdint>
#include <span>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"

class BaseRenderer;
class DrawBatcher;
class VertexChannelMap;
struct GraphicsCaps;
struct ShadowCaster;
struct QualitySetting;

struct ShadowKeywords
{
    ShaderKeyword off;
    ShaderKeyword depth;
    ShaderKeyword screen;
    ShaderKeyword cube;
    ShaderKeyword soft;
    ShaderKeyword splitSpheres;
    ShaderKeyword native;
};
// Registered once, in this order.
const ShadowKeywords& RegisterShadowKeywords();
// "SHADOWS_OFF" on, the other shadow keywords off.
void SetShadowsOffKeywords();
void SetShadowKeywords(int32_t lightType, int32_t shadowType, bool screenSpace, bool softAllowed);
// Shader level 20 or more, render textures, cube-map targets, depth textures and
// non-power-of-two textures.
bool DeviceSupportsShadows();

constexpr int32_t kMaxShadowCascades = 4;

// distances[0] = near, distances[count] = far; fractions from 0 to 1 between, each cascade
// twice as deep as the one before (1/3 for two; 1/15, 3/15, 7/15 for four).
void ComputeCascadeSplits(float nearDistance, float farDistance, int32_t count,
                          float distances[kMaxShadowCascades + 1], float fractions[kMaxShadowCascades + 1]);
// The entries after count grow by 10% each.
void PadCascadeSplits(int32_t count, float distances[kMaxShadowCascades + 1],
                      float fractions[kMaxShadowCascades + 1]);
// The quality level's cascades for a directional light seen in perspective (one on the GLES
// devices), else one.
int32_t GetShadowCascadeCount(int32_t lightType, bool orthographicCamera, const QualitySetting& quality,
                              const GraphicsCaps& caps);

struct ShadowMapSize
{
    int32_t width = 0;
    int32_t height = 0;
};
// From the viewport, the light's screen rectangle (fractions of it), the resolution shift
// and the device's limits; two cascades make the map half as high.
ShadowMapSize CalculateShadowMapSize(int32_t lightType, float viewWidth, float viewHeight,
                                     const Rectf& lightRect, int32_t resolutionShift, int32_t cascadeCount,
                                     const GraphicsCaps& caps);
// The render-texture format code of the light's map; -1 when the device cannot draw it.
int32_t ChooseShadowMapFormat(int32_t lightType, const GraphicsCaps& caps);
// Halves the size until its estimate fits 30% of the graphics memory left beside usedBytes;
// false when a side ends below 5.
bool FitShadowMapToMemoryBudget(ShadowMapSize& size, int32_t format, bool cube, int64_t usedBytes,
                                const GraphicsCaps& caps);

// The clip distances of a light's shadow projection: a spot from 0.04 of its range to the
// range; a point light's cube faces from 0.01 (less for a range below 1) to 1.01 ranges.
void GetSpotShadowClip(float range, float& nearClip, float& farClip);
void GetPointShadowClip(float range, float& nearClip, float& farClip);
constexpr int32_t kPointShadowFaceCount = 6;

// The view of a camera at `eye` whose right, up and forward axes are the given unit vectors
// (it looks along forward).
Matrix4x4f GetShadowViewFromBasis(const Vector3f& eye, const Vector3f& right, const Vector3f& up,
                                  const Vector3f& forward);
// The view of cube face 0 to 5 (+x, -x, +y, -y, +z, -z, looking out of the light at
// position) in the device's cube-face convention: up is -y, except +z up for +y and -z up
// for -y.
Matrix4x4f GetPointShadowFaceView(int32_t face, const Vector3f& position);
// Each caster's mask: 1 when its box passes the four side planes of the face's world-to-clip
// matrix, else 0.
void MarkCastersForCubeFace(std::span<ShadowCaster> casters, const Matrix4x4f& faceWorldToClip);

// Stable fit: each caster starts in every cascade and leaves cascade c when, across the light
// (along right and up), its box centre is farther from the cascade sphere's centre than the
// sphere's radius plus the length of the box's extents. spheres: centre and radius.
void AssignCastersToCascadeSpheres(std::span<ShadowCaster> casters, int32_t cascadeCount,
                                   const Vector4f spheres[], const Vector3f& lightRight,
                                   const Vector3f& lightUp);

// Columns and rows of the cascade tiles: 2 x 1 for two, 2 x 2 for four, else 1 x 1.
void GetCascadeGrid(int32_t cascadeCount, int32_t& columns, int32_t& rows);
// The pixel rectangle cascade c draws into; a single cascade keeps a one-pixel border.
RectInt GetCascadeViewport(int32_t cascade, int32_t cascadeCount, int32_t width, int32_t height);

// Clip space to texture space: scale by 0.5, then move by 0.5 on x, y and z.
Matrix4x4f GetShadowBiasMatrix();
// Texture space of the whole map to cascade c's tile of it.
Matrix4x4f GetCascadeTileMatrix(int32_t cascade, int32_t cascadeCount);

// Sort entry of one caster part: word 0 holds the batching identifier (bits 16-31), the
// transform kind (bits 14-15) and the quantised depth (bits 0-13); word 1 the material's key.
struct ShadowCasterSortKey
{
    uint32_t word0 = 0;
    uint32_t word1 = 0;
    int32_t casterIndex = 0;
    int32_t partIndex = 0;
};
static_assert(sizeof(ShadowCasterSortKey) == 16);
constexpr uint32_t kShadowDepthBits = 0x3fff;
// Depth 0..1 to 0..16383: negative or NaN counts as 0, 1 or more (or infinity) as 16383.
uint32_t QuantizeShadowCasterDepth(float depth);
// The point's clip depth under the matrix, quantised: on or behind the eye plane (w 0 or
// less) it counts as 0, as a negative or NaN depth does.
uint32_t QuantizeClipDepth(const Matrix4x4f& worldToClip, const Vector3f& point);
// The 16 bits that group a renderer's draws in the shadow keys: its mesh buffer's.
uint32_t GetShadowBatchingIdentifier(BaseRenderer& renderer);
uint32_t MakeShadowKeyWord0(uint32_t batchingIdentifier, uint32_t transformKind, uint32_t depthBits);
uint32_t MakeShadowCasterKeyWord0(uint32_t batchingIdentifier, uint32_t transformKind, float depth);
// Ascending by word 1, then word 0.
bool ShadowCasterKeyLess(const ShadowCasterSortKey& a, const ShadowCasterSortKey& b);

// One shadow pass's draw of a renderer's subset: through the batcher for a renderer
// component, at once for a one-frame renderer.
void AddShadowPassDraw(DrawBatcher& batcher, BaseRenderer& renderer, int32_t subset,
                       const VertexChannelMap& channels, const Matrix4x4f& matrix, int32_t transformType);

// "_World2Shadow1" to 3, the split near and far distances, the split spheres and their
// squared radii.
void SetCascadeShaderParams(const Matrix4x4f matrices[kMaxShadowCascades],
                            const float splitDistances[kMaxShadowCascades + 1],
                            const Vector4f spheres[kMaxShadowCascades]);
