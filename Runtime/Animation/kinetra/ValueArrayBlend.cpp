// The arithmetic value array operations of the evaluation: blends, layers, relative values
// and weighted differences. Positions and floats blend linearly, quaternions by a signed
// weighted sum (each input turned to the accumulator's hemisphere) and normalisation,
// scales multiplicatively (magnitudes to the power of the weight, the sign of the last
// factor), ints by the largest weight; bools are never touched.

#include <cmath>
#include <cstring>

#include "Runtime/Animation/kinetra/BlendArithmetic.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

using math::AddQuat;
using math::float4;
using math::LayerScaleOverride;
using math::MulSignedPower;
using math::vec4;
using math::WeightQuat;

namespace
{
// Multiplies each component's magnitude by |factor|^weight and gives the result the factor's sign.
// With accumulator 2, factor -4 and weight 0.5 it returns -(2 * 2) = -4. Taking the absolute value
// first keeps std::pow defined for negative scales. A weight of 0 leaves the magnitude alone but
// still passes on the factor's sign.
float4 ScalePower(const float4& accumulator, const float4& factor, float weight)
{
    auto one = [weight](float a, float s)
    { return std::copysign(std::fabs(a) * std::pow(std::fabs(s), weight), s); };
    return {one(accumulator.x, factor.x), one(accumulator.y, factor.y), one(accumulator.z, factor.z),
            one(accumulator.w, factor.w)};
}

// The arguments shared by the per-kind blends. A null defaults means there is no fill term, and
// fill is then never read. The arrays are borrowed for the length of the call.
struct BlendInputs
{
    const ValueArray* const* inputs;
    const float* weights;
    uint32_t count;
    const ValueArray* defaults;
    float fill;
};

// Four selection flags (bytes of 0 or 1) as four lane masks.
vec4 FlagMask(const bool* flags)
{
    // The four bytes are read through memcpy because flags may start at any address and has no
    // int32_t alignment.
    int32_t word;
    std::memcpy(&word, flags, 4);
    const __m128i zero = _mm_setzero_si128();
    // Interleaving with zero twice widens each byte to a 32-bit lane in the same order. Flags
    // 1,0,1,1 become lanes 1,0,1,1, and the compare turns each 1 into all bits set, which the
    // and/andnot merge in BlendFloats needs.
    const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);
    return _mm_castsi128_ps(_mm_cmpgt_epi32(lanes, zero));
}

