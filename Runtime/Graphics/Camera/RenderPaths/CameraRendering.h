#pragma once

// The frame's render of a camera: the player loop's two camera slots (the render manager's
// walks over the cameras that draw into render textures, then over those that draw to the
// screen), and the render of one culled camera. Main thread.

#include <cstdint>

class Camera;
class RenderLoop;
struct CullResults;

// Each enabled camera of the walk culled and, still enabled, rendered; a screen camera
// without a target texture renders both eyes when the screen shows stereo pairs. Nothing
// before the render manager exists.
void RenderOffscreenCameras();
void RenderScreenCameras();

// Draws a culled camera: its depth textures, the set-up with its image filters, the render's
// middle, flares and "OnRenderObject" (not with a replacement shader), the after-everything
// filters, the GUI layer, the clean-up. A camera already rendering is refused with a warning.
void RenderCamera(Camera& camera, CullResults& results, int32_t renderFlags);
// The render's middle: "OnPreRender", the routine (or the render loop), "OnPostRender"; no
// messages with a replacement shader.
using CameraRenderRoutine = void (*)(Camera& camera, RenderLoop& loop, CullResults& results);
void DoRenderCamera(Camera& camera, CullResults& results, CameraRenderRoutine routine, int32_t renderFlags);

// Draws a camera's culled scene: the records of the cull results, the opaque list, the
// skybox, the after-opaque image filters and the transparent list, with the path the cull
// chose (Camera::RenderingPath): vertex-lit (0) draws both lists with the vertex-lit path;
// forward (1) both with the forward path; deferred (2) the opaque list with the light
// pre-pass, which hands the records it cannot draw to the forward path, and the transparent
// list forward.
void DoRenderLoop(RenderLoop& loop, int32_t renderingPath, CullResults& results, bool skipRenderables);
