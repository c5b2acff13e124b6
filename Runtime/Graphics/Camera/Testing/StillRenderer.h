#pragma once

// Test support: a renderer that draws nothing and never moves, for the code that keeps
// per-renderer state (the light-probe hint, lightmaps) and the benchmarks of the renderer
// scene and culling.

#include "Runtime/Graphics/Scene/BaseRenderer.h"

class StillRenderer final : public BaseRenderer
{
public:
    StillRenderer() : BaseRenderer(kRendererMesh) {}
    void Render(int32_t, const VertexChannelMap&) override {}
    void UpdateTransformInfo() override {}
    int32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    int32_t GetMaterial(int32_t) const override { return 0; }
};
