#pragma once

// One sub-shader of a runtime shader: its passes (one reference held on each), tags and
// what they give (light-mode support flags, shadow pass indices, queue, shadow casting),
// LOD, channel mask, and the validation that removes what this device cannot run. Main
// thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"

namespace ShaderKit
{
// Bits of the light-mode support flags; bit i also qualifies for render-path slot i.
enum LightModeSupport : uint32_t
{
    kSupportsVertex = 1,
    kSupportsVertexLightmap = 2,
    kSupportsForward = 4,
    kSupportsPrepass = 8,
};
constexpr int kRenderPathSlotCount = 4;

class SubShader
{
public:
    SubShader() = default;
    ~SubShader();
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;

    // A new sub-shader retaining the same passes, with the tags, channel mask, LOD, shadow
    // casting and shadow pass indices copied; the derived flags start cleared.
    SubShader* CreateCopy() const;

    // Takes over the builder's reference on `pass`.
    void AddPass(Pass* pass);
    // Inserts and retains `pass` at the front (the error shader's default pass).
    void InsertPassAtFront(Pass* pass);

    void ReadTags();
    // The index among the usable passes of the first whose "LIGHTMODE" tag names the light
    // mode (in any case), -1 when none.
    int32_t FindPassByLightMode(int32_t lightMode) const;
    void FindPassesByName(core::string_view name, dynamic_array<Pass*>& found) const;
    // Removes what cannot run; whether the sub-shader stays.
    bool Validate(const PropertySheet& defaults);
    void ComputeChannels(const PropertySheet& sheet);
    void ReleaseDeviceResources();

    int32_t GetPassCount() const { return static_cast<int32_t>(m_Passes.size()); }
    Pass* GetPass(int32_t index) const { return m_Passes[index]; }
    int32_t GetUsablePassCount() const { return m_UsablePassCount; }
    ShaderTagMap& GetTags() { return m_Tags; }
    const ShaderTagMap& GetTags() const { return m_Tags; }
    ShaderTagID GetTag(ShaderTagID name) const;
    int32_t GetLOD() const { return m_LOD; }
    void SetLOD(int32_t lod) { m_LOD = lod; }
    uint32_t GetLightModeSupport() const { return m_LightModeSupport; }
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    bool HasForwardAddPass() const { return m_HasForwardAdd; }
    bool ForwardAddWantsShadows() const { return m_ForwardAddWantsShadows; }
    bool NeedsDefaultPass() const { return m_NeedsDefaultPass; }
    bool CastsShadows() const { return m_CastsShadows; }
    int32_t GetShadowCasterPass() const { return m_ShadowCasterPass; }
    int32_t GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    int32_t GetQueueFromTags() const { return m_QueueFromTags; }
    dynamic_array<int32_t>& GetUsedProperties() { return m_UsedProperties; }

private:
    void RemovePass(int32_t index);

    dynamic_array<Pass*> m_Passes{kMemShader};
    int32_t m_UsablePassCount = 0;
    ShaderTagMap m_Tags;
    uint32_t m_ChannelMask = 0;
    dynamic_array<int32_t> m_UsedProperties{kMemShader};
    int32_t m_LOD = 0;
    uint32_t m_LightModeSupport = 0;
    bool m_HasForwardAdd = false;
    bool m_ForwardAddWantsShadows = false;
    bool m_NeedsDefaultPass = false;
    bool m_CastsShadows = true;
    int32_t m_ShadowCasterPass = -1;
    int32_t m_ShadowCollectorPass = -1;
    int32_t m_QueueFromTags = -1;
};

// The queue a "Queue" tag names ("Transparent", "Geometry+1", "Overlay-10": a queue name,
// in any case, then optionally a signed offset); false, `queue` unchanged, for anything else.
bool ParseQueueTag(core::string_view text, int32_t& queue);
} // namespace ShaderKit
