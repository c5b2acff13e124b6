#pragma once

// One camera's lights: the light manager's list culled into a CulledLightSet (the lights
// that can affect what the camera sees, each with its box, screen rectangle, shadow
// eligibility and fade, in a fixed order), and per visible renderer the indices of the
// culled lights that touch it (the camera's cull calls both: Internal/CameraLightCulling.h).
// Main thread.

#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Scene/BaseRenderer.h"

class Light;
class LightProbes;
struct SceneCullingParameters;

struct CulledLight
{
    Light* light = nullptr;
    // Index into the cull results' shadowed lights; -1 when the light casts no shadow here.
    int32_t shadowedLight = -1;
    // The light may cast shadows in this view.
    bool inShadowRange = false;
    // The light has a screen rectangle and is a per-pixel candidate.
    bool onScreen = false;
    // 2 for an area light; else the light's lightmapping mode once it was baked, else 0.
    int32_t lightmappingKind = 0;
    uint32_t cullingMask = 0;
    // The light's volume reaches the camera's near (far) plane.
    bool nearClipped = false;
    bool farClipped = false;
    AABB bounds;
    // Viewport-relative.
    Rectf screenRect;
    bool hasCookie = false;
    int32_t renderMode = 0;
    int32_t type = 0;
    // Culled in only through the band just outside the frustum.
    bool offScreen = false;
    // 1 on screen; falls from 1 to 0 across the off-screen band.
    float fade = 1.0f;
};

// What the per-object ranking reads of a culled light, kept beside the set in one small
// record so that it touches no light: the position and squared range of a spot or point
// light and its ranking terms (intensity x grey value, x 16 for a shadowed directional
// light; the bias of its render mode, +1000 important, -1000 not important); and the reach
// of a directional light (culling mask, lightmapping kind).
struct CulledLightTerms
{
    Vector3f position;
    float squaredRange = 0.0f;
    float importance = 0.0f;
    float bias = 0.0f;
    uint32_t cullingMask = 0;
    int32_t lightmappingKind = 0;
    int32_t type = 0;
    // 1 when the light is culled in only through the off-screen band (CulledLight::offScreen).
    int32_t offScreen = 0;
};

// What the per-object choice of pixel, vertex and SH lights reads of a culled light: one
// byte of these bits per light (CulledLightSet::choiceFlags).
constexpr uint32_t kChoiceAutomatic = 1u << 0;
constexpr uint32_t kChoiceImportant = 1u << 1;
constexpr uint32_t kChoiceDirectional = 1u << 2;
// A directional light that may become the main light: not "not important", no cookie.
constexpr uint32_t kChoiceMainCandidate = 1u << 3;
// The light's lightmapping mode is realtime only, which keeps it from being the main light
// of a lightmapped object.
constexpr uint32_t kChoiceRealtimeOnly = 1u << 4;

// Four of the set's lights side by side, in set order, as the per-object ranking reads the
// terms of a small set: every light's importance for an object is computed four lanes at a
// time, without gathering the listed lights' terms. The lanes past the last light hold an
// unlit directional light.
struct alignas(16) RankingQuad
{
    float position[3][4] = {};
    float squaredRange[4] = {};
    float importance[4] = {};
    float bias[4] = {};
    // All bits set in the lane of a directional light.
    uint32_t directional[4] = {};
};

// Eight of the set's spot and point lights side by side, as FindLightsForObject tests one
// object against them at once (in one eight-lane register, or as two halves of four): each
// light's box, position and range, culling mask, whether it is an automatic baked light and
// whether it is a spot light. The lanes past the last light have culling mask 0: they reach
// nothing.
struct alignas(32) LocalLightOctet
{
    float boundsCentre[3][8] = {};
    float boundsExtent[3][8] = {};
    float position[3][8] = {};
    float range[8] = {};
    uint32_t cullingMask[8] = {};
    // All bits set in the lane of an automatic baked light.
    uint32_t automaticBaked[8] = {};
    // Bit i set: lane i holds a spot light.
    int32_t spotLanes = 0;
};

