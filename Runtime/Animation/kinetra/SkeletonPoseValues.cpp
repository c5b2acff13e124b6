#include "Runtime/Animation/kinetra/SkeletonPoseValues.h"

void SkeletonPoseToValueArray(uint32_t nodeCount, const SkeletonPose& pose, const SkeletonTQSMap* bindingMap,
                              ValueArray& values)
{
    const uint32_t count = nodeCount < pose.m_Count ? nodeCount : pose.m_Count;
    for (uint32_t node = 0; node < count; ++node)
    {
        const math::xform& x = pose.m_X[node];
        const SkeletonTQSMap& map = bindingMap[node];
        if (map.m_TIndex != -1)
            values.m_PositionValues[map.m_TIndex] = x.t;
        if (map.m_QIndex != -1)
            values.m_QuaternionValues[map.m_QIndex] = x.q;
        if (map.m_SIndex != -1)
            values.m_ScaleValues[map.m_SIndex] = x.s;
    }
}
