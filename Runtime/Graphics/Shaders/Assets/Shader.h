#pragma once

// The shader asset: a text asset whose text is a shader description, and once parsed its
// runtime form. A shader whose text does not parse, or whose sub-shaders cannot run here,
// draws with the shared runtime form of the built-in error shader ("Internal-ErrorShader.
// shader"), which no other shader owns. A loaded shader parses its text on the main thread
// after loading; one made live by the loading thread waits, and is parsed by its first
// look-up by name. Main thread, but for PostLoadOnLoadingThread.

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Named/TextAsset.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/ShaderReferenceName.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"

namespace ShaderKit
{
class PropertySheet;
} // namespace ShaderKit
class VertexChannelMap;

class Shader : public TextAsset
{
public:
    static constexpr int32_t kClassID = ClassID::Shader;
    using Dependencies = dynamic_array<PPtr<Shader>>;

    explicit Shader(MemoryLabel label);
    ~Shader() override;

    // The text asset's fields, then "m_Dependencies" and "m_ShaderIsBaked" (aligned to 4).
    // Writing stores the shader as baked.
    DECLARE_OBJECT_SERIALIZE(Shader)
    int32_t GetClassID() const override { return kClassID; }

    void PostLoad(int32_t mode) override;
    void PostLoadOnLoadingThread() override;
    // The name the text declares (empty before the first parse, or when it never got there).
    const char* GetName() const override { return m_Name.c_str(); }
    const core::string& GetAssetName() const override { return m_Name; }
    // Stores and parses the text; whether the shader can run (not the error form).
    bool SetScript(const core::string& text) override;

    // Parses `length` bytes of text into the parsed form; the error form (or null without an
    // error shader) when it fails. Callers follow with CacheShadowPasses.
    void Parse(const char* text, size_t length);
    void CacheShadowPasses();
    // The first usable pass whose light mode is `lightMode`, over the sub-shaders in order.
    ShaderKit::Pass* FindPassByLightMode(int32_t lightMode) const;

    ShaderKit::RuntimeShader* GetParsedForm() const { return m_ParsedForm; }
    bool IsSupported() const;
    bool IsParsePending() const { return m_ParsePending; }
    bool IsBeingBuilt() const { return m_BeingBuilt; }
    Dependencies& GetDependencies() { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }

    // A new sheet of the declared defaults (the caller releases it); null without a form.
    ShaderKit::PropertySheet* MakeProperties() const;
    // Sets the state of a pass for a draw; the channel map to draw with (null without one).
    const VertexChannelMap* SetPass(int32_t subShader, int32_t pass, uint32_t key,
                                    const ShaderKit::PropertySheet& sheet);
    // The shadow passes of a sub-shader (its own, else the first found over all; a sub-shader
    // that casts no shadows has no caster); of the whole shader for an index outside the list.
    // Inline: the material's property setters ask for them on every call.
    ShaderKit::Pass* GetShadowCasterPass(int32_t subShader) const
    {
        if (m_ParsedForm == nullptr || subShader < 0 || subShader >= m_ParsedForm->GetSubShaderCount())
            return m_ShadowCasterPass;
        const ShaderKit::SubShader& chosen = m_ParsedForm->GetSubShader(subShader);
        if (!chosen.CastsShadows())
            return nullptr;
        const int32_t own = chosen.GetShadowCasterPass();
        return own >= 0 ? chosen.GetPass(own) : m_ShadowCasterPass;
    }
    ShaderKit::Pass* GetShadowCollectorPass(int32_t subShader) const
    {
        if (m_ParsedForm == nullptr || subShader < 0 || subShader >= m_ParsedForm->GetSubShaderCount())
            return m_ShadowCollectorPass;
        const ShaderKit::SubShader& chosen = m_ParsedForm->GetSubShader(subShader);
        const int32_t own = chosen.GetShadowCollectorPass();
        return own >= 0 ? chosen.GetPass(own) : m_ShadowCollectorPass;
    }
    int32_t GetActiveSubShaderIndex() const;
    // The first sub-shader whose tag `tagName` has `value`, -1 when none.
    int32_t FindSubShaderWithTag(int32_t tagName, int32_t value) const;
    // The shader a "Dependency" statement names, found like a fallback.
    Shader* FindDependency(const char* dependencyName);
    void SetMaximumLOD(int32_t lod);
    int32_t GetMaximumLOD() const;
    int32_t GetRenderQueue() const
    {
        return m_ParsedForm != nullptr ? m_ParsedForm->GetRenderQueue() : ShaderKit::kDefaultRenderQueue;
    }
    void ReleaseDeviceResources();

    // The built-in error shader, loaded from the built-in resources on first call (its form
    // becomes the shared error form); null when it cannot be loaded.
    static Shader* GetDefault();
    // The shared error form, null before GetDefault found the error shader.
    static ShaderKit::RuntimeShader* GetErrorForm();
    // Replaces the parsed form of every shader whose programs failed since the last call by
    // the error form; once per frame, after rendering.
    static void ReplaceFailedShadersWithErrorShader();
    // Device reset: forgets every parsed form but the error form (out: the shaders) ...
    static void UnloadAllShaders(dynamic_array<Shader*>& shaders);
    // ... and parses them again.
    static void ReloadShaders(const dynamic_array<Shader*>& shaders);
    static void ReloadAllShaders();
    // The frame's release of the parsed forms of shaders that were unloaded; none are kept
    // past their shader's destruction, so there is nothing left to release.
    static void UnloadAllParsedShaders();
    // Engine clean-up: destroys the error form.
    static void DestroyErrorShaderForm();
    // How many shaders this process has destroyed. A shader found while the count had a
    // value is alive while the count keeps it, so a cached pointer is checked by one read.
    static uint64_t GetDestroyedCount() { return s_DestroyedCount.load(std::memory_order_relaxed); }

private:
    friend class ShaderBuildScope;

    void DestroyParsedForm();

    // Counted by the destructor, on whichever thread destroys the shader.
    static inline std::atomic<uint64_t> s_DestroyedCount{0};

    ShaderKit::RuntimeShader* m_ParsedForm = nullptr;
    ShaderKit::Pass* m_ShadowCasterPass = nullptr;
    ShaderKit::Pass* m_ShadowCollectorPass = nullptr;
    core::string m_Name;
    Dependencies m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_ParsePending = false;
    // While its own build runs: a look-up of it then finds nothing (cycles).
    bool m_BeingBuilt = false;
};
