/*
 * Computes the sizes, splits, matrices, masks and sort keys behind a light's shadow map, and sets
 * the shader keywords and values that go with them. A map's size is worked out from the view, then
 * halved by the budget check using the format chosen for the light. Cascade splits are computed,
 * padded to five entries and only then handed to the shader values; the viewport and the tile
 * matrix share one grid, so drawing and sampling meet in the same tile. Caster masks and key words
 * feed the sorted caster draws. Shared state is the global keyword set and the builtin shader
 * values, plus two tables filled on first use.
 */
#include "Runtime/Graphics/Camera/RenderPaths/ShadowMaps.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowCulling.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Scene/BaseRenderer.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/Image/RenderTextureFormat.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// Devices whose shadow maps hold one cascade whatever the quality level asks.
constexpr int32_t kSingleCascadeRendererKinds[] = {8, 11, 12};
// From this amount up, CalculateShadowMapSize doubles its caps: 4096 instead of 2048 for
// directional lights, 2048 instead of 1024 for spots, 1024 instead of 512 for point lights. The
// device's own limits still apply on top.
constexpr float kBigGraphicsMemoryMB = 480.0f;

// Rounds up: 7296 gives 8192, while an exact power stays as it is. Zero and negative values give
// 1.
int32_t NextPowerOfTwo(int32_t value)
{
    int32_t result = 1;
    // The bound at 1 << 30 ends the loop before another shift could overflow a signed 32-bit
    // integer.
    while (result < value && result < (1 << 30))
        result <<= 1;
    return result;
}

int32_t CascadeParamIndex(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property.GetBuiltinIndex();
}

// Positions in the builtin value arrays. The world2Shadow entries index the matrices, the others
// the vectors.
struct CascadeParamIndices
{
    // Entry i belongs to cascade i + 1; cascade 0 has no entry here.
    int32_t world2Shadow[3];
    int32_t splitsNear;
    int32_t splitsFar;
    int32_t spheres[kMaxShadowCascades];
    int32_t sqRadii;
};

const CascadeParamIndices& CascadeParams()
{
    // Looked up once, on the first call. The initialisers are matched to the fields by position,
    // so both orders must change together.
    static const CascadeParamIndices s_Indices{
        {CascadeParamIndex("_World2Shadow1"), CascadeParamIndex("_World2Shadow2"),
         CascadeParamIndex("_World2Shadow3")},
        CascadeParamIndex("_LightSplitsNear"),
        CascadeParamIndex("_LightSplitsFar"),
        {CascadeParamIndex("vexel_ShadowSplitSpheres0"), CascadeParamIndex("vexel_ShadowSplitSpheres1"),
         CascadeParamIndex("vexel_ShadowSplitSpheres2"), CascadeParamIndex("vexel_ShadowSplitSpheres3")},
        CascadeParamIndex("vexel_ShadowSplitSqRadii")};
    return s_Indices;
}

// Returns the setting's raw value, not a yes or no: SetShadowKeywords compares it with 1 for
// stable fit. Without quality settings it is 0, which leaves the split spheres off.
int32_t StableFitProjection()
{
    const QualitySettings* quality = TryGetQualitySettings();
    return quality != nullptr ? quality->GetCurrent().shadowProjection : 0;
}
} // namespace

const ShadowKeywords& RegisterShadowKeywords()
{
    // Filled by position, and the fields share one type: swapping two names would still compile
    // but would switch the wrong keywords.
    static const ShadowKeywords s_Keywords{
        GetOrCreateShaderKeyword("SHADOWS_OFF"),    GetOrCreateShaderKeyword("SHADOWS_DEPTH"),
        GetOrCreateShaderKeyword("SHADOWS_SCREEN"), GetOrCreateShaderKeyword("SHADOWS_CUBE"),
        GetOrCreateShaderKeyword("SHADOWS_SOFT"),   GetOrCreateShaderKeyword("SHADOWS_SPLIT_SPHERES"),
        GetOrCreateShaderKeyword("SHADOWS_NATIVE")};
    return s_Keywords;
}

