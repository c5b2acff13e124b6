#pragma once

// The base of every renderer component (class ID 25). For now the lightmap index that level
// loading shifts when an additive level brings its own lightmaps, the LOD group the renderer
// is bound to, whether light probes light it, and the way to its drawable side; the rest of the renderer
// joins with the render paths. Main thread.

#include <cstdint>

#include "Runtime/Core/Objects/Scene/Component.h"

class BaseRenderer;

class Renderer : public Component
{
public:
    // No lightmap.
    static constexpr int32_t kNoLightmap = 0xFF;
    // Lit by a lightmap yet drawn without one.
    static constexpr int32_t kLightmappedWithoutMap = 0xFE;

    explicit Renderer(MemoryLabel label) : Component(label) {}

    int32_t GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int32_t index) { m_LightmapIndex = static_cast<uint8_t>(index); }
    // Draws with a lightmap of the lightmap settings.
    bool IsLightmapped() const { return m_LightmapIndex < kLightmappedWithoutMap; }

    // The LOD group the renderer is bound to (instance ID), 0 for none.
    int32_t GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(int32_t group) { m_LODGroup = group; }
    // Lit by the level's light probes (when it has any) in place of lightmaps.
    bool GetUseLightProbes() const { return m_UseLightProbes; }
    void SetUseLightProbes(bool use) { m_UseLightProbes = use; }
    // What culling and the render paths see of this renderer (its scene node among it);
    // null until the concrete renderers supply it.
    virtual BaseRenderer* GetBaseRenderer() { return nullptr; }

private:
    uint8_t m_LightmapIndex = kNoLightmap;
    int32_t m_LODGroup = 0;
    bool m_UseLightProbes = false;
};
