#include "Runtime/Terrain/SplatDatabase.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainObjectFlags.h"

namespace
{
constexpr ColorRGBAf kFirstLayerWeight{1.0f, 0.0f, 0.0f, 0.0f};
constexpr ColorRGBAf kNoWeight{0.0f, 0.0f, 0.0f, 0.0f};

int32_t AlphaTextureCountFor(size_t layers)
{
    return static_cast<int32_t>((layers + 3) / 4);
}

int32_t ClampResolution(int32_t resolution)
{
    return std::clamp(resolution, SplatDatabase::kMinResolution, SplatDatabase::kMaxResolution);
}

// The part of [start, start + length) inside [0, limit); empty when nothing is.
struct Span
{
    int32_t begin;
    int32_t end;
    bool Empty() const { return begin >= end; }
};

Span Clip(int32_t start, int32_t length, int32_t limit)
{
    const int64_t begin = std::max<int64_t>(start, 0);
    const int64_t end = std::min<int64_t>(int64_t(start) + length, limit);
    return {static_cast<int32_t>(begin), static_cast<int32_t>(std::max(begin, end))};
}
} // namespace

SplatDatabase::~SplatDatabase()
{
    if (m_BaseMap != nullptr)
        DeleteObject(m_BaseMap);
    m_BaseMap = nullptr;
}

int32_t SplatDatabase::ContextID() const
{
    return m_TerrainData.GetInstanceID();
}

Texture2D* SplatDatabase::GetAlphaTexture(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_AlphaTextures.size())
        return nullptr;
    return dynamic_cast<Texture2D*>(InstanceIDToObjectThreadSafe(m_AlphaTextures[index].GetInstanceID()));
}

void SplatDatabase::FillAlphaTexture(Texture2D& texture, const ColorRGBAf& color)
{
    uint8_t* pixels = texture.GetRawImageData();
    if (pixels == nullptr)
    {
        ErrorStringObject("Unable to retrieve image reference", ContextID());
        return;
    }
    // ARGB32 keeps alpha first in memory.
    const uint8_t bytes[4] = {
        uint8_t(QuantizeUnitFloat(color.a, 255.0f)), uint8_t(QuantizeUnitFloat(color.r, 255.0f)),
        uint8_t(QuantizeUnitFloat(color.g, 255.0f)), uint8_t(QuantizeUnitFloat(color.b, 255.0f))};
    const size_t count = size_t(texture.GetDataWidth()) * size_t(texture.GetDataHeight());
    for (size_t p = 0; p < count; ++p)
        std::copy(bytes, bytes + 4, pixels + 4 * p);
    texture.Apply(true, false);
}

Texture2D* SplatDatabase::CreateAlphaTexture(const ColorRGBAf& color, int32_t nameIndex)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->PostLoad(kPostLoadCreatedFromCode);
    if (!texture->InitTexture(m_AlphamapResolution, m_AlphamapResolution, kTexFormatARGB32,
                              kTextureInitMipMaps, 1))
    {
        DeleteObject(texture);
        return nullptr;
    }
    texture->SetWrapMode(kTerrainWrapClamp);
    FillAlphaTexture(*texture, color);
    texture->SetName(Format("SplatAlpha %u", unsigned(nameIndex)).c_str());
    return texture;
}

void SplatDatabase::SetSplatPrototypes(const dynamic_array<SplatPrototype>& splats)
{
    const int32_t wanted = AlphaTextureCountFor(splats.size());
    while (int32_t(m_AlphaTextures.size()) < wanted)
    {
        Texture2D* texture = CreateAlphaTexture(m_AlphaTextures.empty() ? kFirstLayerWeight : kNoWeight,
                                                int32_t(m_AlphaTextures.size()));
        m_AlphaTextures.push_back(PPtr<Texture2D>(texture != nullptr ? texture->GetInstanceID() : 0));
    }
    while (int32_t(m_AlphaTextures.size()) > wanted)
    {
        if (Texture2D* texture = GetAlphaTexture(int32_t(m_AlphaTextures.size()) - 1))
            DeleteObject(texture);
        m_AlphaTextures.pop_back();
    }
    m_Splats.assign(splats.begin(), splats.end());
    RecalculateBasemap(true);
}

