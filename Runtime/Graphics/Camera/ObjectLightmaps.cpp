/*
 * Points the global shader state at one renderer's lightmaps. SetupObjectLightmaps first decides
 * whether the index selects a usable entry, then sets the keyword pairs, and only for a usable
 * entry writes textures, scale and offset into the device's built-in values. Keywords and slot
 * indices are looked up on first use and kept in function statics. The state stays set after the
 * call, so each renderer needs its own call before it draws.
 */
#include "Runtime/Graphics/Camera/ObjectLightmaps.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"

namespace
{
// The device's built-in slots the lightmaps are bound to, looked up once.
struct LightmapSlots
{
    int32_t lightmap;
    int32_t indirectLightmap;
    int32_t thirdLightmap;
    int32_t scaleOffset;
    int32_t matrix;
};

int32_t BuiltinIndex(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property.GetBuiltinIndex();
}

// The lookup waits for the first call rather than running at static initialization; later calls
// reuse the same indices.
const LightmapSlots& GetLightmapSlots()
{
    static const LightmapSlots s_Slots{BuiltinIndex("vexel_Lightmap"), BuiltinIndex("vexel_LightmapInd"),
                                       BuiltinIndex("vexel_LightmapThird"), BuiltinIndex("vexel_LightmapST"),
                                       BuiltinIndex("vexel_LightmapMatrix")};
    return s_Slots;
}

// An ID of 0 means the entry has no such map. Binding the default instead keeps the previous
// renderer's texture from staying in the slot.
TextureID OrDefaultTexture(TextureID id)
{
    return id != 0 ? id : GetDefaultTextureID(kTexDim2D);
}
} // namespace

const LightmapKeywords& RegisterLightmapKeywords()
{
    // Braced initializers are evaluated left to right, so the order written here is the order of
    // registration and must also match the order of the struct's fields.
    static const LightmapKeywords s_Keywords{
        GetOrCreateShaderKeyword("LIGHTMAP_OFF"), GetOrCreateShaderKeyword("LIGHTMAP_ON"),
        GetOrCreateShaderKeyword("DIRLIGHTMAP_OFF"), GetOrCreateShaderKeyword("DIRLIGHTMAP_ON")};
    return s_Keywords;
}

bool SetupObjectLightmaps(const LightmapSettings& settings, int32_t lightmapIndex,
                          const Vector4f& tilingOffset, bool setMatrix)
{
    const LightmapKeywords& keywords = RegisterLightmapKeywords();
    ShaderKeywordSet& globalKeywords = GlobalShaderKeywordSet();
    const dynamic_array<LightmapSettings::TextureIDs>& ids = settings.GetLightmapTextureIDs();
    // The order of the tests matters: the sign before the cast, and the range before the entry is
    // read. An empty list fails the range test for every index.
    if (lightmapIndex < 0 || static_cast<size_t>(lightmapIndex) >= ids.size() ||
        ids[static_cast<size_t>(lightmapIndex)].lightmap == 0)
    {
        // Both members of each pair are written, here and below, so that exactly one of them is on
        // whatever the last renderer left.
        globalKeywords.Enable(keywords.lightmapOff);
        globalKeywords.Enable(keywords.dirLightmapOff);
        globalKeywords.Disable(keywords.lightmapOn);
        globalKeywords.Disable(keywords.dirLightmapOn);
        return false;
    }

    globalKeywords.Enable(keywords.lightmapOn);
    globalKeywords.Disable(keywords.lightmapOff);
    const bool directional = settings.GetLightmapsMode() == LightmapSettings::kDirectionalLightmaps;
    globalKeywords.Enable(directional ? keywords.dirLightmapOn : keywords.dirLightmapOff);
    globalKeywords.Disable(directional ? keywords.dirLightmapOff : keywords.dirLightmapOn);

    const LightmapSettings::TextureIDs& entry = ids[static_cast<size_t>(lightmapIndex)];
    const LightmapSlots& slots = GetLightmapSlots();
    BuiltinShaderParamValues& values = GetGfxDevice()->GetBuiltinParamValues();
    values.textures[slots.lightmap].SetTexture(entry.lightmap, kTexDim2D, nullptr, nullptr);
    values.textures[slots.indirectLightmap].SetTexture(OrDefaultTexture(entry.indirectLightmap), kTexDim2D,
                                                       nullptr, nullptr);
    values.textures[slots.thirdLightmap].SetTexture(OrDefaultTexture(entry.thirdLightmap), kTexDim2D, nullptr,
                                                    nullptr);
    values.vectors[slots.scaleOffset] = tilingOffset;
    if (setMatrix)
    {
        Matrix4x4f& matrix = values.matrices[slots.matrix];
        // Starts from identity because the slot still holds the last matrix written. With
        // tilingOffset (0.5, 0.5, 0.25, 0), a coordinate of (1, 1) maps to (0.75, 0.5).
        matrix = Matrix4x4f::identity;
        matrix.Get(0, 0) = tilingOffset.x;
        matrix.Get(1, 1) = tilingOffset.y;
        matrix.Get(0, 3) = tilingOffset.z;
        matrix.Get(1, 3) = tilingOffset.w;
    }
    return true;
}
