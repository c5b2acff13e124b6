#pragma once

// What scripts ask of a camera outside the frame walk: renders on demand, the stereo pair and
// the cubemap renders. The device and script state a render changes is the render
// sequence's; these cull and render through it. Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

class Camera;
class Cubemap;
class RenderTexture;

// Renders now, culling as CustomCullCamera does; flag 8 keeps the device state and the
// current camera as the render leaves them.
void RenderCameraOnDemand(Camera& camera, int32_t renderFlags, int32_t replacementShader,
                          const core::string& tag);
// Both eyes of a screen camera whose screen shows stereo pairs: each eye culled with the
// camera moved half the separation sideways and its projection turned towards the
// convergence distance, then, while the camera is still enabled, each rendered into the
// device's target of that eye. The camera's matrices and their implicit flags are its own
// again afterwards.
void RenderCameraStereo(Camera& camera, int32_t renderFlags);
// Renders the faces of the mask (bit i: +X, -X, +Y, -Y, +Z, -Z) into a cube render texture
// from the camera's position at 90 degrees, then restores the camera and the device's
// target, viewport and matrices. A texture that is not a cube logs "Render texture must be a
// cubemap"; false then and without cube rendering.
bool RenderCameraToCubemap(Camera& camera, RenderTexture& texture, int32_t faceMask);
// The same through a temporary render texture of the cubemap's size, each face read back
// into the cubemap's image, which then holds linear data ("m_ColorSpace" 1) and is uploaded.
// Logs "Cubemap is null" or, unless the format is RGB24 or ARGB32, "Unsupported cubemap
// format - needs to be ARGB32 or RGB24"; false without render textures.
bool RenderCameraToCubemap(Camera& camera, Cubemap* cubemap, int32_t faceMask);
