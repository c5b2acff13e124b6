#pragma once

// The clear of the current target, and the bridges that pass fixed-function state (alpha
// reference, material colours, constant colour, fog) to the device. Each value is a constant
// or bound to a shader property (ShaderBoundValues.h): while the device records, the values
// go to its recording operations unresolved with the sheet, to be looked up when the
// recording plays; otherwise they are resolved against the sheet and set at once. Main
// thread.

#include <cstdint>

#include "Runtime/Graphics/Shaders/ShaderBoundValues.h"

struct DeviceBlendState;

// The device's Clear of the current render target; flags are GfxClearFlags.
void ClearActiveRenderTarget(uint32_t clearFlags, const float color[4], float depth, int32_t stencil);

void SetBlendStateBound(const DeviceBlendState* state, const ShaderKit::FloatVal& alphaRef,
                        const ShaderKit::PropertySheet& sheet);
void SetMaterialBound(const ShaderKit::VectorVal& ambient, const ShaderKit::VectorVal& diffuse,
                      const ShaderKit::VectorVal& specular, const ShaderKit::VectorVal& emission,
                      const ShaderKit::FloatVal& shininess, const ShaderKit::PropertySheet& sheet);
void SetColorBound(const ShaderKit::VectorVal& color, const ShaderKit::PropertySheet& sheet);
// A fog record of the mode, the colour and start, end and density in that order.
void SetFogBound(int32_t fogMode, const ShaderKit::FloatVal& start, const ShaderKit::FloatVal& end,
                 const ShaderKit::FloatVal& density, const ShaderKit::VectorVal& color,
                 const ShaderKit::PropertySheet& sheet);
