// The weight functions of blend nodes: one-dimensional thresholds, simple directional, and
// the polar and cartesian gradient bands of the freeform kinds. Pair terms (pair vector,
// inverse average magnitude) are read at i + j x childCount.

#include <cmath>
#include <numbers>

#include "Runtime/Animation/kinetra/BlendTree.h"

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;

// The comparison is exact: a position very near the centre still counts as a direction.
bool IsOrigin(const BlendPosition& p)
{
    return p.x == 0.0f && p.y == 0.0f;
}

void FillWeights(float* weights, uint32_t count, float value)
{
    for (uint32_t i = 0; i < count; ++i)
        weights[i] = value;
}

// Influences divided by their sum; equal shares when none is above 0.
void NormaliseInfluences(float* weights, uint32_t count)
{
    // Influences of 0.5, 0 and 1 become 1/3, 0 and 2/3. A sum of 0, as when every child was ruled
    // out by a neighbour, takes the equal shares below, so the weights of one or more children
    // still add up to 1.
    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
        sum += weights[i];
    if (sum > 0.0f)
    {
        for (uint32_t i = 0; i < count; ++i)
            weights[i] /= sum;
    }
    else
        FillWeights(weights, count, 1.0f / float(count));
}
} // namespace

// The weight falls linearly from 1 at the child's own threshold to 0 at each neighbour's. It needs
// ascending thresholds and an x already clamped to them. With thresholds 0, 1 and 3 and x = 1.5,
// child 1 gets (1.5 - 3) / (1 - 3) = 0.75, child 2 gets (1.5 - 1) / (3 - 1) = 0.25, and child 0
// gets 0 because its next threshold lies below x.
float GetWeight1dChild(const float* thresholds, uint32_t count, uint32_t child, float x)
{
    const float t = thresholds[child];
    // A neighbour at the same threshold leaves this side no span: it takes nothing there.
    if (t <= x)
    {
        // With x clamped, the last child gets here only when x equals its threshold.
        if (child + 1 == count)
            return 1.0f;
        const float next = thresholds[child + 1];
        // Testing for next == t also prevents a division by 0. With thresholds 1 and 1 and x = 1,
        // child 0 gives 0 here and the last child takes the whole weight.
        if (next < x || next == t)
            return 0.0f;
        return (x - next) / (t - next);
    }
    if (child == 0)
        return 1.0f;
    const float previous = thresholds[child - 1];
    if (previous > x || previous == t)
        return 0.0f;
    return (x - previous) / (t - previous);
}

void GetWeights1d(const Blend1dDataConstant& data, float* weights, float x)
{
    const uint32_t count = data.m_ChildCount;
    if (count == 0)
        return;
    const float* thresholds = data.m_ChildThresholdArray.Get();
    // Outside the range the end child takes everything. fmax and fmin return the other operand
    // when one is NaN, so a NaN parameter acts as the first threshold.
    x = std::fmin(std::fmax(x, thresholds[0]), thresholds[count - 1]);
    for (uint32_t i = 0; i < count; ++i)
        weights[i] = GetWeight1dChild(thresholds, count, i, x);
}

