/*
 * Works out from the prototypes' aspect ratios how wide the atlas is and which part of it each
 * prototype gets, and turns camera angles into shader factors and a decision to render. The atlas
 * width comes first, since the strips' margins depend on it.
 */
#include "Runtime/Terrain/TreeImposterLayout.h"

#include <algorithm>
#include <cmath>

namespace
{
float StripWidth(float aspect)
{
    // A NaN or negative aspect ratio gets no width.
    return 256.0f * std::clamp(std::isnan(aspect) ? 0.0f : aspect, 0.0f, 1.0f) + 1.0f;
}

float Wrap(float a)
{
    const float kTwoPi = 6.2831855f;
    float r = a - std::floor(a / kTwoPi) * kTwoPi;
    if (r > 3.1415927f)
        r -= kTwoPi;
    return r;
}
} // namespace

int32_t ComputeImposterAtlasWidth(const std::vector<float>& aspectRatios)
{
    double sum = 0.0;
    for (const float aspect : aspectRatios)
        sum += StripWidth(aspect);
    const double e = std::floor(sum + 0.5);
    if (e >= double(kImposterMaxTextureWidth))
        return kImposterMaxTextureWidth;
    // Aspects 0.5 and 0.5 make strips of 129 each, 258 together; 256 is nearer than 512, so the
    // atlas is 256 wide.
    int64_t f = 1;
    while (double(f) < e)
        f *= 2;
    const int64_t g = (e - double(f / 2) < double(f) - e) ? f / 2 : f;
    return int32_t(std::clamp<int64_t>(g, 1, kImposterMaxTextureWidth));
}

std::vector<Vector4f> ComputeImposterAreas(const std::vector<float>& aspectRatios, int32_t width)
{
    float sum = 0.0f;
    for (const float aspect : aspectRatios)
        sum += StripWidth(aspect);
    std::vector<Vector4f> areas;
    areas.reserve(aspectRatios.size());
    const float h = 1.0f / float(std::max(width, 1));
    float o = 0.0f;
    for (const float aspect : aspectRatios)
    {
        const float w = (StripWidth(aspect) - 1.0f) / sum;
        // An aspect of 0 ends up with a negative width here, and RenderPrototype skips such a
        // strip.
        areas.emplace_back(o + h, 0.0f, w - 2.0f * h, 1.0f);
        o += w;
    }
    return areas;
}

BillboardParams ComputeBillboardParams(float lastRotationX)
{
    float a = lastRotationX * 0.5f / 3.1415927f * 360.0f;
    if (a > 90.0f)
        a -= 360.0f;
    BillboardParams p;
    p.w1 = 1.0f - std::cos(a * 3.1415927f / 180.0f);
    const float absA = std::fabs(a);
    if (absA >= 40.0f)
    {
        // At 65 degrees t is 0.5 and w2 is 0.5; at 90 degrees both reach 1.
        const float t = std::clamp((absA - 40.0f) / 50.0f, 0.0f, 1.0f);
        p.w2 = std::max(3.0f * t * t - 2.0f * t * t * t, 0.1f);
    }
    else
        p.w2 = 0.1f;
    return p;
}

bool ImposterNeedsRender(float rotationX, float rotationY, float lastRotationX, float lastRotationY)
{
    const float dx = Wrap(rotationX - lastRotationX), dy = Wrap(rotationY - lastRotationY);
    // Infinite last angles become NaN in Wrap, and the negated test then answers true, so the
    // first render takes place.
    return !(std::fabs(dx) < 0.0017453292f && std::fabs(dy) < 0.0017453292f);
}
