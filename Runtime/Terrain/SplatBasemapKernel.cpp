#include "Runtime/Terrain/SplatBasemapKernel.h"

#include <algorithm>
#include <vector>

void BlendBasemap(BasemapLayer* layers, int32_t layerCount, const uint8_t* weights, int32_t alphaResolution,
                  int32_t resolution, ColorRGBA32* out)
{
    const int64_t step = (int64_t(alphaResolution) << 16) / resolution;
    const size_t n = size_t(layerCount);
    std::vector<int64_t> x(n);
    std::vector<const ColorRGBA32*> rows(n);
    int64_t az = 0;
    for (int32_t row = 0; row < resolution; ++row, az += step)
    {
        for (size_t k = 0; k < n; ++k)
        {
            x[k] = (layers[k].x0 + layers[k].dx / 2) & layers[k].xMask;
            rows[k] = layers[k].texels + size_t(layers[k].z >> 16) * size_t(layers[k].width);
        }
        const uint8_t* weightRow = weights + size_t(az >> 16) * size_t(alphaResolution) * n;
        int64_t ax = 0;
        for (int32_t column = 0; column < resolution; ++column, ax += step)
        {
            const uint8_t* w = weightRow + size_t(ax >> 16) * n;
            uint32_t r = 0, g = 0, b = 0;
            for (size_t k = 0; k < n; ++k)
            {
                const uint32_t texel = rows[k][x[k] >> 16].rgba;
                x[k] = (x[k] + layers[k].dx) & layers[k].xMask;
                const uint32_t weight = w[k];
                r += ((texel & 0xFFu) * weight) >> 8;
                g += (((texel >> 8) & 0xFFu) * weight) >> 8;
                b += (((texel >> 16) & 0xFFu) * weight) >> 8;
            }
            // Each channel saturates alone: weights summing past 255 must not carry into the
            // next channel.
            out->rgba = std::min(r, 255u) | std::min(g, 255u) << 8 | std::min(b, 255u) << 16;
            ++out;
        }
        for (size_t k = 0; k < n; ++k)
            layers[k].z = (layers[k].z + layers[k].dz) & layers[k].zMask;
    }
}
