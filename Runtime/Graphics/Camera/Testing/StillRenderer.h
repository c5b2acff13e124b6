#pragma once

// Test support: a renderer that draws nothing and never moves, for the code that keeps
// per-renderer state (the light-probe hint, lightmaps), the draw-state grouping (which reads
// its type and material count only) and the benchmarks of the renderer scene and culling.

#include "Runtime/Graphics/Scene/BaseRenderer.h"

class StillRenderer final : public BaseRenderer
{
public:
    explicit StillRenderer(RendererType type = kRendererMesh, int32_t materialCount = 0)
        : BaseRenderer(type), m_MaterialCount(materialCount)
    {
    }
    void Render(int32_t, const VertexChannelMap&) override {}
    void UpdateTransformInfo() override {}
    int32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return m_MaterialCount; }
    int32_t GetMaterial(int32_t) const override { return 0; }

private:
    int32_t m_MaterialCount;
};