void SetShadowsOffKeywords()
{
    const ShadowKeywords& k = RegisterShadowKeywords();
    ShaderKeywordSet& set = GlobalShaderKeywordSet();
    set.Enable(k.off);
    // A keyword added to ShadowKeywords belongs in this list too, or it would stay on from the
    // light before.
    for (const ShaderKeyword keyword : {k.depth, k.screen, k.cube, k.soft, k.splitSpheres, k.native})
        set.Disable(keyword);
}

// The keyword set is global and keeps what the previous light left, so each branch turns one of
// screen, cube and depth on and explicitly turns the other two off.
void SetShadowKeywords(int32_t lightType, int32_t shadowType, bool screenSpace, bool softAllowed)
{
    const ShadowKeywords& k = RegisterShadowKeywords();
    const GraphicsCaps& caps = GetGraphicsCaps();
    ShaderKeywordSet& set = GlobalShaderKeywordSet();
    // Cleared before the branches because the point light branch never touches it; a native state
    // left by an earlier light would otherwise survive.
    set.Disable(k.native);
    set.Disable(k.off);
    auto apply = [&set](ShaderKeyword keyword, bool on)
    {
        if (on)
            set.Enable(keyword);
        else
            set.Disable(keyword);
    };
    apply(k.soft, shadowType == 2 && softAllowed);
    // Split spheres need all three: shadows on, a directional light and stable fit. Under close
    // fit the shader has no bounding spheres to select cascades by.
    apply(k.splitSpheres, shadowType != 0 && lightType == Light::kDirectional && StableFitProjection() == 1);
    if (screenSpace)
    {
        apply(k.screen, true);
        apply(k.depth, false);
        apply(k.cube, false);
        apply(k.native, caps.hasNativeShadowMap && !caps.hasScreenSpaceShadows);
    }
    else if (lightType == Light::kPoint)
    {
        apply(k.cube, true);
        apply(k.depth, false);
        apply(k.screen, false);
    }
    else
    {
        apply(k.depth, true);
        apply(k.cube, false);
        apply(k.screen, false);
        // The same test as in ChooseShadowMapFormat, so that the shader variant agrees with the
        // format of the map it samples. Change both together.
        apply(k.native, caps.hasNativeShadowMap && !(lightType == Light::kSpot && caps.noNativeSpotShadows));
    }
}

bool DeviceSupportsShadows()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.shaderLevel >= 20 && caps.hasRenderToTexture && caps.hasRenderToCubemap &&
           caps.supportsRenderTextureFormat[kRTFormatDepth] && caps.npotSupport != 0;
}

// With near 0, far 150 and four cascades the fractions are 1/15, 3/15 and 7/15, so the distances
// are 0, 10, 30, 70 and 150. Entries beyond count are left untouched; PadCascadeSplits fills them.
void ComputeCascadeSplits(float nearDistance, float farDistance, int32_t count,
                          float distances[kMaxShadowCascades + 1], float fractions[kMaxShadowCascades + 1])
{
    count = std::clamp(count, 1, kMaxShadowCascades);
    fractions[0] = 0.0f;
    fractions[count] = 1.0f;
    // Each cascade twice as deep as the one before it: 1/3 for two, 1/7 and 3/7 for three,
    // 1/15, 3/15 and 7/15 for four.
    const float whole = static_cast<float>((1 << count) - 1);
    for (int32_t i = 1; i < count; ++i)
        fractions[i] = static_cast<float>((1 << i) - 1) / whole;
    // The two ends are stored directly, not interpolated, so they equal the inputs without
    // rounding.
    distances[0] = nearDistance;
    distances[count] = farDistance;
    for (int32_t i = 1; i < count; ++i)
        distances[i] = nearDistance + (farDistance - nearDistance) * fractions[i];
}

// Runs after ComputeCascadeSplits, since it grows from the entry at count. Two cascades ending at
// 100 get 110 and 121 in entries 3 and 4, which keeps the unused splits beyond the far distance.
// With four cascades there is nothing to pad.
void PadCascadeSplits(int32_t count, float distances[kMaxShadowCascades + 1],
                      float fractions[kMaxShadowCascades + 1])
{
    for (int32_t i = std::clamp(count, 1, kMaxShadowCascades) + 1; i <= kMaxShadowCascades; ++i)
    {
        distances[i] = distances[i - 1] * 1.1f;
        fractions[i] = fractions[i - 1] * 1.1f;
    }
}

