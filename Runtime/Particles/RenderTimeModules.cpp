/*
 * Multiplies colours and sizes, and overwrites sheet frames, for the particles [from, to) of one
 * draw. The colour and size methods differ only in the time they hand to the shared loops
 * TintColors and ScaleSizes: normalized age, or speed remapped through the module's range. Random
 * choices come from the particle's stored seed plus a constant for the property, not from a
 * running generator, so a particle gets the same choice at every draw. The CheckConsistency
 * methods set the ranges the evaluation counts on, such as at least one tile each way.
 */
#include "Runtime/Particles/RenderTimeModules.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleGuards.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSpeedRange.h"

namespace
{
// Each property has its own offset to the seed, so one particle's colour and size draws differ.
// Changing a value gives existing particles another draw for that property.
constexpr uint32_t kColorRandom = 0x591bc05cu;
constexpr uint32_t kColorBySpeedRandom = 0x40eb95e4u;
constexpr uint32_t kSizeRandom = 0x8d2c8431u;
constexpr uint32_t kSizeBySpeedRandom = 0xf3857f6fu;
constexpr uint32_t kFrameRandom = 0x13740583u;
constexpr uint32_t kRowRandom = 0xaf502044u;

// Bits 15 to 22 of the first draw of a generator seeded with seed + use.
uint32_t RandomByte(uint32_t seed, uint32_t use)
{
    // The sum may wrap past 32 bits, which is well defined for unsigned values and still gives one
    // fixed byte per particle and use.
    Rand random(seed + use);
    return (random.Get() >> 15) & 0xffu;
}

// One gradient look-up by the property's mode, on tables baked once per call.
ColorRGBA32 GradientAt(const MinMaxGradient& gradient, const BakedMinMaxGradient& tables, float t,
                       uint32_t r8)
{
    // Only the two gradient modes read the baked tables; the remaining modes evaluate the property
    // directly.
    switch (gradient.minMaxState)
    {
    case kMinMaxTwoGradients:
        return MinMaxGradient::EvaluateBaked(tables, t, r8);
    case kMinMaxGradient:
        return EvaluateBakedGradient(tables.max, QuantizeUnitFloat(t, 65535.0f));
    default:
        return gradient.Evaluate(t, r8);
    }
}

// timeOf turns a particle index into the gradient time. The output shares the store's indices and
// is not shifted by from, so colors must reach at least index to - 1.
template <typename TimeOf>
void TintColors(const MinMaxGradient& gradient, const ParticleArrays& store, ColorRGBA32* colors,
                uint32_t from, uint32_t to, uint32_t use, TimeOf timeOf)
{
    BakedMinMaxGradient tables;
    gradient.Bake(tables);
    for (uint32_t i = from; i < to; ++i)
    {
        const ColorRGBA32 c = GradientAt(gradient, tables, timeOf(i), RandomByte(store.randomSeeds[i], use));
        colors[i] = Multiply8(colors[i], c);
    }
}

template <typename TimeOf>
void ScaleSizes(MinMaxCurve& curve, const ParticleArrays& store, float* sizes, uint32_t from, uint32_t to,
                uint32_t use, TimeOf timeOf)
{
    // A constant needs neither age nor random draw, so one factor serves the whole range. A scalar
    // of -2 becomes 0, which hides the particles instead of giving them negative sizes.
    if (curve.minMaxState == kMinMaxScalar)
    {
        const float factor = std::max(curve.scalar, 0.0f);
        for (uint32_t i = from; i < to; ++i)
            sizes[i] *= factor;
        return;
    }
    for (uint32_t i = from; i < to; ++i)
        sizes[i] *= std::max(curve.Evaluate(timeOf(i), ParticleRandom01(store.randomSeeds[i], use)), 0.0f);
}
} // namespace

void ColorModule::Evaluate(const ParticleArrays& store, ColorRGBA32* colors, uint32_t from, uint32_t to) const
{
    TintColors(gradient, store, colors, from, to, kColorRandom,
               [&](uint32_t i) { return store.NormalizedAge(i); });
}

void ColorBySpeedModule::Evaluate(const ParticleArrays& store, ColorRGBA32* colors, uint32_t from,
                                  uint32_t to) const
{
    const SpeedRemap remap = MakeSpeedRemap(range);
    TintColors(gradient, store, colors, from, to, kColorBySpeedRandom,
               [&](uint32_t i) { return remap.Apply(store, i); });
}

