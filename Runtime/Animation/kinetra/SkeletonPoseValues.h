#pragma once

// The meeting of skeleton poses and value arrays: per skeleton node the indices of its
// position, rotation and scale among a value array's values of those types, and the copy of
// a pose into the values through them. Never allocates; any thread.

#include <cstdint>

#include "Runtime/Animation/kinetra/AnimatorRecords.h"
#include "Runtime/Animation/kinetra/Skeleton.h"

// A node's value indices by kind; -1 where the values hold none of that kind for the node.
struct SkeletonTQSMap
{
    int32_t m_TIndex = -1;
    int32_t m_QIndex = -1;
    int32_t m_SIndex = -1;
};

// Each of the first nodeCount nodes' t, q and s into values at the node's indices (-1 skipped).
void SkeletonPoseToValueArray(uint32_t nodeCount, const SkeletonPose& pose, const SkeletonTQSMap* bindingMap,
                              ValueArray& values);

// The reverse, for nodes firstNode to nodeCount whose skip mask entry is -1 (every node with
// no mask): t, q and s from the values where the node's index is not -1, else from the
// default pose. Answers the node count.
uint32_t ValueArrayToSkeletonPose(uint32_t nodeCount, const SkeletonPose& defaultPose,
                                  const ValueArray& values, const SkeletonTQSMap* bindingMap,
                                  SkeletonPose& pose, const int32_t* skipMask, uint32_t firstNode);
