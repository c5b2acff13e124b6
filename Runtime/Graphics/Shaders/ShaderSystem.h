#pragma once

// The shader system's engine-wide state the player starts and stops: the global shader
// properties and the scene's fog mode. The error shader belongs to the shader assets
// (Assets/Shader.h). Main thread.

#include <cstdint>

// Engine start with graphics, and its shutdown (which also frees the property-name
// registry).
void CreateShaderPropertyGlobals();
void ReleaseShaderPropertyGlobals();

// The scene's fog mode (0 off, 1 linear, 2 exponential, 3 exponential squared), which passes
// that choose no fog mode of their own draw with; the render settings store it. 0 at start.
void SetSceneFogMode(int32_t mode);
int32_t GetSceneFogMode();
