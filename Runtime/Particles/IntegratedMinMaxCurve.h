#pragma once

// A MinMaxCurve turned into its first or second integral over normalized time, for the
// closed-form motion of particles: copies of its split fast forms when the caller says they
// are ready, else its piecewise forms. The min and max forms blend with a particle's random
// value as MinMaxCurve::Evaluate blends its two values.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Particles/CubicCurves.h"
#include "Runtime/Particles/MinMaxCurve.h"

class IntegratedMinMaxCurve
{
public:
    enum Order
    {
        kFirstIntegral = 1,
        kSecondIntegral = 2,
    };

    IntegratedMinMaxCurve(const MinMaxCurve& curve, bool useFastForms, Order order);
    float Evaluate(float t, float r) const;

private:
    SplitCubicCurve m_SplitMax;
    SplitCubicCurve m_SplitMin;
    PiecewiseCubicCurve m_PiecewiseMax;
    PiecewiseCubicCurve m_PiecewiseMin;
    bool m_Split;
    Order m_Order;
};

// The box (factor * ranges per axis), brought from world into local space through the affine
// inverse of localToWorld when the module works in world space.
void ScaledRangeBounds(const FloatRange (&ranges)[3], float factor, bool inWorldSpace,
                       const Matrix4x4f& localToWorld, Vector3f& low, Vector3f& high);
