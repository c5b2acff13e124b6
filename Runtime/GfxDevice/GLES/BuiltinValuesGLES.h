#pragma once

// What both OpenGL ES devices do with the values recorded between draws just before each
// draw: the material (while lighting is on), the fog colour and parameters (while fog is on)
// and the alpha reference become built-in vectors; on the fixed-function path also the
// current colour and the texture stages' colours; and the per-draw matrices a program
// locates are computed from the device's record and handed to the device's writer (a GL
// uniform, or a uniform block's copy). Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/BuiltinShaderParamIndices.h"
#include "Runtime/GfxDevice/GLES/DeviceCacheGLES.h"

struct BuiltinShaderParamValues;
struct GfxFogParams;

// What an invalidation sets: the material vectors 1, the alpha reference and fog vectors 0,
// the fixed-function colour white, the texture-stage colours 0.
void ResetBuiltinVectorsGLES(BuiltinShaderParamValues& values);
void PrepareBuiltinVectorsGLES(BuiltinShaderParamValues& values, const CachedStateGLES& cache, bool lighting,
                               const GfxFogParams& fog);
// The colour only when one was set since the last reset (the built-in keeps its white).
void PrepareFixedFunctionVectorsGLES(BuiltinShaderParamValues& values, const CachedStateGLES& cache,
                                     const FFStateGLES& ff);

// One matrix to write at the entry's place: 4 x 4, or the normal matrix (its upper-left 3 x 3).
struct BuiltinMatrixWriterGLES
{
    void (*write)(void* context, const BuiltinShaderParamIndices::MatrixParamData& entry,
                  const Matrix4x4f& matrix, bool normalMatrix);
    void* context;
};

// Every built-in matrix whose entry has a location, from the device's world, world-view
// (current) and projection: the model-view-projection, model-view, object-to-world, its
// inverse, the transposed and inverse-transposed model-view, the normal matrix (the last
// three, and the inverse, with the upper 3 x 3 scaled by the inverse scale `compensation`
// first), and the texture matrices of units 0-7 with their coordinate generation folded in
// (identity past the units in use; "Unknown TexGen mode %d" logged, and the identity
// written, for a mode outside 0..5).
void WriteBuiltinMatricesGLES(const BuiltinShaderParamIndices& indices, const DeviceCacheGLES& state,
                              float compensation, const BuiltinMatrixWriterGLES& writer);
