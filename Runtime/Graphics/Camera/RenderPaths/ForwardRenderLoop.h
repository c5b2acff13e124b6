#pragma once

// The forward path: draws one record list of a camera's render loop with the passes of the
// records' shaders that carry a forward light mode. Per object it picks the sub-shader and
// the suitable passes and builds the object's light block (one base pass with the main
// light, SH and vertex lights, one additive pass per further pixel light); then it sorts
// every pass of every object and draws them in that order, joining equal consecutive draws
// in the draw batcher and running the render manager's renderables between the queues.
// Before the opaque list's first draw it has the shadow maps its receivers need rendered
// (the main shadowed light's and each shadowed additive light's, fitted to the receivers in
// the shadow range) and returns them to the pool after its last. Main thread.

#include "Runtime/Graphics/Camera/RenderPaths/RenderLoop.h"

class RenderTexture;
struct CulledLightSet;

// The forward path's working lists of one render loop, kept between runs so that a steady
// scene allocates nothing: per-object records, light blocks, pass entries, sort keys and the
// draw batcher.
ForwardLoopStorage* CreateForwardLoopStorage();
// Null is ignored.
void DestroyForwardLoopStorage(ForwardLoopStorage* storage);

// `clear` clears the camera's target with its clear flags before the first draw; `inDeferred`
// is set for the records a light pre-pass hands back, with the main light's screen-space
// shadows the pre-pass made (null for none), which the main shadowed light uses in place of
// a map of its own where the device collects shadows in screen space.
void DoForwardShaderRenderLoop(RenderLoop& loop, const RenderObjectDataList& objects, bool opaque,
                               bool inDeferred, RenderTexture* prePassShadows, const CulledLightSet& lights,
                               bool linear, bool clear);
