#pragma once

// The frame's cull of a camera: the parameters of its frustum, layers and LOD selection, the
// node tests, the visible nodes with fresh transform data, the lights per visible object,
// and the script messages sent meanwhile ("OnPreCull" before, "OnWillRenderObject" per
// visible renderer that wants it, with the scene locked). Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

class Camera;
struct CullResults;
struct Plane;
struct SceneCullingParameters;

// The frame walk's cull: skips a camera a script disabled in "OnPreCull".
void CullCamera(Camera& camera, CullResults& results);
// The on-demand renders' cull: culls a disabled camera all the same, with the given
// replacement shader (instance ID, 0 for none) and tag.
void CustomCullCamera(Camera& camera, int32_t replacementShader, const core::string& tag,
                      CullResults& results);
// Planes, masks and layer distances of the camera.
void CalculateCameraCullingParameters(const Camera& camera, SceneCullingParameters& parameters);
// The camera's plain fields with the given planes (layer cull mode none).
void CalculateCameraCustomCullingParameters(const Camera& camera, SceneCullingParameters& parameters,
                                            const Plane* planes, int32_t planeCount);