void SplatDatabase::SetAlphamapResolution(int32_t resolution)
{
    m_AlphamapResolution = ClampResolution(resolution);
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
    {
        Texture2D* texture = GetAlphaTexture(int32_t(i));
        if (texture == nullptr)
            continue;
        if (texture->Resize(m_AlphamapResolution, m_AlphamapResolution, kTexFormatARGB32, true))
            FillAlphaTexture(*texture, i == 0 ? kFirstLayerWeight : kNoWeight);
    }
    RecalculateBasemap(true);
}

void SplatDatabase::SetBaseMapResolution(int32_t resolution)
{
    m_BaseMapResolution = ClampResolution(resolution);
    RecalculateBasemap(true);
}

void SplatDatabase::PostLoad(int32_t mode)
{
    if ((mode & kTerrainLoadedOnLoadingThread) != 0)
        return;
    const int32_t wanted = AlphaTextureCountFor(m_Splats.size());
    if (int32_t(m_AlphaTextures.size()) < wanted)
    {
        ErrorStringObject(Format("The terrain asset holds %d alpha maps for %d splat layers: the missing "
                                 "ones are created",
                                 int32_t(m_AlphaTextures.size()), int32_t(m_Splats.size())),
                          ContextID());
        m_AlphaTextures.resize_initialized(size_t(wanted));
    }
    for (int32_t i = 0; i < wanted; ++i)
    {
        if (GetAlphaTexture(i) != nullptr)
            continue;
        // Named by its slot, as it would have been when appended.
        Texture2D* texture = CreateAlphaTexture(i == 0 ? kFirstLayerWeight : kNoWeight, i);
        m_AlphaTextures[i] = PPtr<Texture2D>(texture != nullptr ? texture->GetInstanceID() : 0);
    }
    m_BaseMapDirty = true;
}

void SplatDatabase::CheckStoredResolutions()
{
    const int32_t alpha = ClampResolution(m_AlphamapResolution), base = ClampResolution(m_BaseMapResolution);
    if (alpha == m_AlphamapResolution && base == m_BaseMapResolution)
        return;
    ErrorStringObject(
        Format("The terrain asset's alpha map resolution %d or base map resolution %d is outside "
               "16..2048: clamped",
               m_AlphamapResolution, m_BaseMapResolution),
        ContextID());
    m_AlphamapResolution = alpha;
    m_BaseMapResolution = base;
}

void SplatDatabase::GetAlphamapBytes(dynamic_array<uint8_t>& out)
{
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
    {
        Texture2D* texture = GetAlphaTexture(int32_t(i));
        if (texture == nullptr)
        {
            ErrorStringObject(Format("splatdatabase alphamap %d is null", int32_t(i)), ContextID());
            continue;
        }
        if (texture->GetDataWidth() == m_AlphamapResolution)
            continue;
        if (i > 0)
            ErrorStringObject(Format("splatdatabase alphamap %d texture size doesn't match to other alphamap "
                                     "textures.",
                                     int32_t(i)),
                              ContextID());
        else
        {
            WarningStringObject(Format("splatdatabase alphamap %d texture size doesn't match alphamap "
                                       "resolution setting: please resave the terrain asset.",
                                       int32_t(i)),
                                ContextID());
            m_AlphamapResolution = texture->GetDataWidth();
        }
    }
    const size_t r = size_t(std::max(m_AlphamapResolution, 0));
    const size_t n = m_Splats.size();
    const size_t pixels = r * r;
    out.resize_uninitialized(n * pixels);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    colors.resize_uninitialized(pixels);
    for (size_t i = 0; i < m_AlphaTextures.size() && 4 * i < n; ++i)
    {
        Texture2D* texture = GetAlphaTexture(int32_t(i));
        const bool valid = texture != nullptr && size_t(texture->GetDataWidth()) == r &&
                           size_t(texture->GetDataHeight()) == r &&
                           texture->GetPixels32(0, colors.data(), int32_t(pixels));
        if (!valid)
        {
            ErrorStringObject(Format("splatdatabase alphamap %d is invalid", int32_t(i)), ContextID());
            std::fill(colors.begin(), colors.end(), ColorRGBA32{});
        }
        const size_t channels = std::min<size_t>(4, n - 4 * i);
        uint8_t* target = out.data() + 4 * i;
        if (channels == 4)
        {
            // Whole pixels: on the little-endian targets a colour is red, green, blue, alpha in memory.
            for (size_t p = 0; p < pixels; ++p)
                std::memcpy(target + p * n, &colors[p], 4);
        }
        else
        {
            for (size_t p = 0; p < pixels; ++p)
                for (size_t c = 0; c < channels; ++c)
                    target[p * n + c] = uint8_t(colors[p].rgba >> (8 * c));
        }
    }
    // Layers whose alpha texture entry is missing altogether weigh nothing.
    for (size_t layer = 4 * m_AlphaTextures.size(); layer < n; ++layer)
        for (size_t p = 0; p < pixels; ++p)
            out[p * n + layer] = 0;
}

