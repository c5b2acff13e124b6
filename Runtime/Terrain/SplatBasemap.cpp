// The base map: every splat layer blended once by its alpha weights, for distant patches. Each
// layer is sampled in 16.16 fixed point with masked wrap-around from the mip level that puts
// about one texel on one base-map pixel; the alpha map is sampled at the nearest pixel.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Terrain/SplatBasemapKernel.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainObjectFlags.h"

namespace
{
constexpr double kFixedOne = 65536.0;

// A 16.16 value of a double; non-finite values give 0 and huge ones saturate well inside 64 bits.
int64_t ToFixed(double value)
{
    if (!std::isfinite(value))
        return 0;
    constexpr double kLimit = 4.0e18;
    return static_cast<int64_t>(std::clamp(value * kFixedOne, -kLimit, kLimit));
}

// Repetitions of a tile over a side; a tile or side that is zero, negative or not finite
// repeats once.
double Repetitions(float side, float tile)
{
    if (!(side > 0.0f) || !(tile > 0.0f) || !std::isfinite(side) || !std::isfinite(tile))
        return 1.0;
    const double reps = double(side) / double(tile);
    return std::isfinite(reps) ? reps : 1.0;
}

// The level that puts about one texel on a base-map pixel: a quotient below one is level 0.
int32_t ChooseMip(int64_t width, int64_t height, int32_t resolution, double repX, double repZ,
                  int32_t mipCount)
{
    auto perPixel = [resolution](double reps)
    {
        const double tiles = double(resolution) / reps;
        return tiles >= 1.0 ? static_cast<int64_t>(std::min(tiles, 1.0e9)) : int64_t(1);
    };
    const int64_t q = perPixel(repX) * perPixel(repZ);
    const int64_t quotient = (width * height) / q;
    if (quotient < 1)
        return 0;
    const int32_t mip = static_cast<int32_t>(0.5 * std::log2(double(quotient)));
    return std::clamp(mip, 0, std::max(mipCount - 1, 0));
}

float OffsetFraction(float offset, float side)
{
    return side > 0.0f && std::isfinite(side) ? offset / side : 0.0f;
}
} // namespace

void SplatDatabase::RecalculateBasemap(bool upload)
{
    const int32_t R = m_BaseMapResolution;
    const Vector3f size = m_TerrainData.GetHeightmap().GetSize();
    if (m_BaseMap == nullptr)
    {
        m_BaseMap = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        if (m_BaseMap == nullptr)
            return;
        m_BaseMap->Reset();
        m_BaseMap->SetHideFlags(kTerrainGeneratedHideFlags);
        m_BaseMap->InitTexture(R, R, kTexFormatRGBA32, kTextureInitMipMaps, 1);
    }
    else if (m_BaseMap->GetDataWidth() != R || m_BaseMap->GetDataHeight() != R ||
             m_BaseMap->GetTextureFormat() != kTexFormatRGBA32 || !m_BaseMap->HasMipMap())
        m_BaseMap->Resize(R, R, kTexFormatRGBA32, true);
    uint8_t* target = m_BaseMap->GetRawImageData();
    if (target == nullptr || m_BaseMap->GetDataWidth() != R)
    {
        ErrorStringObject("Unable to retrieve image reference", ContextID());
        return;
    }

    const size_t n = m_Splats.size();
    if (n == 0)
    {
        std::fill(target, target + size_t(R) * size_t(R) * 4, uint8_t(255));
        m_BaseMap->SetStoredColorSpaceNoApply(0);
    }
    else
    {
        std::vector<std::vector<ColorRGBA32>> texels(n);
        std::vector<BasemapLayer> layers(n);
        int32_t colorSpace = 0;
        for (size_t k = 0; k < n; ++k)
        {
            const SplatPrototype& splat = m_Splats[k];
            BasemapLayer& layer = layers[k];
            auto* texture =
                dynamic_cast<Texture2D*>(InstanceIDToObjectThreadSafe(splat.texture.GetInstanceID()));
            if (texture == nullptr)
            {
                ErrorStringObject(Format("Terrain splat %d is null.", int32_t(k)), ContextID());
                texels[k].assign(1, ColorRGBA32{0xFFFFFFFFu});
                layer = MakeSolidBasemapLayer(texels[k].data());
                continue;
            }
            if (texture->GetStoredColorSpace() != 0)
                colorSpace = 1;
            const double repX = Repetitions(size.x, splat.tileSize.x);
            const double repZ = Repetitions(size.z, splat.tileSize.y);
            const int32_t mip = ChooseMip(texture->GetDataWidth(), texture->GetDataHeight(), R, repX, repZ,
                                          texture->CountDataMipmaps());
            int32_t W = 1, H = 1;
            texture->GetPixels32Size(mip, W, H);
            W = std::max(W, 1);
            H = std::max(H, 1);
            texels[k].assign(size_t(W) * size_t(H), ColorRGBA32{});
            if (!texture->GetPixels32(mip, texels[k].data(), int32_t(texels[k].size())))
            {
                ErrorStringObject("Failed to get pixels of splat texture", ContextID());
                std::fill(texels[k].begin(), texels[k].end(), ColorRGBA32{});
            }
            layer.texels = texels[k].data();
            layer.width = W;
            layer.dx = ToFixed(repX * W / R);
            layer.dz = ToFixed(repZ * H / R);
            layer.xMask = int64_t(W) * 65536 - 1;
            layer.zMask = int64_t(H) * 65536 - 1;
            layer.x0 = ToFixed(double(W) * repX * OffsetFraction(splat.tileOffset.x, size.x));
            layer.z =
                (ToFixed(repZ * OffsetFraction(splat.tileOffset.y, size.z) * H) + layer.dz / 2) & layer.zMask;
        }
        m_BaseMap->SetStoredColorSpaceNoApply(colorSpace);

        dynamic_array<uint8_t> weights(kMemTerrain);
        GetAlphamapBytes(weights);
        int32_t alphaResolution = m_AlphamapResolution;
        // A first alpha texture without pixels leaves no weights: the layers weigh nothing.
        if (alphaResolution <= 0 || weights.size() < size_t(alphaResolution) * size_t(alphaResolution) * n)
        {
            alphaResolution = 1;
            weights.clear();
            weights.resize_initialized(n, 0);
        }
        BlendBasemap(layers.data(), int32_t(n), weights.data(), alphaResolution, R,
                     reinterpret_cast<ColorRGBA32*>(target));
    }
    m_BaseMap->RebuildMipMap();
    if (upload)
        UploadBasemap();
    m_BaseMapDirty = false;
}

void SplatDatabase::UploadBasemap()
{
    if (m_BaseMap == nullptr)
        return;
    m_BaseMap->SetHideFlags(kTerrainGeneratedHideFlags);
    m_BaseMap->SetWrapMode(kTerrainWrapClamp);
    m_BaseMap->PostLoad(kPostLoadCreatedFromCode);
}

bool SplatDatabase::RecalculateBasemapIfDirty()
{
    if (!m_BaseMapDirty)
        return false;
    RecalculateBasemap(true);
    return true;
}