// The inputs in chunks whose value pointers are resolved once, four values at a time; each
// value's sum still runs over the inputs in order, then the fill.
void BlendFloats(const BlendInputs& in, ValueArray& out, const bool* mask)
{
    constexpr uint32_t kChunk = 8;
    float* values = out.m_FloatValues.Get();
    const uint32_t count = out.m_FloatCount;
    // The defaults count as one more term after the inputs, so the fill goes through the same
    // loops as an input.
    const uint32_t terms = in.count + (in.defaults != nullptr ? 1 : 0);
    // With 10 terms the passes cover terms 0 to 7 and then 8 and 9. The first == 0 test forces one
    // pass even without terms, so selected floats become 0 just as selected positions do. Partial
    // sums are kept in out between passes, so a term of a later pass must not share out's storage.
    for (uint32_t first = 0; first == 0 || first < terms; first += kChunk)
    {
        const float* from[kChunk];
        vec4 weight[kChunk];
        float scalarWeight[kChunk];
        uint32_t n = 0;
        for (; n < kChunk && first + n < terms; ++n)
        {
            // This index can only be reached when defaults is set, because terms otherwise ends at
            // in.count.
            const bool fill = first + n == in.count;
            from[n] = (fill ? in.defaults : in.inputs[first + n])->m_FloatValues.Get();
            scalarWeight[n] = fill ? in.fill : in.weights[first + n];
            weight[n] = math::Splat(scalarWeight[n]);
        }
        // Blocks of four vectors keep the per-input loop overhead off each value.
        constexpr uint32_t kBlock = 16;
        uint32_t i = 0;
        for (; i + kBlock <= count; i += kBlock)
        {
            vec4 sum[4];
            // Only the first pass starts from zero. Later passes pick up the partial sum stored by
            // the pass before.
            for (int v = 0; v < 4; ++v)
                sum[v] = first == 0 ? _mm_setzero_ps() : _mm_loadu_ps(values + i + 4 * v);
            for (uint32_t k = 0; k < n; ++k)
                for (int v = 0; v < 4; ++v)
                    sum[v] = _mm_add_ps(sum[v], _mm_mul_ps(weight[k], _mm_loadu_ps(from[k] + i + 4 * v)));
            // Most blocks are wholly selected: store without merging.
            const __m128i flags = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
            // The compare marks bytes that are 0, so an empty movemask means all 16 flags are set.
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(flags, _mm_setzero_si128())) == 0)
            {
                for (int v = 0; v < 4; ++v)
                    _mm_storeu_ps(values + i + 4 * v, sum[v]);
                continue;
            }
            for (int v = 0; v < 4; ++v)
            {
                const vec4 select = FlagMask(mask + i + 4 * v);
                // Lanes whose flag is clear get their old bits back, so an unselected value
                // survives every pass although the whole vector is stored.
                const vec4 kept = _mm_andnot_ps(select, _mm_loadu_ps(values + i + 4 * v));
                _mm_storeu_ps(values + i + 4 * v, _mm_or_ps(_mm_and_ps(select, sum[v]), kept));
            }
        }
        // Handles the values left after the blocks of 16. With 37 floats the blocks cover 0 to 31
        // and this loop 32 to 36, so no vector load runs past the arrays.
        for (; i < count; ++i)
        {
            if (!mask[i])
                continue;
            float sum = first == 0 ? 0.0f : values[i];
            for (uint32_t k = 0; k < n; ++k)
                sum += scalarWeight[k] * from[k][i];
            values[i] = sum;
        }
    }
}

// Adds the weighted inputs and then the fill, without dividing by the total weight. Inputs 4 and 8
// at weights 0.25 and 0.5 with a default of 2 at fill 0.25 give 1 + 4 + 0.5 = 5.5. Weights
// totalling more than 1 therefore enlarge the result.
void BlendPositions(const BlendInputs& in, ValueArray& out, const bool* mask)
{
    float4* values = out.m_PositionValues.Get();
    for (uint32_t i = 0; i < out.m_PositionCount; ++i)
    {
        if (!mask[i])
            continue;
        vec4 sum = _mm_setzero_ps();
        for (uint32_t k = 0; k < in.count; ++k)
            sum = _mm_add_ps(
                sum, _mm_mul_ps(math::Splat(in.weights[k]), math::Load(in.inputs[k]->m_PositionValues[i])));
        if (in.defaults != nullptr)
            sum = _mm_add_ps(sum,
                             _mm_mul_ps(math::Splat(in.fill), math::Load(in.defaults->m_PositionValues[i])));
        values[i] = math::Store(sum);
    }
}

// The order of inputs matters here: each is aligned to the sum gathered so far, so an earlier
// input influences the sign given to a later one. The fill comes last for the same reason it does
// in the other blends.
void BlendQuaternions(const BlendInputs& in, ValueArray& out, const bool* mask)
{
    float4* values = out.m_QuaternionValues.Get();
    for (uint32_t i = 0; i < out.m_QuaternionCount; ++i)
    {
        if (!mask[i])
            continue;
        vec4 sum = _mm_setzero_ps();
        for (uint32_t k = 0; k < in.count; ++k)
            sum = AddQuat(sum, math::Load(in.inputs[k]->m_QuaternionValues[i]), in.weights[k]);
        if (in.defaults != nullptr)
            sum = AddQuat(sum, math::Load(in.defaults->m_QuaternionValues[i]), in.fill);
        // A weighted sum of unit quaternions is in general shorter than 1, so it has to be
        // normalised before it is a rotation again.
        values[i] = math::Store(math::normalise(sum));
    }
}

