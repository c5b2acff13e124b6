#pragma once

// The engine's generated textures, made once and kept until the engine's clean-up (hide
// flags 13: never saved or shown), and the device's built-in texture slots that shaders
// sample them through by name ("white", "bump", ...). The 2D ones: white, black, red (with
// mip maps), grey and bump (4 x 4), a 16 x 16 random rotation, a 256 x 2 grey ramp, a
// 64 x 64 halo falloff, the light attenuation ramp (1024 x 1, 16 bits a texel where the device
// takes that format, else 8 bits) and a 16 x 16 default; a 1 x 1 default cube; with 3D
// textures a 1 x 1 x 1 default volume and the 4 x 4 x 16 dither mask. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/GraphicsIdentifiers.h"

class Texture2D;

// Makes the textures unless made, then fills the device's built-in texture slots; a second
// call does nothing. Without the texture class (or a device to upload to) nothing is made.
void InitializeBuiltinTextures();
// Destroys them and clears the slots; the engine's clean-up. A later InitializeBuiltinTextures
// makes them anew.
void CleanupBuiltinTextures();

// Null before InitializeBuiltinTextures made them.
Texture2D* GetBuiltinWhiteTexture();
Texture2D* GetBuiltinBlackTexture();
Texture2D* GetBuiltinAttenuationTexture();
Texture2D* GetBuiltinHaloTexture();
TextureID GetBuiltinBlackTextureID();

// The device texture bound for a material's texture property without a texture, by
// TextureDimension: 2D (2) and any (5) the grey default 2D, 3D (3) the default volume, cube
// (4) the default cube; 0 for other dimensions and before the textures are made.
TextureID GetDefaultTextureID(int32_t dimension);

// The attenuation of a light at x = squared distance / squared range, in single precision:
// 1 / (1 + 25 x), faded linearly to 0 from x = 0.64 to x = 1, and 0 beyond.
float LightAttenuation(float x);
