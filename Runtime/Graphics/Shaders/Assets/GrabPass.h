#pragma once

// Grab passes: the current render target copied into a temporary render texture, bound as a
// global texture property ("_GrabTexture" or the pass's own name) with a texture matrix that
// maps clip space onto it. A named grab copies once per frame and later grabs of the name
// reuse it; every unnamed grab copies again into the one unnamed texture. The textures live
// until the camera releases its temporaries. Main thread.

#include <cstdint>

namespace ShaderKit
{
// `grabTextureName` -1 is "_GrabTexture" and unnamed.
void ApplyGrabPass(int32_t grabTextureName);
// Returns every grab texture to the pool (the camera, after rendering).
void ReleaseGrabTextures();
// Forgets them without returning them (engine shutdown).
void ResetGrabTextures();
} // namespace ShaderKit
