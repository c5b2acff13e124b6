#pragma once

// Sampling a compiled clip's curves (ClipMuscleConstant.h) at a time. Curves are numbered
// streamed first (0 .. S-1), then dense (S .. S+D-1), then constant.
//
// Streamed curves go through a per-clip cache that holds each curve's current cubic and
// moves forward through the frames: sampling forward reads only the frames between the last
// time and the new one; an earlier time replays the stream from its start. Dense curves step
// linearly between two rows (four curves at a time), constants are copied.
//
// Malformed parts never read past their data: a streamed key naming a curve outside [0, S)
// is skipped, a frame whose keys would pass the data's end ends the stream, a dense part
// that DenseClipIsValid refuses samples 0, and an index past the clip's curves reads 0.
// Evaluation never allocates and reports nothing.

#include <cstdint>

#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/ClipMuscleConstant.h"

// Floats per streamed curve in the key array: the time of the frame that delivered the
// curve's current key, then c3, c2, c1, c0 (value = ((c3 u + c2) u + c1) u + c0, u the
// sample time minus the frame time).
constexpr uint32_t kStreamedKeyFloats = 5;

struct StreamedClipMemory
{
    // kStreamedKeyFloats per curve; null for no streamed curves.
    OffsetPtr<float> m_KeyArray;
    uint32_t m_CurveCount = 0;
    // The time the cache was last advanced to; -infinity before the first seek.
    float m_Time = 0.0f;
    // Byte offset of the next unread frame.
    uint32_t m_ReadOffset = 0;
};

struct ClipMemory
{
    StreamedClipMemory m_StreamedClipMemory;
    // The clip's curves past its streamed and dense ones, fixed at creation.
    uint32_t m_ConstantCurveCount = 0;
};

struct ClipOutput
{
    uint32_t m_ValueCount = 0;
    // One per curve; null for 0 curves.
    OffsetPtr<float> m_Values;
};

// A memory for a clip of curveCount curves in all; null when the allocator fails.
ClipMemory* CreateClipMemory(const Clip& clip, uint32_t curveCount, zarvik::memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* memory, zarvik::memory::Allocator& allocator);
// Builds the streamed cache in place (at -infinity, offset 0); false when the key array
// cannot be allocated (the cache then has no curves).
bool CreateStreamedClipMemory(const StreamedClip& clip, StreamedClipMemory& memory,
                              zarvik::memory::Allocator& allocator);
void DestroyStreamedClipMemory(StreamedClipMemory& memory, zarvik::memory::Allocator& allocator);

ClipOutput* CreateClipOutput(uint32_t curveCount, zarvik::memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, zarvik::memory::Allocator& allocator);

// Every curve into values (the memory's streamed, the clip's dense and the memory's
// constant count), in curve order.
void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, float* values);
// One curve by its index in the clip's numbering.
float EvaluateClipCurve(const Clip& clip, float time, ClipMemory& memory, int32_t index);

// Reads every frame at or before time into the cache (restarting first when time is earlier
// than the cached time); nothing when time is the cached time.
void SeekStreamedClip(const StreamedClip& clip, StreamedClipMemory& memory, float time);
void EvaluateStreamedClip(const StreamedClip& clip, StreamedClipMemory& memory, float time, float* values);
float EvaluateStreamedClipCurve(const StreamedClip& clip, StreamedClipMemory& memory, float time,
                                int32_t index);

// The two rows around time and the step between them: a negative fraction before the first
// row, the last row twice after the end.
void GetDenseClipFrames(const DenseClip& clip, float time, int32_t& row0, int32_t& row1, float& fraction);
void EvaluateDenseClip(const DenseClip& clip, float time, float* values);
float EvaluateDenseClipCurve(const DenseClip& clip, float time, int32_t index);

// count stored values (0 past the stored ones).
void EvaluateConstantClip(const ConstantClip& clip, uint32_t count, float* values);
float EvaluateConstantClipCurve(const ConstantClip& clip, int32_t index);