int32_t GetShadowCascadeCount(int32_t lightType, bool orthographicCamera, const QualitySetting& quality,
                              const GraphicsCaps& caps)
{
    if (lightType != Light::kDirectional || orthographicCamera)
        return 1;
    for (const int32_t kind : kSingleCascadeRendererKinds)
        if (caps.rendererKind == kind)
            return 1;
    // A setting of 0 or less still yields one cascade, so the count can be used as a divisor and
    // as an array bound.
    return std::clamp(quality.shadowCascades, 1, kMaxShadowCascades);
}

// A 1920 x 1080 view gives a directional light 1920 * 3.8 = 7296, rounded up to 8192, then capped
// at 4096 or 2048. A spot covering a quarter of that view each way has 480 pixels, doubled to 960
// and rounded to 1024; a point light there gets 512.
ShadowMapSize CalculateShadowMapSize(int32_t lightType, float viewWidth, float viewHeight,
                                     const Rectf& lightRect, int32_t resolutionShift, int32_t cascadeCount,
                                     const GraphicsCaps& caps)
{
    const bool big = caps.videoMemoryMB >= kBigGraphicsMemoryMB;
    // Shifting a 32-bit integer by a negative count or by 32 and more is undefined; the clamp
    // keeps any setting usable. A large shift just ends at the light type's minimum.
    const int32_t shift = std::clamp(resolutionShift, 0, 30);
    const float screenWidth = viewWidth * lightRect.width;
    const float screenHeight = viewHeight * lightRect.height;
    // Light types without a case below keep these values and get a side of 128, whatever the view
    // or the shift.
    int32_t base = 128;
    int32_t cap = 128;
    int32_t minimum = 0;
    switch (lightType)
    {
    case Light::kDirectional:
        // Uses the whole view, not the light's rectangle, unlike the spot and point cases. The
        // shift comes after the rounding, so the result stays a power of two until it reaches 0.
        base = NextPowerOfTwo(static_cast<int32_t>(
                   static_cast<float>(static_cast<int32_t>(std::max(viewWidth, viewHeight))) * 3.8f)) >>
               shift;
        cap = std::min(big ? 4096 : 2048, caps.maxRenderTextureSize);
        minimum = 32;
        break;
    case Light::kSpot:
        base = NextPowerOfTwo(static_cast<int32_t>(2.0f * std::max(screenWidth, screenHeight))) >> shift;
        cap = std::min(big ? 2048 : 1024, caps.maxRenderTextureSize);
        minimum = 16;
        break;
    case Light::kPoint:
        base = NextPowerOfTwo(static_cast<int32_t>(std::max(screenWidth, screenHeight))) >> shift;
        cap = std::min(big ? 1024 : 512, caps.maxCubeMapSize);
        minimum = 16;
        break;
    default:
        break;
    }
    const int32_t side = base < minimum ? minimum : std::min(base, cap);
    // Two cascades sit side by side, so half the height keeps each tile square: 4096 x 2048 holds
    // two tiles of 2048 x 2048.
    return ShadowMapSize{side, cascadeCount == 2 ? side / 2 : side};
}

int32_t ChooseShadowMapFormat(int32_t lightType, const GraphicsCaps& caps)
{
    // Point lights use a colour cube map, so native shadow map support plays no part. This is the
    // only case that can return -1.
    if (lightType == Light::kPoint)
        return caps.hasRenderToCubemap ? kRTFormatARGB32 : -1;
    if (caps.hasNativeShadowMap && !(lightType == Light::kSpot && caps.noNativeSpotShadows))
        return kRTFormatShadowMap;
    // Support for this format is not checked here; DeviceSupportsShadows is what requires it.
    return kRTFormatDepth;
}