// A weighted geometric mean: inputs 4 and 9 at weight 0.5 each give 2 * 3 = 6, where a linear
// blend would give 6.5.
void BlendScales(const BlendInputs& in, ValueArray& out, const bool* mask)
{
    float4* values = out.m_ScaleValues.Get();
    for (uint32_t i = 0; i < out.m_ScaleCount; ++i)
    {
        if (!mask[i])
            continue;
        // One is the neutral start for a product; starting from zero would wipe out every factor.
        float4 product{1.0f, 1.0f, 1.0f, 1.0f};
        for (uint32_t k = 0; k < in.count; ++k)
            product = ScalePower(product, in.inputs[k]->m_ScaleValues[i], in.weights[k]);
        // Being the last factor, the default also decides the sign whenever a fill is present.
        if (in.defaults != nullptr)
            product = ScalePower(product, in.defaults->m_ScaleValues[i], in.fill);
        values[i] = product;
    }
}

// The input of the largest weight, the earliest of equals.
void BlendInts(const BlendInputs& in, ValueArray& out, const bool* mask)
{
    // Without inputs there is nothing to choose from, so ints keep their old values. The defaults
    // are not consulted for ints, whatever the fill.
    if (in.count == 0)
        return;
    uint32_t chosen = 0;
    // The strict comparison keeps the earlier of equal weights: 0.3, 0.5, 0.5 chooses index 1.
    for (uint32_t k = 1; k < in.count; ++k)
        if (in.weights[k] > in.weights[chosen])
            chosen = k;
    const int32_t* from = in.inputs[chosen]->m_IntValues.Get();
    int32_t* values = out.m_IntValues.Get();
    for (uint32_t i = 0; i < out.m_IntCount; ++i)
        if (mask[i])
            values[i] = from[i];
}
} // namespace

// The counts in out drive the loops, so the inputs, the defaults and the mask must hold at least
// as many values of each kind; normally all are made from the same constant. Values whose flag is
// clear keep what out held before.
void ValueArrayBlend(const ValueArray* defaults, ValueArray& out, const ValueArray* const* inputs,
                     const float* weights, uint32_t count, const ValueArrayMask& mask)
{
    float sum = 0.0f;
    for (uint32_t k = 0; k < count; ++k)
        sum += weights[k];
    // The defaults only make up a shortfall. Weights 0.25 and 0.5 sum to 0.75, so they enter at
    // 0.25. From a sum of 1 upwards they are dropped, and the zero or negative fill computed below
    // goes unread.
    const bool fill = defaults != nullptr && sum < 1.0f;
    const BlendInputs in{inputs, weights, count, fill ? defaults : nullptr, 1.0f - sum};
    BlendFloats(in, out, mask.m_FloatValues.Get());
    BlendPositions(in, out, mask.m_PositionValues.Get());
    BlendQuaternions(in, out, mask.m_QuaternionValues.Get());
    BlendScales(in, out, mask.m_ScaleValues.Get());
    BlendInts(in, out, mask.m_IntValues.Get());
}

namespace
{
// Calls write(base, layer value, output slot) for each value the layer mask selects, the
// base coming from the defaults while untouched, and clears untouched there.
template <class T, class Write>
void LayerValues(const OffsetPtr<T>& defaults, const OffsetPtr<T>& layer, const OffsetPtr<bool>& layerMask,
                 OffsetPtr<T>& out, uint32_t count, const OffsetPtr<bool>& untouched, Write write)
{
    const bool* selected = layerMask.Get();
    // The reference is const but the flags behind it are not: this loop writes to them.
    bool* fresh = untouched.Get();
    T* values = out.Get();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!selected[i])
            continue;
        // The flag has to be read before it is cleared below. The first layer to select a value
        // blends onto its default, and later layers blend onto the result already in out.
        const T base = fresh[i] ? defaults.Get()[i] : values[i];
        values[i] = write(base, layer.Get()[i]);
        fresh[i] = false;
    }
}

} // namespace

