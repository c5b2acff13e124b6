#pragma once

// A renderer for tests: a fixed box, a layer, and counts of what the scene and culling did
// to it; callbacks let a test act at those moments.

#include <functional>

#include "Runtime/Graphics/Scene/BaseRenderer.h"

class FakeRenderer : public BaseRenderer
{
public:
    explicit FakeRenderer(const AABB& box = AABB(), int32_t layer = 0)
        : BaseRenderer(kRendererMesh), box(box), layer(layer)
    {
    }

    void Render(int32_t, const VertexChannelMap&) override {}
    void UpdateTransformInfo() override
    {
        ++transformUpdates;
        GetTransformInfoForUpdate().worldAABB = box;
    }
    void RendererBecameVisible() override
    {
        BaseRenderer::RendererBecameVisible();
        ++becameVisible;
        if (onBecameVisible)
            onBecameVisible(*this);
    }
    void RendererBecameInvisible() override
    {
        BaseRenderer::RendererBecameInvisible();
        ++becameInvisible;
        if (onBecameInvisible)
            onBecameInvisible(*this);
    }
    int32_t GetLayer() const override { return layer; }
    int32_t GetMaterialCount() const override { return 0; }
    int32_t GetMaterial(int32_t) const override { return 0; }

    AABB box;
    int32_t layer;
    int transformUpdates = 0;
    int becameVisible = 0;
    int becameInvisible = 0;
    std::function<void(FakeRenderer&)> onBecameVisible;
    std::function<void(FakeRenderer&)> onBecameInvisible;
};
