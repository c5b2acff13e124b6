/*
 * Builds integrated copies of a curve's min and max forms once, so that evaluating them per
 * particle needs no further integration. The constructor picks split or piecewise forms and the
 * order of integration, and Evaluate must follow both choices, which is why they are stored.
 * ScaledRangeBounds turns per-axis ranges into a box in local space.
 */
#include "Runtime/Particles/IntegratedMinMaxCurve.h"

#include <utility>

#include "Runtime/Core/Geometry/AABB.h"

namespace
{
template <typename Form> void IntegrateForm(Form& form, IntegratedMinMaxCurve::Order order)
{
    if (order == IntegratedMinMaxCurve::kFirstIntegral)
        form.Integrate();
    else
        form.DoubleIntegrate();
}

template <typename Form> float EvaluateForm(const Form& form, float t, IntegratedMinMaxCurve::Order order)
{
    return order == IntegratedMinMaxCurve::kFirstIntegral ? form.EvaluateIntegral(t)
                                                          : form.EvaluateDoubleIntegral(t);
}
} // namespace

IntegratedMinMaxCurve::IntegratedMinMaxCurve(const MinMaxCurve& curve, bool useFastForms, Order order)
    : m_Split(useFastForms), m_Order(order)
{
    if (m_Split)
    {
        // Copied because integration rewrites a form in place, and the curve still needs its own
        // forms for plain evaluation.
        m_SplitMax = curve.maxFast;
        m_SplitMin = curve.minFast;
        IntegrateForm(m_SplitMax, order);
        IntegrateForm(m_SplitMin, order);
        return;
    }
    std::pair<PiecewiseCubicCurve, PiecewiseCubicCurve> forms;
    // The scalar is multiplied in here, so Evaluate does not apply it again.
    MinMaxCurve::BuildPiecewisePair(forms, curve.maxCurve, curve.minCurve, curve.scalar, curve.minMaxState);
    m_PiecewiseMax = forms.first;
    m_PiecewiseMin = forms.second;
    IntegrateForm(m_PiecewiseMax, order);
    IntegrateForm(m_PiecewiseMin, order);
}

float IntegratedMinMaxCurve::Evaluate(float t, float r) const
{
    if (m_Split)
        return MinMaxLerp(EvaluateForm(m_SplitMin, t, m_Order), EvaluateForm(m_SplitMax, t, m_Order), r);
    return MinMaxLerp(EvaluateForm(m_PiecewiseMin, t, m_Order), EvaluateForm(m_PiecewiseMax, t, m_Order), r);
}

void ScaledRangeBounds(const FloatRange (&ranges)[3], float factor, bool inWorldSpace,
                       const Matrix4x4f& localToWorld, Vector3f& low, Vector3f& high)
{
    // The factor must not be negative, or low and high would swap.
    low = factor * Vector3f(ranges[0].first, ranges[1].first, ranges[2].first);
    high = factor * Vector3f(ranges[0].second, ranges[1].second, ranges[2].second);
    if (!inWorldSpace)
        return;
    Matrix4x4f worldToLocal;
    Matrix4x4f::InvertAffine(localToWorld, worldToLocal);
    AABB box;
    // The box is passed as centre and half size: a range of -1 to 2 with factor 4 becomes -4 to 8,
    // so centre 2 and half size 6.
    TransformAABBByCorners(AABB((low + high) * 0.5f, (high - low) * 0.5f), worldToLocal, box);
    low = box.GetMin();
    high = box.GetMax();
}
