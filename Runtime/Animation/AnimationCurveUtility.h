#pragma once

// Editing the keys of animation curves rather than evaluating them: keys added and moved
// with automatic tangents, tangent smoothing, sign continuity of rotation curves, cutting a
// time range out of a curve (with a loop key), merging one float curve into a component of
// a position, scale or rotation curve, and the path string table. Every edit leaves the
// keys ascending and the curve's caches reset. Main thread.

#include <cstdint>
#include <map>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Utilities/CoreString.h"

class AnimationClip;

// Time differences at or below this count as none.
constexpr float kCurveTimeEpsilon = 0.00001f;

// Recomputes key index's tangents from its neighbours (curves of at least 2 keys): bias -1
// favours the right segment, 1 the left one. Both slopes take the result.
template <typename T> void SmoothTangents(AnimationCurveTpl<T>& curve, int32_t index, float bias);
// The same treating the keys as a loop whose last key repeats the first: before key 0 lies
// key count - 2, after the last key lies key 1.
template <typename T> void SmoothTangentsWrapped(AnimationCurveTpl<T>& curve, int32_t index);

// Inserts (time, value) and smooths it and its neighbours; -1, the curve unchanged, when a
// key of exactly that time exists.
int32_t AddKeySmoothed(AnimationCurve& curve, float time, float value);
// Moves key index to key.time (a time within kCurveTimeEpsilon of a neighbour keeps the old
// one) and answers its new index. -1 when the index is out of range, or when a key of exactly
// that time exists: that key then stays where it was.
int32_t MoveKey(AnimationCurve& curve, int32_t index, const Keyframe& key);

// Negates keys whose value points away from the one before (the first key compares with the
// last), then smooths every key.
void EnsureQuaternionContinuity(AnimationCurveQuaternion& curve);

// A key at time on the segment from a to b (Hermite value and slope; outside the segment
// the nearer end's value with slopes 0; a stepped component keeps a's value, slope +inf).
template <typename T>
KeyframeTpl<T> InterpolateKey(const KeyframeTpl<T>& a, const KeyframeTpl<T>& b, float time);

// Cuts [start, end] (clamped to the source's keys) out of source into destination, times
// counted from start; false, destination untouched, for sources below 2 keys or a clamped
// range shorter than 0.001.
template <typename T>
bool ExtractCurveRange(const AnimationCurveTpl<T>& source, AnimationCurveTpl<T>& destination, float start,
                       float end);
// Appends a key at time repeating the first key, then smooths the ends as a loop.
template <typename T> void AddLoopFrame(AnimationCurveTpl<T>& curve, float time);

// Appends to destination the range copies of source's rotation, position, scale and float
// curves over [min(a, b), max(a, b)], each clamped, with a loop key one sample after the
// range's end when loop is set. A sample rate that is not positive and finite counts as 60.
void CopyClipCurvesInRange(const AnimationClip& source, AnimationClip& destination, float a, float b,
                           bool loop);

// Merges the float curve into component (0..2 of a Vector3 curve, 0..3 of a quaternion
// curve) of target: keys are inserted at the float curve's times and the component follows
// it. Component 0 also takes its wrap codes.
template <typename T>
void MergeComponentIntoCurve(const AnimationCurve& floatCurve, int32_t component,
                             AnimationCurveTpl<T>& target);

// The path table: CRC-32 of the path's bytes to the path.
using PathTable = std::map<uint32_t, core::string>;
// Records the path (once) and answers its CRC-32.
uint32_t AddPathToTOS(PathTable& table, const core::string& path);
