#pragma once

// The engine's generated textures, made once and kept until the engine's clean-up (hide
// flags 13: never saved or shown). For now the light attenuation ramp: 1024 x 1 texels, texel i
// holding LightAttenuation(i / 1024), 16 bits a texel where the device takes that format,
// else 8 bits; clamped, never wrapped. Main thread.

class Texture2D;

// Makes the textures unless made; a second call does nothing. Without the texture class
// (or a device to upload to) nothing is made.
void InitializeBuiltinTextures();
// Destroys them; the engine's clean-up. A later InitializeBuiltinTextures makes them anew.
void CleanupBuiltinTextures();
// Null before InitializeBuiltinTextures made it.
Texture2D* GetBuiltinAttenuationTexture();

// The attenuation of a light at x = squared distance / squared range, in single precision:
// 1 / (1 + 25 x), faded linearly to 0 from x = 0.64 to x = 1, and 0 beyond.
float LightAttenuation(float x);
