#pragma once

// The shader system's engine-wide state the player starts and stops: the global shader
// properties, the error shader (drawn in place of a shader that fails) and the parsed forms
// of shaders queued for unloading. Shader assets are not built yet, so the state holds the
// global property sheet and the error shader's reference; the call sites are final.
// Main thread.

#include <cstdint>

// Engine start with graphics, and its shutdown (which also frees the property-name
// registry).
void CreateShaderPropertyGlobals();
void ReleaseShaderPropertyGlobals();

// Takes the error shader ("Internal-ErrorShader.shader") from the built-in resources, given
// the instance ID the built-in table reserved for it (0 when the table has none).
void LoadErrorShader(int32_t errorShaderInstanceID);
int32_t GetErrorShaderInstanceID();

// The scene's fog mode (0 off, 1 linear, 2 exponential, 3 exponential squared), which passes
// that choose no fog mode of their own draw with; the render settings store it. 0 at start.
void SetSceneFogMode(int32_t mode);
int32_t GetSceneFogMode();

// Releases the parsed forms of the shaders queued for unloading; once per frame.
void UnloadAllParsedShaders();