void GetWeightsSimpleDirectional(const Blend2dDataConstant& data, float* weights, float x, float y)
{
    const uint32_t count = data.m_ChildPositionCount;
    const BlendPosition* positions = data.m_ChildPositionArray.Get();
    // Cleared first because the code below writes only some of the entries, and one path returns
    // without writing any.
    FillWeights(weights, count, 0.0f);
    if (count < 2)
    {
        if (count == 1)
            weights[0] = 1.0f;
        return;
    }
    // The centre has no direction to compare. A child placed exactly there takes all the weight,
    // the first one if there are several; otherwise all children share equally.
    if (x == 0.0f && y == 0.0f)
    {
        for (uint32_t i = 0; i < count; ++i)
            if (IsOrigin(positions[i]))
            {
                weights[i] = 1.0f;
                return;
            }
        FillWeights(weights, count, 1.0f / float(count));
        return;
    }

    // Finds the child nearest in direction on each side of the input, and the child at the centre
    // if there is one.
    int32_t centre = -1, right = -1, left = -1;
    float bestRight = -100000.0f, bestLeft = -100000.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        const BlendPosition& p = positions[i];
        if (IsOrigin(p))
        {
            // Two children at the centre split nothing.
            if (centre >= 0)
                return;
            centre = int32_t(i);
            continue;
        }
        const float length = std::sqrt(p.x * p.x + p.y * p.y);
        // Child directions are made unit length so that dot ranks them by angle alone; otherwise a
        // distant child could beat one that is closer in direction.
        const float dx = p.x / length, dy = p.y / length;
        const float dot = dx * x + dy * y;
        const float cross = dx * y - dy * x;
        // A positive cross product means the input lies counterclockwise of the child, which makes
        // the child a right-hand candidate. A child exactly in line with the input, or exactly
        // opposite, has a cross product of 0 and counts as left.
        if (cross > 0.0f)
        {
            if (dot > bestRight)
            {
                bestRight = dot;
                right = int32_t(i);
            }
        }
        else if (dot > bestLeft)
        {
            bestLeft = dot;
            left = int32_t(i);
        }
    }

    // Stays 1 when children were found on one side only, so the whole weight then goes to the
    // centre child or is shared equally.
    float centreWeight = 1.0f;
    if (right >= 0 && left >= 0)
    {
        const BlendPosition& r = positions[right];
        const BlendPosition& l = positions[left];
        // Solves input = wRight * r + wLeft * l by Cramer's rule; the centre gets what is left of
        // 1. With r = (1, 0), l = (0, 1) and input (0.25, 0.5), det is 1 and the weights are 0.25,
        // 0.5 and 0.25 for the centre.
        const float det = r.x * l.y - r.y * l.x;
        float wRight = (x * l.y - y * l.x) / det;
        float wLeft = (y * r.x - x * r.y) / det;
        centreWeight = 1.0f - wRight - wLeft;
        // The input lies beyond the line joining the two children. Their weights are scaled back
        // to a sum of 1: input (1, 1) in the example above gives 1 and 1, then 0.5 each.
        if (centreWeight < 0.0f)
        {
            const float sum = wRight + wLeft;
            wRight /= sum;
            wLeft /= sum;
            centreWeight = 0.0f;
        }
        else if (centreWeight > 1.0f)
        {
            wRight = wLeft = 0.0f;
            centreWeight = 1.0f;
        }
        weights[right] = wRight;
        weights[left] = wLeft;
    }
    // Without a centre child its share is spread over all children, the two chosen ones included.
    // If the example above had only those two, each would gain 0.125, giving 0.375 and 0.625.
    if (centre >= 0)
        weights[centre] = centreWeight;
    else
        for (uint32_t i = 0; i < count; ++i)
            weights[i] += centreWeight / float(count);
}

float GetFreeformDirectionalStartInfluence(float angle)
{
    // Angles under one radian all give 1. An angle of 2.5 is cut to 2 and gives 1 - 2 / pi, about
    // 0.36. acos yields at most pi, which is cut to 3, so the result stays above 0.
    return 1.0f - std::fabs(std::trunc(angle)) / kPi;
}

// Measures how far the input has moved from child i towards child j in a plane of angle (x) and
// magnitude (y): 1 means not at all, and 0 or less means j rules i out. Both entries of
// inputVectors must be filled in before the call.
float GetPolarBandInfluence(const Blend2dDataConstant& data, const BlendPosition* inputVectors, uint32_t i,
                            uint32_t j, float x, float y)
{
    const uint32_t pair = i + j * data.m_ChildPositionCount;
    const BlendPosition& q = data.m_ChildPairVectorArray[pair];
    const float f = data.m_ChildPairAvgMagInvArray[pair];
    float angle = inputVectors[i].x;
    const float magnitude = inputVectors[i].y;
    float g = q.x;
    // A child at the centre has no angle of its own, so the angle of the other child to the input
    // replaces the stored one. If both children have directions but share one, or the input is at
    // the centre, the input's angle is replaced by the pair's instead.
    if (IsOrigin(data.m_ChildPositionArray[i]))
        g = inputVectors[j].x;
    else if (IsOrigin(data.m_ChildPositionArray[j]))
        g = angle;
    else if (q.x == 0.0f || (x == 0.0f && y == 0.0f))
        angle = g;
    // One minus the projection on the pair vector, divided by its squared length. With q = (0, 1),
    // f = 1 and magnitude 0.25, the angles drop out and the result is 0.75.
    return 1.0f - (q.y * f * magnitude + angle * g) / (g * g + q.y * q.y);
}