void ColorBySpeedModule::CheckConsistency()
{
    // Moves the lower end, not the upper: (5, 5) and (7, 5) both become (4.999, 5), so the remap
    // does not get an empty or reversed range.
    range.x = std::min(range.x, range.y - 0.001f);
}

void SizeModule::Update(const ParticleArrays& store, float* sizes, uint32_t from, uint32_t to)
{
    ScaleSizes(curve, store, sizes, from, to, kSizeRandom,
               [&](uint32_t i) { return store.NormalizedAge(i); });
}

void SizeBySpeedModule::Update(const ParticleArrays& store, float* sizes, uint32_t from, uint32_t to)
{
    const SpeedRemap remap = MakeSpeedRemap(range);
    ScaleSizes(curve, store, sizes, from, to, kSizeBySpeedRandom,
               [&](uint32_t i) { return remap.Apply(store, i); });
}

void SizeBySpeedModule::CheckConsistency()
{
    range.x = std::min(range.x, range.y - 0.001f);
}

void UVModule::Update(const ParticleArrays& store, float* frames, uint32_t from, uint32_t to)
{
    const auto cycleFraction = [&](uint32_t i)
    {
        // Keeps only the fraction of the cycles played: 3 cycles at a curve value of 0.5 give 1.5,
        // hence 0.5. With whole cycles a curve value of exactly 1 wraps to 0, the first frame.
        const float a = cycles * frameOverTime.Evaluate(store.NormalizedAge(i),
                                                        ParticleRandom01(store.randomSeeds[i], kFrameRandom));
        return a - std::floor(a);
    };
    if (animationType == kWholeSheet)
    {
        for (uint32_t i = from; i < to; ++i)
            frames[i] = cycleFraction(i);
        return;
    }
    // An unknown animation type leaves the frames as the caller passed them.
    if (animationType != kSingleRow)
        return;
    // The share of the sheet one row takes up: 4 by 8 tiles give 4 * (1 / 32) = 0.125.
    const float rowSize =
        static_cast<float>(tilesX) * (1.0f / (static_cast<float>(tilesX) * static_cast<float>(tilesY)));
    if (randomRow)
    {
        for (uint32_t i = from; i < to; ++i)
        {
            // The cycle fraction runs between the ends of the drawn row. With 8 rows, a row draw
            // of 0.4 gives floor(3.2) = 3 and a start of 0.375; a fraction of 0.5 then gives
            // 0.4375.
            const float f = cycleFraction(i);
            // A draw of exactly 1 would give row tilesY, past the sheet.
            const float row = std::min(
                std::floor(static_cast<float>(tilesY) * ParticleRandom01(store.randomSeeds[i], kRowRandom)),
                static_cast<float>(tilesY - 1));
            const float start = rowSize * row;
            frames[i] = (1.0f - f) * start + f * (start + rowSize);
        }
        return;
    }
    // The fixed row is the same for all particles, so its ends are found once: row 3 of 8 spans
    // 0.375 to 0.5.
    const float row = std::floor(static_cast<float>(tilesY) * (rowSize * static_cast<float>(rowIndex)));
    const float start = rowSize * row;
    const float end = rowSize + start;
    for (uint32_t i = from; i < to; ++i)
    {
        const float f = cycleFraction(i);
        frames[i] = end * f + start * (1.0f - f);
    }
}

void UVModule::CheckConsistency()
{
    animationType =
        std::clamp(animationType, static_cast<int32_t>(kWholeSheet), static_cast<int32_t>(kSingleRow));
    // The tile counts are raised before rowIndex is clamped, because tilesY - 1 is that clamp's
    // upper bound and must not be negative. They are also divisors in Update.
    tilesX = std::max(tilesX, 1);
    tilesY = std::max(tilesY, 1);
    // Saturating: a stored NaN or huge value must not reach a plain cast.
    const int32_t whole = SaturateToInt32(cycles);
    cycles = whole < 2 ? 1.0f : static_cast<float>(whole);
    rowIndex = std::clamp(rowIndex, 0, tilesY - 1);
    // The negated test also catches NaN, which becomes 0; 1.5 becomes 1. This must come before
    // BuildFast, which takes the scalar over.
    frameOverTime.scalar = !(frameOverTime.scalar > 0.0f) ? 0.0f : std::min(frameOverTime.scalar, 1.0f);
    // The fast forms carry the scalar; fastReady keeps what the read decided.
    frameOverTime.BuildFast();
}