// Changes size in place, halving both sides together so the proportions hold. On false it has
// already been reduced and should not be used for a texture.
bool FitShadowMapToMemoryBudget(ShadowMapSize& size, int32_t format, bool cube, int64_t usedBytes,
                                const GraphicsCaps& caps)
{
    const int64_t usedKB = usedBytes / 1024;
    // With 512 MB in total and 112 MB used, 400 MB remain and the budget is 122880 KB. If more is
    // used than the device reports, the budget is negative and the loop halves down to failure.
    const int64_t budgetKB = static_cast<int64_t>(
        static_cast<double>(static_cast<int64_t>(caps.videoMemoryMB * 1024.0f) - usedKB) * 0.3);
    const int32_t dimension = cube ? kTexDimCube : kTexDim2D;
    while (EstimateRenderTextureSize(size.width, size.height, 1, format, 1, dimension, 1) / 1024 >= budgetKB)
    {
        // Halving a side of 9 or less leaves at most 4, below the accepted 5, so this is the final
        // step. It also ends the loop when no size could meet the budget.
        const bool last = size.width < 10 || size.height <= 9;
        size.width /= 2;
        size.height /= 2;
        if (last)
            break;
    }
    return size.width >= 5 && size.height >= 5;
}

void GetSpotShadowClip(float range, float& nearClip, float& farClip)
{
    nearClip = 0.04f * range;
    farClip = range;
}

void GetPointShadowClip(float range, float& nearClip, float& farClip)
{
    // Scaling with small ranges keeps the near plane in front of the far one: a range of 0.005
    // gives 0.00005 and 0.00505, where a fixed 0.01 would lie beyond the far plane.
    nearClip = std::min(0.01f, 0.01f * range);
    farClip = 1.01f * range;
}

// The axes become the rows of the rotation, which inverts it only if they are unit length and
// perpendicular. Forward is negated because the view looks down -z: with the eye at z = 5 looking
// along +z, a point at z = 7 lands at -7 + 5 = -2.
Matrix4x4f GetShadowViewFromBasis(const Vector3f& eye, const Vector3f& right, const Vector3f& up,
                                  const Vector3f& forward)
{
    const Vector3f rows[3] = {right, up, -forward};
    Matrix4x4f view = Matrix4x4f::identity;
    for (int32_t row = 0; row < 3; ++row)
    {
        view.Get(row, 0) = rows[row].x;
        view.Get(row, 1) = rows[row].y;
        view.Get(row, 2) = rows[row].z;
        view.Get(row, 3) = -Dot(rows[row], eye);
    }
    return view;
}

Matrix4x4f GetPointShadowFaceView(int32_t face, const Vector3f& position)
{
    struct FaceBasis
    {
        Vector3f forward;
        Vector3f up;
    };
    // Indexed by face number, so the order matters. The y faces need another up vector: -y would
    // be parallel to their forward and the cross product for right would be zero.
    static constexpr FaceBasis kFaces[kPointShadowFaceCount] = {
        {{1, 0, 0}, {0, -1, 0}},  {{-1, 0, 0}, {0, -1, 0}}, {{0, 1, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, -1, 0}},  {{0, 0, -1}, {0, -1, 0}},
    };
    const FaceBasis& basis = kFaces[std::clamp(face, 0, kPointShadowFaceCount - 1)];
    return GetShadowViewFromBasis(position, Cross(basis.forward, basis.up), basis.up, basis.forward);
}

// Overwrites the masks, so a face's casters must be drawn before the next face is marked. The mark
// is bit 0, which means drawing the face as cascade 0. A box reaching across an edge is marked for
// each face it touches.
void MarkCastersForCubeFace(std::span<ShadowCaster> casters, const Matrix4x4f& faceWorldToClip)
{
    Plane planes[kPlaneCount];
    ExtractProjectionPlanes(faceWorldToClip, planes);
    for (ShadowCaster& caster : casters)
        caster.cascadeMask = IntersectAABBPlaneArray(*caster.worldBounds, planes, 4) ? 1u : 0u;
}

