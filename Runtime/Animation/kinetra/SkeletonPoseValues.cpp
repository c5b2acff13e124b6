/*
 * Moves xforms between a skeleton pose and a value array, one component at a time, through the
 * value indices in each node's map. An index of -1 leaves the values alone on the way out and
 * picks the default pose on the way in. Other indices are not checked against the value array.
 */
#include "Runtime/Animation/kinetra/SkeletonPoseValues.h"

#include <algorithm>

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

uint32_t ValueArrayToSkeletonPose(uint32_t nodeCount, const SkeletonPose& defaultPose,
                                  const ValueArray& values, const SkeletonTQSMap* bindingMap,
                                  SkeletonPose& pose, const int32_t* skipMask, uint32_t firstNode)
{
    // Bounded by both poses, but not by the map or the skip mask, which need an entry for each
    // node visited.
    const uint32_t count = std::min({nodeCount, pose.m_Count, defaultPose.m_Count});
    for (uint32_t node = firstNode; node < count; ++node)
    {
        // A skipped node keeps the xform it already has in pose; it does not fall back to the
        // default.
        if (skipMask != nullptr && skipMask[node] != -1)
            continue;
        const math::xform& fallback = defaultPose.m_X[node];
        const SkeletonTQSMap& map = bindingMap[node];
        math::xform& x = pose.m_X[node];
        x.t = map.m_TIndex != -1 ? values.m_PositionValues[map.m_TIndex] : fallback.t;
        x.q = map.m_QIndex != -1 ? values.m_QuaternionValues[map.m_QIndex] : fallback.q;
        x.s = map.m_SIndex != -1 ? values.m_ScaleValues[map.m_SIndex] : fallback.s;
    }
    // The count as passed in, even when a smaller pose ended the loop earlier.
    return nodeCount;
}
