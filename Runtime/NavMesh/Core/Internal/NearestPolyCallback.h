#pragma once

#include <cfloat>

#include "Runtime/NavMesh/Core/Internal/NavMath.h"
#include "Runtime/NavMesh/Core/NavMesh.h"

// The base of the box queries' callbacks that look for the polygon nearest to a center: keeps
// the candidate whose point is strictly nearest (the first of equal candidates stays);
// reference 0 and the point (0, 0, 0) when none was offered.
class NearestPolyCallback : public dtQueryCallback
{
public:
    explicit NearestPolyCallback(const float* center) : m_center(center) {}
    dtPolyHandle bestRef() const { return m_bestRef; }
    const float* bestPoint() const { return m_bestPoint; }

protected:
    void offer(dtPolyHandle ref, const float* point)
    {
        const float d = navmath::distSqr(m_center, point);
        if (d < m_bestDistSqr)
        {
            m_bestDistSqr = d;
            m_bestRef = ref;
            navmath::copy(m_bestPoint, point);
        }
    }

    const float* m_center;

private:
    float m_bestDistSqr = FLT_MAX;
    dtPolyHandle m_bestRef = 0;
    float m_bestPoint[3] = {0.0f, 0.0f, 0.0f};
};
