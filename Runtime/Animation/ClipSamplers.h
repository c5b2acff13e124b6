#pragma once

// Sampling a compiled clip (ClipMuscleConstant.h) at a time: streamed curves through a
// per-curve segment cache that moves forward through the frames (and restarts at the first
// frame when the time goes back), dense curves by linear steps between rows, constant
// curves as stored. Malformed parts never read past their data: a dense part whose frame
// count is not positive or whose samples are fewer than frames x curves yields 0, a
// streamed key naming a curve outside [0, S) is skipped, and streamed data without a
// closing frame stops at its end.

#include <cstdint>

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Core/Memory/dynamic_array.h"

// One streamed curve's current segment: the time of the frame that delivered it and its
// coefficients (value = d + x (c + x (b + a x)), x = time - frame time).
struct StreamedClipKey
{
    float time = 0.0f;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
};

struct StreamedClipCache
{
    dynamic_array<StreamedClipKey> keys{kMemAnimation};
    // The time last sought; -infinity before the first seek.
    float time;
    // Byte offset of the next unread frame.
    uint32_t readOffset = 0;

    StreamedClipCache();
};

void StreamedClipCacheCreate(const StreamedClip& clip, StreamedClipCache& cache);
// Consumes every frame at or before time (restarting first when time went back).
void StreamedClipSeek(const StreamedClip& clip, StreamedClipCache& cache, float time);
float StreamedClipSampleOne(const StreamedClip& clip, StreamedClipCache& cache, int32_t index, float time);

// True when the rows the dense part claims are all in its samples.
bool DenseClipIsValid(const DenseClip& clip);
// The two rows and the step between them at time.
void GetDenseClipFrames(const DenseClip& clip, float time, int32_t& row0, int32_t& row1, float& fraction);
float DenseClipSampleOne(const DenseClip& clip, int32_t index, float time);

// One curve by its index in the clip's space; 0 for an index outside it.
float ClipGetCurveValue(const Clip& clip, StreamedClipCache& cache, int32_t index, float time);
// Every curve, in index order, into out (GetCurveCount floats).
void ClipSampleAll(const Clip& clip, StreamedClipCache& cache, float time, float* out);
