#pragma once

// The per-frame draw statistics a device keeps (the live record and a saved copy), the
// screen-memory estimate, and the clock of the batching and draw times: CLOCK_MONOTONIC in
// nanoseconds (GetStatsTicks). Main thread.

#include <cstdint>

// Primitives drawn (topology: GfxPrimitiveType) by indexCount indices: triangles n/3, strip n-2, quads
// (n/4)*2, lines n/2, line strip n-1, points n; 0 for any other topology and never below 0.
int32_t GetPrimitiveCount(int32_t topology, int32_t indexCount);

// Nanoseconds of the monotonic clock.
int64_t GetStatsTicks();

class GfxDeviceStats
{
public:
    // Cleared by ResetFrameCounters at each frame start, copied whole by the save and restore.
    struct FrameCounters
    {
        // A render-texture grab counts one too.
        int32_t renderTargetChanges;
        int32_t vertexBufferUploads;
        int32_t vertexBytesUploaded;
        int32_t indexBufferUploads;
        int32_t indexBytesUploaded;
        int32_t drawCalls;
        int32_t triangles;
        int32_t primitives;
        int32_t vertices;
        // One per closed static or dynamic batch, with the draws merged into it and their
        // primitives and vertices.
        int32_t batches;
        int32_t batchedDrawCalls;
        int32_t batchedTriangles;
        int32_t batchedVertices;
        // Written by the vertex buffers' draw routines.
        int32_t bufferDrawCounters[2];
        // Ticks from each batch's begin to the end of its draw.
        int64_t batchingTime;
        int64_t drawTime;
        int32_t otherCounters[3];
        int64_t clearTime;
    };

    // Screen parameters (64, 64, 4, 4, 4, 0), no render-texture memory.
    GfxDeviceStats();

    // Width and height always; each bytes-per-pixel value and the anti-aliasing only when not
    // negative. screenBytes = width * height * (front + max(antiAliasing, 1) * (back + depth)).
    void SetScreenParameters(int32_t width, int32_t height, int32_t backBufferBytesPerPixel,
                             int32_t frontBufferBytesPerPixel, int32_t depthBytesPerPixel,
                             int32_t antiAliasing);
    void ResetFrameCounters() { frame = {}; }
    // Counts one closed batch.
    void AddBatch(int32_t topology, int32_t indexCount, int32_t vertexCount, int32_t drawCount,
                  int64_t ticks);

    FrameCounters frame = {};
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t frontBufferBytesPerPixel = 0;
    int32_t backBufferBytesPerPixel = 0;
    int32_t depthBytesPerPixel = 0;
    int32_t antiAliasing = 0;
    int64_t screenBytes = 0;
    // Of every created render texture; not cleared per frame.
    int64_t renderTextureBytes = 0;
    // Seconds since start-up at BeginFrameStats.
    double frameStartTime = 0.0;
    // Seconds between BeginFrameStats and EndFrameStats, accumulated.
    float renderTime = 0.0f;
    int32_t savedCounter = 0;
    bool timing = false;
};
