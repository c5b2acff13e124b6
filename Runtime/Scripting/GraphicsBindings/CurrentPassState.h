#pragma once

// The pass a script set up last with Material.SetPass: its shader and the vertex channels it
// reads. The immediate draws of scripts (renderers, Graphics, GL) draw with it and refuse to
// draw without it. Written only by a successful Material.SetPass; a refused pass leaves it.
// Main thread.

#include <cstdint>

class VertexChannelMap;

struct CurrentPassState
{
    // The shader's instance ID, 0 before any pass was set up.
    int32_t shaderInstanceID = 0;
    const VertexChannelMap* channels = nullptr;
};

CurrentPassState& GetCurrentPassState();

// True when a pass was set up and its shader still exists.
bool HasSelectedPass();
