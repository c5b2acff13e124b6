/*
 * Builds curves from (time, value) pairs, reads their key times back in stored order, and creates
 * bare animation clips.
 */
#pragma once

// Small builders shared by the clip and key-editing tests.

#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Objects/ClassRegistry.h"

// Keys are added in list order through AddKey, with no slopes given.
inline AnimationCurve Curve(const std::vector<std::pair<float, float>>& keys)
{
    AnimationCurve curve;
    for (const auto& [time, value] : keys)
        curve.AddKey(Keyframe(time, value));
    return curve;
}

inline std::vector<float> Times(const AnimationCurve& curve)
{
    std::vector<float> times;
    for (const Keyframe& key : curve.GetKeys())
        times.push_back(key.time);
    return times;
}

// The returned clip is not tracked here; destroying it is left to the caller.
inline AnimationClip* NewClip()
{
    return static_cast<AnimationClip*>(
        CreateObjectOfClass(ClassID::AnimationClip, 0, kMemDefault, kCreateObjectDefault));
}