// The culled lights in a fixed order, the counts marking the boundaries: the main
// directional light (when there is one), the other directional lights, the visible spot
// lights, the visible point lights, the off-screen spot lights, the off-screen point lights.
// The arrays are kept from one cull to the next, so a steady scene culls without
// allocating.
struct CulledLightSet
{
    CulledLightSet();
    void Clear();

    dynamic_array<CulledLight> lights;
    // One per light, in the same order.
    dynamic_array<CulledLightTerms> terms;
    // One mask of kChoice bits per light, in the same order; a set filled by other means than
    // CullLights may leave it empty.
    dynamic_array<uint8_t> choiceFlags;
    // At most one light is directional and every spot and point light is automatic: an
    // object whose directional light (if any) is its main light takes its other lights by
    // rank alone.
    bool automaticLocalLights = false;
    // The spot and point lights (those after the directional ones) eight by eight, in the
    // same order.
    dynamic_array<LocalLightOctet> localOctets;
    // The terms four by four (FillRankingQuads), and how many terms they were made from: a
    // ranking reads them only while that is the number of terms.
    dynamic_array<RankingQuad> rankingQuads;
    size_t rankingQuadTerms = 0;
    // Some light's terms mark it off-screen.
    bool anyOffScreen = false;
    bool hasMainLight = false;
    int32_t directionalCount = 0;
    int32_t visibleSpotCount = 0;
    int32_t visiblePointCount = 0;
    int32_t offScreenSpotCount = 0;
    int32_t offScreenPointCount = 0;

    // The cull's own working lists (bounding spheres of the spot and point lights, the
    // lights they belong to and the off-screen band's fades).
    dynamic_array<Vector4f> spheres;
    dynamic_array<Light*> localLights;
    dynamic_array<Light*> directionalLights;
    dynamic_array<int32_t> visible;
    dynamic_array<int32_t> offScreenSpots;
    dynamic_array<int32_t> offScreenPoints;
    dynamic_array<float> bandFades;
};

// The kChoice bits of a culled light, as CullLights keeps them in the set's choiceFlags.
uint8_t LightChoiceFlags(const CulledLight& light);

// Culls the light manager's lights for the camera of `parameters` into `lights`.
void CullLights(const SceneCullingParameters& parameters, CulledLightSet& lights);
// Derives the ranking quads and the off-screen flag from the terms; the cull calls it, and
// so may whoever fills the terms by other means.
void FillRankingQuads(CulledLightSet& lights);

// What FindLightsForObject reads of one visible renderer.
struct LitObject
{
    const TransformInfo* transform = nullptr;
    RendererType rendererType = kRendererMesh;
    // 1 << the renderer's layer.
    uint32_t layerMask = 0;
    // Drawn with a lightmap, or lit by light probes in their place.
    bool lightmapped = false;
};

// Appends, in set order, the index of every culled light that touches the object.
// `dualLightmaps`: the scene uses dual lightmaps, which keep automatic baked lights real
// time on lightmapped objects.
void FindLightsForObject(const CulledLightSet& lights, const LitObject& object, bool dualLightmaps,
                         dynamic_array<int32_t>& lightIndices);
// The instructions the spot and point lights are tested with; both give the same indices.
// AVX2 is taken only where the processor has it, SSE2 otherwise: the overload above asks
// for it.
enum class LightReachInstructions
{
    kSSE2,
    kAVX2,
};
void FindLightsForObject(const CulledLightSet& lights, const LitObject& object, bool dualLightmaps,
                         dynamic_array<int32_t>& lightIndices, LightReachInstructions instructions);

// The level's light probes when they light the renderer: it is no intermediate renderer,
// asks for probes, and the level has at least one; else null.
const LightProbes* LightProbesForRenderer(BaseRenderer& renderer);
