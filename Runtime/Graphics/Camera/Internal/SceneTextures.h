#pragma once

// The textures the scene's lighting reads by reference: a light's cookie and texture, the
// lightmaps, the render settings' halo texture (SceneTextures.cpp). Main thread.

#include <cstdint>

class Texture;

// The texture an instance ID names, read from its file when it is not in memory; null for 0,
// for a missing object and for an object that is no texture.
Texture* ResolveSceneTexture(int32_t instanceID);