SplatDatabase::AlphaBlock SplatDatabase::ClipAlphaBlock(size_t index, int32_t x, int32_t y, int32_t width,
                                                        int32_t height)
{
    AlphaBlock block;
    block.texture = GetAlphaTexture(int32_t(index));
    if (block.texture == nullptr)
    {
        ErrorStringObject(Format("splatdatabase alphamap %d is null", int32_t(index)), ContextID());
        return block;
    }
    const Span cols = Clip(x, width, block.texture->GetDataWidth());
    const Span rows = Clip(y, height, block.texture->GetDataHeight());
    if (cols.Empty() || rows.Empty())
    {
        block.texture = nullptr;
        return block;
    }
    block.x = cols.begin;
    block.y = rows.begin;
    block.width = cols.end - cols.begin;
    block.height = rows.end - rows.begin;
    block.pixels.assign(size_t(block.width) * size_t(block.height), ColorRGBAf{});
    return block;
}

void SplatDatabase::GetAlphamaps(int32_t x, int32_t y, int32_t width, int32_t height, float* out)
{
    const size_t n = m_Splats.size();
    if (width <= 0 || height <= 0 || n == 0)
        return;
    std::fill(out, out + size_t(width) * size_t(height) * n, 0.0f);
    for (size_t i = 0; 4 * i < n; ++i)
    {
        AlphaBlock block = ClipAlphaBlock(i, x, y, width, height);
        if (block.texture == nullptr ||
            !block.texture->GetPixels(block.x, block.y, block.width, block.height, 0, block.pixels.data(), 0))
            continue;
        const size_t channels = std::min<size_t>(4, n - 4 * i);
        for (int32_t r = 0; r < block.height; ++r)
            for (int32_t c = 0; c < block.width; ++c)
            {
                const ColorRGBAf& pixel = block.pixels[size_t(r) * size_t(block.width) + size_t(c)];
                const float values[4] = {pixel.r, pixel.g, pixel.b, pixel.a};
                const size_t outPixel = size_t(block.y - y + r) * size_t(width) + size_t(block.x - x + c);
                for (size_t k = 0; k < channels; ++k)
                    out[outPixel * n + 4 * i + k] = values[k];
            }
    }
}

void SplatDatabase::SetAlphamaps(int32_t x, int32_t y, int32_t width, int32_t height, const float* in)
{
    const size_t n = m_Splats.size();
    for (size_t i = 0; 4 * i < n && width > 0 && height > 0; ++i)
    {
        AlphaBlock block = ClipAlphaBlock(i, x, y, width, height);
        if (block.texture == nullptr)
            continue;
        // Channels past the last layer are cleared.
        const size_t channels = std::min<size_t>(4, n - 4 * i);
        for (int32_t r = 0; r < block.height; ++r)
            for (int32_t c = 0; c < block.width; ++c)
            {
                const size_t inPixel = size_t(block.y - y + r) * size_t(width) + size_t(block.x - x + c);
                float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
                for (size_t k = 0; k < channels; ++k)
                    values[k] = in[inPixel * n + 4 * i + k];
                block.pixels[size_t(r) * size_t(block.width) + size_t(c)] =
                    ColorRGBAf{values[0], values[1], values[2], values[3]};
            }
        block.texture->SetPixels(block.x, block.y, block.width, block.height, int32_t(block.pixels.size()),
                                 block.pixels.data(), 0, 0);
        block.texture->Apply(true, false);
    }
    m_BaseMapDirty = true;
}
