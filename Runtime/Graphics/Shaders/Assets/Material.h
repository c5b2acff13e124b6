#pragma once

// The material asset: a shader reference, the property values saved for it, shader keywords
// and a render-queue override. It owns a live property sheet built from its shader's
// declared defaults overlaid with the saved values; setters write both (the saved map only
// for names it already holds), so the values survive a rebuild. In a linear-space project
// colours are saved in gamma space and live in linear space. Renderers draw with it through
// SetPass. A renderer's own copy is named after it with " (Instance)". Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/Assets/SavedPropertySheet.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class VertexChannelMap;

class Material : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID::Material;
    // The post-load mode of objects made from code.
    static constexpr int32_t kCreatedFromCode = 4;
    using Keywords = core::vector<core::string>;

    explicit Material(MemoryLabel label);
    ~Material() override;

    // Version 3: the named object's fields, "m_Shader", "m_ShaderKeywords",
    // "m_CustomRenderQueue", "m_SavedProperties".
    DECLARE_OBJECT_SERIALIZE(Material)
    int32_t GetClassID() const override { return kClassID; }
    void PostLoad(int32_t mode) override;
    void Reset() override;
    int32_t GetExtraMemoryBytes() const override;

    // Creation. Each new material gets an instance ID, is Reset, then post-loaded in `mode`.
    static Material* CreateObject(int32_t mode, MemoryLabel label);
    // Named like the shader (null: no shader), with its sheet built.
    static Material* CreateMaterial(Shader* shader, uint32_t hideFlags);
    // The source's name, shader and saved values; keywords, queue and keys start fresh.
    static Material* CreateMaterialCopy(const Material& source, uint32_t hideFlags);
    static Material* CreateWithShaderText(const core::string& text, uint32_t hideFlags);
    // `renderer`'s own copy of `material` (the default diffuse one when null), made once;
    // outside play it logs that the copy leaks into the scene unless `suppressWarning`.
    static Material* GetInstantiatedMaterial(Material* material, const Object* renderer,
                                             bool suppressWarning);
    // The object GetInstantiatedMaterial copies this material's part into: a new plain
    // material, or what a derived material makes of itself (a procedural clone).
    virtual Material* CreateInstanceCopy();
    // A hidden material on the "Diffuse" shader (else the default shader), made again when destroyed.
    static Material* GetDefaultDiffuseMaterial();
    // A hidden material without a shader, made once and kept.
    static Material* GetInternalDefaultMaterial();

    // Shader, queue and passes. GetShader answers the default shader when the reference does
    // not resolve.
    Shader* GetShader() const
    {
        Shader* shader = ResolveShader();
        return shader != nullptr ? shader : Shader::GetDefault();
    }
    const PPtr<Shader>& GetShaderReference() const { return m_Shader; }
    void SetShader(Shader* shader);
    int32_t GetRenderQueue() const
    {
        if (m_CustomRenderQueue >= 0)
            return m_CustomRenderQueue;
        const Shader* shader = GetShader();
        return shader != nullptr ? shader->GetRenderQueue() : ShaderKit::kDefaultRenderQueue;
    }
    int32_t GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int32_t queue) { m_CustomRenderQueue = queue; }
    int32_t GetPassCount() const;
    // The tag's value in the active sub-shader (`activeOnly`) or the first sub-shader having
    // it; `defaultValue` when none has it or the reference does not resolve.
    core::string GetTag(const char* tag, bool activeOnly, const core::string& defaultValue) const;
    // Each sets up one pass for a draw and answers the channel map to draw with; null when
    // nothing was set up (indices out of range, no such pass).
    const VertexChannelMap* SetPass(int32_t pass, int32_t subShader = 0);
    const VertexChannelMap* SetPassWithShader(int32_t pass, Shader* shader, int32_t subShader);
    const VertexChannelMap* SetShadowCasterPass(int32_t subShader)
    {
        return SetShadowCasterPassWithShader(GetShader(), subShader);
    }
    const VertexChannelMap* SetShadowCasterPassWithShader(Shader* shader, int32_t subShader);
    const VertexChannelMap* SetShadowCollectorPass(int32_t subShader)
    {
        return SetShadowCollectorPassWithShader(GetShader(), subShader);
    }
    const VertexChannelMap* SetShadowCollectorPassWithShader(Shader* shader, int32_t subShader);

    // Properties; each builds the sheet first when it is absent.
    void SetFloat(FastPropertyName name, float value);
    float GetFloat(FastPropertyName name);
    void SetColor(FastPropertyName name, const ColorRGBAf& color);
    void SetColorComponent(FastPropertyName name, int component, float value);
    ColorRGBAf GetColor(FastPropertyName name);
    void SetMatrix(FastPropertyName name, const float values[16]);
    // The stored 16 floats, else the identity.
    void GetMatrix(FastPropertyName name, float out[16]);
    void SetTexture(FastPropertyName name, Texture* texture);
    Texture* GetTexture(FastPropertyName name) const;
    void SetTextureOffset(FastPropertyName name, const Vector2f& offset);
    void SetTextureScale(FastPropertyName name, const Vector2f& scale);
    // `component`: 0 scale x, 1 scale y, 2 offset x, 3 offset y.
    void SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value);
    Vector2f GetTextureOffset(FastPropertyName name);
    Vector2f GetTextureScale(FastPropertyName name);
    void SetBuffer(FastPropertyName name, int32_t handle);
    bool HasProperty(FastPropertyName name);
    void CopyPropertiesFromMaterial(Material& other);
    // The floats and vectors of `a` blended towards `b` by t (clamped to 0..1) into this sheet.
    void Lerp(Material& a, Material& b, float t);

    // Keywords.
    const Keywords& GetShaderKeywords() const { return m_ShaderKeywords; }
    void SetShaderKeywords(const Keywords& keywords);
    void EnableKeyword(const core::string& keyword);
    void DisableKeyword(const core::string& keyword);
    void UpdateKeywordSet();
    const ShaderKeywordSet& GetKeywordSet() const { return m_KeywordSet; }

    // Maintenance.
    void BuildProperties();
    void ReloadProperties();
    void DiscardPropertySheet();
    // Drops the per-pass cache and clears the changed flag.
    void ClearCachedPassData();
    void UpdateStateHashes();
    void UpdateStateHashesForProperty(FastPropertyName name);

    // The live sheet, null until built (or while the shader has no runtime form).
    ShaderKit::PropertySheet* GetPropertySheet() const { return m_Properties; }
    // Builds the sheet when absent; null when it cannot be built.
    ShaderKit::PropertySheet* EnsurePropertySheet();
    SavedPropertySheet& GetSavedProperties() { return m_SavedProperties; }
    bool GetPropertiesChanged() const { return m_PropertiesChanged; }
    // Sheets the per-pass cache keeps referenced (one reference each) until it is dropped.
    void CachePassSheet(ShaderKit::PropertySheet& sheet);
    size_t GetCachedPassSheetCount() const { return m_PassCache.size(); }
    int32_t GetOwnerInstanceID() const { return m_OwnerInstanceID; }
    uint32_t GetShadowCollectorHash() const { return m_ShadowCollectorHash; }
    uint32_t GetShadowCasterHash() const { return m_ShadowCasterHash; }
    uint32_t GetStateHash() const { return m_StateHash; }

