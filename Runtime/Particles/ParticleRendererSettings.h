#pragma once

// What a particle system reads of the renderer on its game object: the render mode (1 draws
// particles stretched along their velocity), the stretch scales, and whether the renderer
// is registered in the renderer scene. The renderer sets them on the main thread; the
// system copies them into its play state when it prepares a step, so its job reads a copy
// that script setters cannot change under it.

#include <cstdint>

struct ParticleRendererSettings
{
    static constexpr int32_t kStretched = 1;

    int32_t renderMode = 0;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    bool inScene = false;
};
