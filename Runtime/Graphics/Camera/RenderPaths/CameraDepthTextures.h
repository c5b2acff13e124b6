#pragma once

// The depth textures a camera draws before its scene when its depth texture mode asks for
// them, for the shaders that read the scene's depth (soft particles, image effects). Main
// thread.

class Camera;
class Shader;
struct CullResults;

// Bit 1 of the mode "_CameraDepthTexture" (a depth-format texture drawn with the built-in
// "Hidden/Camera-DepthTexture"), bit 2 "_CameraDepthNormalsTexture" (ARGB32 with
// "Hidden/Camera-DepthNormalTexture"), each a screen-sized temporary texture drawn by
// replacement on "RenderType" and kept in the frame's storage until the render ends. Also
// switches "SOFTPARTICLES_ON" by the quality level. Nothing is drawn without a shader,
// render textures or the depth format.
void RenderCameraDepthTextures(Camera& camera, const CullResults& results);
// The built-in depth shaders when the script mapper has them and they are supported.
Shader* FindDepthTextureShader();
Shader* FindDepthNormalsTextureShader();