// Distance along the light is ignored on purpose: a caster far up the light still throws its
// shadow into the sphere. lightRight and lightUp must be unit vectors for the distances to be
// true.
void AssignCastersToCascadeSpheres(std::span<ShadowCaster> casters, int32_t cascadeCount,
                                   const Vector4f spheres[], const Vector3f& lightRight,
                                   const Vector3f& lightUp)
{
    cascadeCount = std::clamp(cascadeCount, 1, kMaxShadowCascades);
    for (ShadowCaster& caster : casters)
    {
        const AABB& bounds = *caster.worldBounds;
        // The radius of the sphere around the box, which holds however the light is turned.
        // Extents (1, 2, 2) give 3, so a cascade sphere of radius 10 keeps the caster up to 13
        // units across.
        const float reach = Magnitude(bounds.m_Extent);
        caster.cascadeMask = (1u << cascadeCount) - 1u;
        for (int32_t c = 0; c < cascadeCount; ++c)
        {
            const Vector3f offset = bounds.m_Center - Vector3f(spheres[c].x, spheres[c].y, spheres[c].z);
            const float across = Dot(offset, lightRight);
            const float along = Dot(offset, lightUp);
            const float limit = spheres[c].w + reach;
            if (across * across + along * along > limit * limit)
                caster.cascadeMask &= ~(1u << c);
        }
    }
}

void GetCascadeGrid(int32_t cascadeCount, int32_t& columns, int32_t& rows)
{
    columns = cascadeCount == 2 || cascadeCount == 4 ? 2 : 1;
    rows = cascadeCount == 4 ? 2 : 1;
}

// Tiles fill row by row: cascade 3 of 4 in a 4096 x 4096 map is column 1, row 1, so its rectangle
// starts at (2048, 2048). GetCascadeTileMatrix must place it in the same cell.
RectInt GetCascadeViewport(int32_t cascade, int32_t cascadeCount, int32_t width, int32_t height)
{
    int32_t columns = 1;
    int32_t rows = 1;
    GetCascadeGrid(cascadeCount, columns, rows);
    const int32_t tileWidth = width / columns;
    const int32_t tileHeight = height / rows;
    if (columns * rows == 1)
        return RectInt{1, 1, tileWidth - 2, tileHeight - 2};
    const int32_t column = cascade % columns;
    const int32_t row = cascade / columns;
    return RectInt{column * tileWidth, row * tileHeight, tileWidth, tileHeight};
}

// Takes -1 to 0 and 1 to 1 on each axis; it is applied after the projection.
Matrix4x4f GetShadowBiasMatrix()
{
    Matrix4x4f bias = Matrix4x4f::identity;
    for (int32_t axis = 0; axis < 3; ++axis)
    {
        bias.Get(axis, axis) = 0.5f;
        bias.Get(axis, 3) = 0.5f;
    }
    return bias;
}

// Applied after the bias matrix, on 0 to 1 coordinates. Cascade 1 of 2 maps x to 0.5x + 0.5 and
// leaves y alone; depth is unchanged in any tile.
Matrix4x4f GetCascadeTileMatrix(int32_t cascade, int32_t cascadeCount)
{
    int32_t columns = 1;
    int32_t rows = 1;
    GetCascadeGrid(cascadeCount, columns, rows);
    const int32_t column = cascade % columns;
    const int32_t row = (cascade / columns) % rows;
    Matrix4x4f tile = Matrix4x4f::identity;
    tile.Get(0, 0) = 1.0f / static_cast<float>(columns);
    tile.Get(1, 1) = 1.0f / static_cast<float>(rows);
    tile.Get(0, 3) = static_cast<float>(column) / static_cast<float>(columns);
    tile.Get(1, 3) = static_cast<float>(row) / static_cast<float>(rows);
    return tile;
}

uint32_t QuantizeShadowCasterDepth(float depth)
{
    // NaN fails every comparison: it lands on 0 with the negative depths.
    if (!(depth > 0.0f))
        return 0;
    // Handled before the cast, because converting infinity or a float too large for the integer
    // type is undefined.
    if (depth >= 1.0f)
        return kShadowDepthBits;
    // Truncates: 0.5 gives 8191.
    return std::min(static_cast<uint32_t>(16383.0f * depth), kShadowDepthBits);
}