void GetWeightsFreeformDirectional(const Blend2dDataConstant& data, float* weights,
                                   BlendPosition* inputVectors, float x, float y)
{
    const uint32_t count = data.m_ChildPositionCount;
    const BlendPosition* positions = data.m_ChildPositionArray.Get();
    const float* magnitudes = data.m_ChildMagnitudeArray.Get();
    const float inputMagnitude = std::sqrt(x * x + y * y);
    const bool inputAtOrigin = x == 0.0f && y == 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        const BlendPosition& p = positions[i];
        float angle = 0.0f;
        if (!inputAtOrigin && !IsOrigin(p))
        {
            const float length = std::sqrt(p.x * p.x + p.y * p.y);
            // Rounding can push the cosine of nearly parallel vectors just past 1, where acos
            // would return NaN; the clamp prevents that.
            const float cosine =
                std::fmin(std::fmax((p.x * x + p.y * y) / (length * inputMagnitude), -1.0f), 1.0f);
            angle = std::acos(cosine);
            // acos gives no side, so the sign comes from the cross product: negative when the
            // input lies clockwise of the child.
            if (p.x * y - p.y * x < 0.0f)
                angle = -angle;
        }
        inputVectors[i] = {angle, inputMagnitude - magnitudes[i]};
    }
    // A second loop is needed because the influence of child i can read the input vector of any
    // neighbour j, including a later one.
    for (uint32_t i = 0; i < count; ++i)
    {
        float influence = GetFreeformDirectionalStartInfluence(inputVectors[i].x);
        const MotionNeighborList& neighbours = data.m_ChildNeighborListArray[i];
        for (uint32_t n = 0; n < neighbours.m_Count; ++n)
        {
            const float pair =
                GetPolarBandInfluence(data, inputVectors, i, neighbours.m_NeighborArray[n], x, y);
            // The smallest pair value decides, so once one neighbour has ruled the child out, the
            // others cannot bring it back.
            if (pair <= 0.0f)
            {
                influence = 0.0f;
                break;
            }
            influence = std::fmin(influence, pair);
        }
        weights[i] = influence;
    }
    NormaliseInfluences(weights, count);
}

void GetWeightsFreeformCartesian(const Blend2dDataConstant& data, float* weights, BlendPosition* inputVectors,
                                 float x, float y)
{
    const uint32_t count = data.m_ChildPositionCount;
    const BlendPosition* positions = data.m_ChildPositionArray.Get();
    for (uint32_t i = 0; i < count; ++i)
        inputVectors[i] = {x - positions[i].x, y - positions[i].y};
    for (uint32_t i = 0; i < count; ++i)
    {
        float influence = 1.0f;
        const MotionNeighborList& neighbours = data.m_ChildNeighborListArray[i];
        for (uint32_t n = 0; n < neighbours.m_Count; ++n)
        {
            const uint32_t j = neighbours.m_NeighborArray[n];
            // A child is not weighed against itself, even when its own list names it.
            if (j == i)
                continue;
            const uint32_t pair = i + j * count;
            const BlendPosition& q = data.m_ChildPairVectorArray[pair];
            const BlendPosition& v = inputVectors[i];
            // Projects the input's offset from child i on the pair vector. With q = (2, 0) and a
            // stored factor of 0.25, an offset of (0.5, 1) gives 0.75, and an offset of (2, 0)
            // gives 0.
            const float o = 1.0f - data.m_ChildPairAvgMagInvArray[pair] * (v.x * q.x + v.y * q.y);
            if (o < 0.0f)
            {
                influence = 0.0f;
                break;
            }
            influence = std::fmin(influence, o);
        }
        weights[i] = influence;
    }
    NormaliseInfluences(weights, count);
}

void GetBlendNodeChildWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace,
                              float* childWeights, float x, float y)
{
    // The child count is taken from the blend data here, while SplitNodeWeight reads
    // node.m_ChildCount weights, so the two must agree. Otherwise weights left by another node are
    // read.
    switch (node.m_BlendType)
    {
    case BlendType1D:
        GetWeights1d(*node.m_Blend1dData.Get(), childWeights, x);
        break;
    case BlendTypeSimpleDirectional2D:
        GetWeightsSimpleDirectional(*node.m_Blend2dData.Get(), childWeights, x, y);
        break;
    case BlendTypeFreeformDirectional2D:
        GetWeightsFreeformDirectional(*node.m_Blend2dData.Get(), childWeights,
                                      workspace.m_ChildInputVectorArray, x, y);
        break;
    case BlendTypeFreeformCartesian2D:
        GetWeightsFreeformCartesian(*node.m_Blend2dData.Get(), childWeights,
                                    workspace.m_ChildInputVectorArray, x, y);
        break;
    default:
        // The array still holds the previous node's weights, so an unknown type has to write its
        // zeros.
        FillWeights(childWeights, node.m_ChildCount, 0.0f);
        break;
    }
}
