#pragma once

// Per object, which of the culled lights that touch it are drawn per pixel, which as vertex
// lights and which fold into spherical harmonics (SH), and the set-up of the chosen lights
// in the device's built-in shader values, the light keywords and the fixed-function
// lights. Lights are ranked by importance: intensity x grey value, x 16 for a shadowed
// directional light, x 1 / (1 + 25 d^2 / range^2) for a local one, +1000 for important and
// -1000 for not-important lights, highest first. Records name lights by their index in the
// CulledLightSet, so they have one size on every platform. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"

class GfxDevice;
class Light;
struct CulledLight;
struct CulledLightSet;
struct VisibleNode;

struct LightImportance
{
    int32_t index;
    float importance;
};

// Nine SH coefficients, each (r, g, b).
constexpr int32_t kSHCoefficientCount = 27;
// Vertex lights of the forward base pass.
constexpr int32_t kForwardVertexLightCount = 4;

// The head of one object's record in the forward path; the light list follows it: first
// the pixel lights, then the vertex lights.
struct PerObjectLighting
{
    float sh[kSHCoefficientCount] = {};
    // The directional light of the base pass, -1 for none.
    int32_t mainLight = -1;
    int32_t pixelLightCount = 0;
    // At most 4; at most 8 in vertex-lit-only mode.
    int32_t vertexLightCount = 0;
    float lastPixelLightFade = 1.0f;
    float lastVertexLightFade = 1.0f;

    const int32_t* GetLights() const { return reinterpret_cast<const int32_t*>(this + 1); }
    // The head and its list, in bytes: the offset of the next record.
    size_t GetSize() const
    {
        return sizeof(PerObjectLighting) +
               sizeof(int32_t) * static_cast<size_t>(pixelLightCount + vertexLightCount);
    }
};

// What the render loop knows of one object for BuildPerObjectLighting.
struct PerObjectLightingOptions
{
    bool lightmapped = false;
    bool dualLightmaps = false;
    // The object's shader draws it with its vertex-lit pass.
    bool vertexLitOnly = false;
    // The quality level's pixel light count.
    int32_t pixelLightBudget = 0;
    // The shader has no additive per-pixel pass.
    bool noAdditivePass = false;
    // Linearised in linear colour space.
    ColorRGBAf ambient;
};

// The importances of the given lights for an object centred at `centre`, highest first
// (equal importances in no defined order), into `ranked` (room for `count`).
void RankLightsForObject(const int32_t* lightIndices, int32_t count, const CulledLightSet& lights,
                         const Vector3f& centre, LightImportance* ranked);

// The ranking runs eight lanes at a time where the processor has AVX2, else four; both give
// the same rankings and records bit for bit. A test may turn the wide kernels off (they stay
// off without AVX2) to compare the two; answers whether they were in use.
bool SetWideLightRanking(bool enabled);

// Appends the object's record to `records`.
void BuildPerObjectLighting(dynamic_array<uint8_t>& records, const int32_t* lightIndices, int32_t count,
                            const CulledLightSet& lights, const VisibleNode& node,
                            const PerObjectLightingOptions& options);

// Adds the light, as seen from the object, to the SH with the weight.
void AccumulateLightIntoSH(const VisibleNode& node, const Light& light, float* sh, float weight);
// "vexel_SHAr" .. "vexel_SHC" from the SH.
void UploadSHConstants(const float* sh, GfxDevice& device);

// The base pass: the SH, the four vertex lights with "VERTEXLIGHT_ON", the main light (or
// a black "_LightColor0").
void ApplyBaseLighting(const PerObjectLighting& lighting, const CulledLightSet& lights);
// One per-pixel light for an additive pass.
void ApplyAdditiveLight(const CulledLight& light, float multiplier);

// Appends the object's vertex-lit list to `lists`: the count n, then the indices of its n
// most important lights (n at most the device's light count and 8).
void ChooseVertexLights(dynamic_array<int32_t>& lists, const int32_t* lightIndices, int32_t count,
                        const CulledLightSet& lights, const VisibleNode& node);
// The fixed-function lights of a vertex-lit list (each faded by its culled fade); the
// device enables exactly those.
void ApplyVertexLights(int32_t count, const int32_t* lightIndices, const CulledLightSet& lights);
// The fixed-function lights of a script's list (null entries skipped), over the render
// settings' ambient with its rgb halved.
void ApplyScriptVertexLights(Light* const* lights, int32_t count);

// The scissor rectangle of a light's viewport-relative rectangle: scaled by the viewport's
// size, moved by its corner unless `absolute`, rounded to pixels and flipped to the
// device's convention.
void SetLightScissor(const Rectf& rect, const RectInt& viewport, bool absolute, GfxDevice& device);
void SetOrDisableScissor(bool enable, const RectInt& rect, GfxDevice& device);
