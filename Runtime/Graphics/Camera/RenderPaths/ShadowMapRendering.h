#pragma once

// Drawing one light's shadow map for one camera: the map taken from the temporary pool at
// the size and format the device and the memory budget allow, the casters culled and
// collected for the light, the light's projections (a spot's perspective, a point light's
// six cube faces, a directional light's cascades fitted to the view and the receivers), and
// the casters drawn with their shadow-caster passes in material order. Main thread.

#include <cstdint>
#include <span>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowMaps.h"

class RenderTexture;
struct CulledLight;
struct QualitySetting;

// The map of the light's casters that can shadow the receivers in `receiverBounds`, with its
// world-to-shadow-texture matrices (one per cascade, the rest zero); null, with nothing taken
// from the pool, when the box is empty, the device cannot draw the light's map, the budget
// leaves less than 5 texels a side, no caster remains or the texture cannot be made. Writes
// the cascade count, splits, spheres and resolution shift into `data`. The caller returns the
// map to the pool.
RenderTexture* RenderLightShadowMap(ShadowCullData& data, const CulledLight& activeLight,
                                    const MinMaxAABB& receiverBounds,
                                    Matrix4x4f matrices[kMaxShadowCascades]);

// One cascade of a directional light's map: its slice of the view, the light's projection
// fitted to it, and the sphere that bounds it under stable fit.
struct ShadowCascade
{
    bool valid = false;
    Matrix4x4f view = Matrix4x4f::identity;
    Matrix4x4f projection = Matrix4x4f::identity;
    // Texture space of the whole map from world space (the tile is applied later).
    Matrix4x4f shadowMatrix = Matrix4x4f::identity;
    float sliceNear = 0.0f;
    float sliceFar = 0.0f;
    // Centre and radius; (0, 0, 0) and -1e9 under close fit.
    Vector3f sphereCenter = Vector3f::zero;
    float sphereRadius = -1e9f;
    // The projection's own clip distances.
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
};

// Fits cascade `index` of `count` (its slice between the data's split fractions) in a tile of
// tileWidth x tileHeight texels to the light's direction, the casters' and the receivers'
// boxes. Close fit clips the slice to the receivers; stable fit bounds it by a sphere and
// snaps the centre to whole texels so that the map does not shimmer as the camera turns.
ShadowCascade FitShadowCascade(const ShadowCullData& data, int32_t index, const Quaternionf& lightRotation,
                               const MinMaxAABB& casterBounds, const MinMaxAABB& receiverBounds,
                               int32_t tileWidth, int32_t tileHeight, bool stableFit);

// Each caster's cascade mask: every cascade at first, then (stable fit) only those whose
// sphere it overlaps across the light, and (two cascades or more) only those whose near and
// far planes it lies between. Nothing changes under close fit with one cascade.
void AssignCastersToCascades(std::span<ShadowCaster> casters, std::span<const ShadowCascade> cascades,
                             const Quaternionf& lightRotation, const QualitySetting& quality,
                             const ShadowCullData& data);

// Draws the parts of the casters whose mask has bit `cascade` with their shadow-caster
// passes, sorted by material key, then batching identifier and depth; the device's view and
// world matrices are put back afterwards.
void RenderShadowCasterParts(int32_t cascade, std::span<const ShadowCaster> casters,
                             std::span<const ShadowCasterPart> parts, const ShadowCullData& data);
