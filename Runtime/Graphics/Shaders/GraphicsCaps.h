#pragma once

// The capability record the graphics device fills when it starts; what the engine above it
// may ask of the device. One record per process, main thread.

struct GraphicsCaps
{
    // Vertex channels may be stored as half floats (reduced mesh vertex formats).
    bool hasHalfFloatVertices = false;
};

GraphicsCaps& GetGraphicsCaps();
