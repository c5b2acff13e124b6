#pragma once

// Full-screen quads drawn with a material: the primitive under script blits, the camera's
// copies of its target and the image filters. The quad covers the unit square of an
// orthographic projection; a source whose vertical texel size is negative is stored upside
// down and is sampled with v flipped. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"

class Material;
class RenderTexture;
class Texture;

// Draws pass `pass` of the material (-1: every pass in turn) over the destination (null: the
// back buffer), with the source as "_MainTex" when the material has that property. The
// destination becomes the target when `setTarget` is set or the active target is
// multi-sampled. Any other pass number logs "Invalid pass number for Graphics.Blit" and draws
// nothing.
void DrawBlit(Texture* source, RenderTexture* destination, Material& material, int32_t pass, bool setTarget);

// Every pass of the material over the destination (null: the back buffer), which always
// becomes the target, each vertex carrying one texture-coordinate set per tap: set j is the
// corner moved by offsets[j] source texels. "_BlurOffsets" holds the first offset, with 1 in
// its w when the source is stored upside down. Without a source the taps sit on the corners.
void DrawBlitMultiTap(Texture* source, RenderTexture* destination, Material& material, int32_t tapCount,
                      const Vector2f* offsets);

// The source copied into the destination with the built-in "Hidden/BlitCopy" shader, whose
// material is made on first use and kept. False when the shader cannot be found.
bool BlitWithCopyShader(Texture* source, RenderTexture* destination);

// The unit square as one immediate quad at depth 0.1, texture coordinates to (uMax, vMax),
// v running downwards when `flipped`.
void DrawFullScreenQuad(bool flipped, float uMax, float vMax);