uint32_t QuantizeClipDepth(const Matrix4x4f& worldToClip, const Vector3f& point)
{
    const Matrix4x4f& m = worldToClip;
    // Just the z and w rows of the product are needed for a depth, so x and y are not computed.
    const float z = m.Get(2, 0) * point.x + m.Get(2, 1) * point.y + m.Get(2, 2) * point.z + m.Get(2, 3);
    const float w = m.Get(3, 0) * point.x + m.Get(3, 1) * point.y + m.Get(3, 2) * point.z + m.Get(3, 3);
    // Dividing by a w of 0 or less would turn the sign of the depth or give no number.
    if (!(w > 0.0f))
        return 0;
    return QuantizeShadowCasterDepth(z / w);
}

uint32_t GetShadowBatchingIdentifier(BaseRenderer& renderer)
{
    // Buffers are at least 16-byte aligned: the bits above those tell them apart.
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(renderer.GetMeshBuffer()) >> 4) & 0xffffu;
}

// Fields are masked so that an oversized value cannot spill into its neighbour. Identifier 0x1234,
// kind 2 and depth 0x1fff give 0x12349fff. With the identifier on top, sorting groups by buffer
// first, then by kind, then from near to far.
uint32_t MakeShadowKeyWord0(uint32_t batchingIdentifier, uint32_t transformKind, uint32_t depthBits)
{
    return ((batchingIdentifier & 0xffffu) << 16) | ((transformKind & 3u) << 14) |
           (depthBits & kShadowDepthBits);
}

// Takes a raw depth; use MakeShadowKeyWord0 for one already quantised, such as the result of
// QuantizeClipDepth.
uint32_t MakeShadowCasterKeyWord0(uint32_t batchingIdentifier, uint32_t transformKind, float depth)
{
    return MakeShadowKeyWord0(batchingIdentifier, transformKind, QuantizeShadowCasterDepth(depth));
}

// Comparing word 1 first keeps parts with the same material key together. Equal keys compare false
// both ways, as a sort requires, and the indices do not break ties.
bool ShadowCasterKeyLess(const ShadowCasterSortKey& a, const ShadowCasterSortKey& b)
{
    if (a.word1 != b.word1)
        return a.word1 < b.word1;
    return a.word0 < b.word0;
}

void AddShadowPassDraw(DrawBatcher& batcher, BaseRenderer& renderer, int32_t subset,
                       const VertexChannelMap& channels, const Matrix4x4f& matrix, int32_t transformType)
{
    if (Component* component = renderer.GetRendererComponent())
    {
        batcher.Add(*static_cast<Renderer*>(component), subset, &channels, matrix, transformType);
        return;
    }
    // Render receives no matrix, so the object's has to be set before the call.
    ApplyObjectMatrix(matrix, transformType);
    renderer.Render(subset, channels);
}

// Reads all five split distances and all four matrices and spheres whatever the cascade count, so
// unused entries must be filled beforehand.
void SetCascadeShaderParams(const Matrix4x4f matrices[kMaxShadowCascades],
                            const float splitDistances[kMaxShadowCascades + 1],
                            const Vector4f spheres[kMaxShadowCascades])
{
    const CascadeParamIndices& indices = CascadeParams();
    BuiltinShaderParamValues& values = GetBuiltinParamValues();
    for (int32_t i = 0; i < 3; ++i)
        values.matrices[indices.world2Shadow[i]] = matrices[i + 1];
    // Component c of the near and far vectors bounds cascade c. Splits 0, 10, 30, 70, 150 give
    // near (0, 10, 30, 70) and far (10, 30, 70, 150).
    values.vectors[indices.splitsNear] =
        Vector4f(splitDistances[0], splitDistances[1], splitDistances[2], splitDistances[3]);
    values.vectors[indices.splitsFar] =
        Vector4f(splitDistances[1], splitDistances[2], splitDistances[3], splitDistances[4]);
    for (int32_t i = 0; i < kMaxShadowCascades; ++i)
        values.vectors[indices.spheres[i]] = spheres[i];
    values.vectors[indices.sqRadii] = Vector4f(spheres[0].w, spheres[1].w, spheres[2].w, spheres[3].w);
}
