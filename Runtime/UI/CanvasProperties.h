#pragma once

// The shader property names the canvas UI sets, interned on first use. Main thread.

#include "Runtime/Graphics/Shaders/FastPropertyName.h"

namespace UI
{
struct CanvasProperties
{
    FastPropertyName mainTex;
    FastPropertyName stencil;
    FastPropertyName stencilOp;
    FastPropertyName colorMask;
    // The global depth compare the canvas shaders test with.
    FastPropertyName guiZTestMode;
};

const CanvasProperties& GetCanvasProperties();
} // namespace UI