private:
    // The shader the reference resolves to, null when none (the default shader not counted).
    // A shader found is kept and answered again while the reference names the same ID and
    // no shader has been destroyed since; a reference that resolved to nothing is looked up
    // every time, since its object may be made or loaded later.
    Shader* ResolveShader() const
    {
        if (m_ResolvedShader != nullptr && m_ResolvedShaderID == m_Shader.GetInstanceID() &&
            m_ResolvedShaderDestroyedCount == Shader::GetDestroyedCount())
            return m_ResolvedShader;
        return LookUpShader();
    }
    // The look-up behind ResolveShader, which it stores for the next call.
    Shader* LookUpShader() const;
    void ReleasePropertySheet();
    // Saved colours are converted when the name is a colour property of the live sheet and
    // the project renders in linear space.
    bool ConvertsColor(FastPropertyName name) const;
    void TakeSheetCopy(const ShaderKit::PropertySheet& source);

    PPtr<Shader> m_Shader;
    mutable Shader* m_ResolvedShader = nullptr;
    mutable int32_t m_ResolvedShaderID = 0;
    mutable uint64_t m_ResolvedShaderDestroyedCount = 0;
    ShaderKit::PropertySheet* m_Properties = nullptr;
    bool m_PropertiesChanged = false;
    dynamic_array<ShaderKit::PropertySheet*> m_PassCache{kMemShader};
    int32_t m_CustomRenderQueue = -1;
    int32_t m_OwnerInstanceID = 0;
    SavedPropertySheet m_SavedProperties;
    Keywords m_ShaderKeywords;
    ShaderKeywordSet m_KeywordSet;
    uint32_t m_ShadowCollectorHash = 0;
    uint32_t m_ShadowCasterHash = 0;
    uint32_t m_StateHash = 0;
};

template <> struct PPtrClassName<Material>
{
    static const char* Get() { return "Material"; }
};

// What the cameras ask of a material by instance ID. A material that does not resolve has no
// passes and sets none.
// The material's shader has no sub-shader with pre-pass passes (false when it does not
// resolve).
bool MaterialLacksPrePassSubShader(int32_t material);
// The passes of the material's active sub-shader.
int32_t GetMaterialPassCount(int32_t material);
// Puts the pass of the active sub-shader, its state and programs, on the device.
void SetMaterialPass(int32_t material, int32_t pass);