// Applies one layer onto out; call it once per layer in order, with the same untouched mask. Its
// flags must be set before the first layer, or old contents of out serve as the base. A value that
// no layer selects stays unwritten and keeps its flag, so a caller can still tell it apart
// afterwards.
void ValueArrayLayerBlend(const ValueArray& defaults, const ValueArray& layer,
                          const ValueArrayMask& layerMask, float weight, bool additive, ValueArray& out,
                          ValueArrayMask& untouched)
{
    // A full override copies the layer's value exactly instead of passing it through rounding
    // arithmetic. Additive layers never take this shortcut, since they still need the base at
    // weight 1.
    const bool full = !additive && weight >= 1.0f;
    const vec4 w = math::Splat(weight);
    // Ints switch instead of mixing, in additive mode too. At exactly 0.5 the base stays, but it
    // is still written to out and the value counts as touched.
    LayerValues(defaults.m_IntValues, layer.m_IntValues, layerMask.m_IntValues, out.m_IntValues,
                out.m_IntCount, untouched.m_IntValues,
                [weight](int32_t base, int32_t v) { return weight > 0.5f ? v : base; });
    LayerValues(defaults.m_FloatValues, layer.m_FloatValues, layerMask.m_FloatValues, out.m_FloatValues,
                out.m_FloatCount, untouched.m_FloatValues,
                [=](float base, float v)
                {
                    // With base 2, layer value 10 and weight 0.25, the additive result is 2 + 2.5
                    // = 4.5 and the override below gives 2.5 + 1.5 = 4.
                    if (additive)
                        return base + weight * v;
                    return full ? v : weight * v + (1.0f - weight) * base;
                });
    LayerValues(defaults.m_PositionValues, layer.m_PositionValues, layerMask.m_PositionValues,
                out.m_PositionValues, out.m_PositionCount, untouched.m_PositionValues,
                [=](const float4& base, const float4& v)
                {
                    const vec4 b = math::Load(base);
                    if (additive)
                        return math::Store(_mm_add_ps(b, _mm_mul_ps(w, math::Load(v))));
                    return full ? v : math::Store(_mm_add_ps(b, _mm_mul_ps(w, _mm_sub_ps(math::Load(v), b))));
                });
    LayerValues(defaults.m_QuaternionValues, layer.m_QuaternionValues, layerMask.m_QuaternionValues,
                out.m_QuaternionValues, out.m_QuaternionCount, untouched.m_QuaternionValues,
                [=](const float4& base, const float4& v)
                {
                    const vec4 b = math::Load(base);
                    vec4 q = math::Load(v);
                    // The weighted layer rotation is multiplied on the right of the base. This
                    // matches ValueArraySubtract, whose difference also belongs to the right of
                    // its reference.
                    if (additive)
                        return math::Store(math::QuatMul(b, WeightQuat(q, weight)));
                    if (full)
                        return v;
                    // q and -q are the same rotation. Copying the dot product's sign bit onto q
                    // flips it when the two point apart, so the blend takes the shorter way. With
                    // b = (0,0,0,1) and q = (0,0,0,-1) at weight 0.5, the unflipped sum would be
                    // zero and could not be normalised.
                    const vec4 sign = _mm_and_ps(math::Dot4(q, b), math::SignMask(true, true, true, true));
                    q = _mm_xor_ps(q, sign);
                    return math::Store(math::normalise(_mm_add_ps(b, _mm_mul_ps(w, _mm_sub_ps(q, b)))));
                });
    LayerValues(defaults.m_ScaleValues, layer.m_ScaleValues, layerMask.m_ScaleValues, out.m_ScaleValues,
                out.m_ScaleCount, untouched.m_ScaleValues,
                [=](const float4& base, const float4& v)
                {
                    if (additive)
                        return MulSignedPower(base, v, weight);
                    if (full)
                        return v;
                    return float4{
                        LayerScaleOverride(base.x, v.x, weight), LayerScaleOverride(base.y, v.y, weight),
                        LayerScaleOverride(base.z, v.z, weight), LayerScaleOverride(base.w, v.w, weight)};
                });
}

