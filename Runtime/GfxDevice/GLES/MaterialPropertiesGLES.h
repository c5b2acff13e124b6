#pragma once

// The OpenGL ES devices' last step before a draw: the property overrides a renderer handed
// over (GfxDevice::SetMaterialProperties) go to the GLSL program of this draw, on top of the
// values its pass sent. Main thread, with the context current.

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/PropertyBlockRecord.h"

class GfxDevice;
class GlslGpuProgramGLES;
class GpuProgramParameters;

// With a program current (`program` applied as its variant `fogMode`, with `params`): each
// override that is not a texture and names a main-list parameter of the same shape (a 4 x 4
// matrix, or a vector of any width) is sent to that parameter's location, vectors through the
// variant's value cache; each texture override that names a texture parameter is bound to
// that parameter's unit on `device`. Overrides whose values lie outside `values` are skipped.
// Both arrays are emptied afterwards, with or without a program.
void ApplyPendingMaterialProperties(dynamic_array<PropertyBlockRecord>& records,
                                        dynamic_array<float>& values, GlslGpuProgramGLES* program,
                                        int fogMode, const GpuProgramParameters* params, GfxDevice& device);