namespace
{
// Hands each selected value to apply by reference, so the callback changes it in place, together
// with its index for reaching the matching elements of other arrays.
template <class T, class Apply>
void MaskedValues(OffsetPtr<T>& values, uint32_t count, const OffsetPtr<bool>& mask, Apply apply)
{
    T* to = values.Get();
    const bool* selected = mask.Get();
    for (uint32_t i = 0; i < count; ++i)
        if (selected[i])
            apply(i, to[i]);
}
} // namespace

// Turns values into differences from reference, in place. Ints and bools are left as they are. The
// reference must hold at least as many values of each kind as values does.
void ValueArraySubtract(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask)
{
    MaskedValues(values.m_FloatValues, values.m_FloatCount, mask.m_FloatValues,
                 [&](uint32_t i, float& v) { v = v - reference.m_FloatValues[i]; });
    MaskedValues(values.m_PositionValues, values.m_PositionCount, mask.m_PositionValues,
                 [&](uint32_t i, float4& v)
                 { v = math::Store(_mm_sub_ps(math::Load(v), math::Load(reference.m_PositionValues[i]))); });
    MaskedValues(values.m_QuaternionValues, values.m_QuaternionCount, mask.m_QuaternionValues,
                 [&](uint32_t i, float4& v)
                 {
                     // Conjugate of the reference times the value gives the rotation which,
                     // multiplied on the right of the reference, leads back to the value. Swapping
                     // the operands would give a difference in another frame.
                     const vec4 r = math::QuatConj(math::Load(reference.m_QuaternionValues[i]));
                     v = math::Store(math::normalise(math::QuatMul(r, math::Load(v))));
                 });
    // A scale difference is a ratio: 6 against a reference of 2 becomes 3.
    MaskedValues(
        values.m_ScaleValues, values.m_ScaleCount, mask.m_ScaleValues,
        [&](uint32_t i, float4& v)
        { v = math::Store(_mm_mul_ps(math::Load(v), math::rcp(math::Load(reference.m_ScaleValues[i])))); });
}

// Adds weight * (a - b) to what out already holds, so out must contain valid values beforehand.
// With out 1, a 5, b 3 and weight 0.5 a float becomes 2. Ints and bools are not changed.
void ValueArrayAddWeightedDelta(const ValueArray& a, const ValueArray& b, ValueArray& out, float weight,
                                const ValueArrayMask& mask)
{
    const vec4 w = math::Splat(weight);
    MaskedValues(out.m_FloatValues, out.m_FloatCount, mask.m_FloatValues,
                 [&](uint32_t i, float& v) { v = v + weight * (a.m_FloatValues[i] - b.m_FloatValues[i]); });
    MaskedValues(out.m_PositionValues, out.m_PositionCount, mask.m_PositionValues,
                 [&](uint32_t i, float4& v)
                 {
                     const vec4 delta =
                         _mm_sub_ps(math::Load(a.m_PositionValues[i]), math::Load(b.m_PositionValues[i]));
                     v = math::Store(_mm_add_ps(math::Load(v), _mm_mul_ps(w, delta)));
                 });
    MaskedValues(out.m_QuaternionValues, out.m_QuaternionCount, mask.m_QuaternionValues,
                 [&](uint32_t i, float4& v)
                 {
                     // This is the rotation from b to a, in the sense that b * delta = a for unit
                     // quaternions. It is weighted and then applied on the right of out, in
                     // keeping with that order.
                     const vec4 delta = math::QuatMul(math::QuatConj(math::Load(b.m_QuaternionValues[i])),
                                                      math::Load(a.m_QuaternionValues[i]));
                     v = math::Store(
                         math::normalise(math::QuatMul(math::Load(v), WeightQuat(delta, weight))));
                 });
    MaskedValues(out.m_ScaleValues, out.m_ScaleCount, mask.m_ScaleValues,
                 [&](uint32_t i, float4& v)
                 {
                     // The scale counterpart of a - b is the quotient a / b; the weight then acts
                     // as an exponent on it instead of a multiplier.
                     const float4 ratio = math::Store(_mm_mul_ps(math::Load(a.m_ScaleValues[i]),
                                                                 math::rcp(math::Load(b.m_ScaleValues[i]))));
                     v = MulSignedPower(v, ratio, weight);
                 });
}
