#pragma once

// Learning a linked program's uniforms into a parameter list: the OpenGL ES names of the
// fixed-function built-ins are renamed to the engine's property names (31 entries:
// "gl_ModelViewProjectionMatrix" is "glstate_matrix_mvp" ...), uniform arrays become one
// parameter per element, samplers texture parameters on consecutive units. Shared by the
// GLSL programs and the generated fixed-function programs. Main thread, with the context
// current.

#include <GLES2/gl2.h>

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

class GpuProgramParameters;
struct PropertyNamesSet;

// The value types the parameter list keeps for GLSL vectors.
enum GlslValueType : int32_t
{
    kGlslValueFloat = 0,
    kGlslValueInt = 1,
    kGlslValueBool = 2,
};

// One uniform, or one element of a uniform array, as the parameter list names it.
struct GlslUniformInfo
{
    enum Shape
    {
        kVector,
        kMatrix,
        kSampler,
    };
    // The engine's name: the built-in's, else the GLSL name, an element's with its index
    // appended ("colors2").
    const char* name;
    // The uniform location; in a uniform block the offset in the block.
    GLint location;
    // The uniform block's index; -1 outside blocks.
    int32_t constantBuffer;
    Shape shape;
    GlslValueType valueType;
    // Vector components, matrix rows or the texture dimension (2, 3, 4 for cube).
    int size;
};

// Calls `visit` for every uniform of the linked `program` the parameter lists learn, in the
// driver's order: "_vexel_FogParams", "_vexel_FogColor", "gl_" names and types other than
// float, int and bool vectors, 3 x 3 and 4 x 4 matrices and samplers are left out. Members of
// uniform blocks only with `inBlocks`.
void ForEachGlslUniform(GLuint program, bool inBlocks, void (*visit)(const GlslUniformInfo&, void*),
                        void* context);

// The largest uniform array learnt; larger ones count as this size.
constexpr int32_t kMaxGlslUniformArraySize = 99;

// The engine name of a GLSL uniform name; the name itself when it is none of the built-ins.
const char* MapGlslBuiltinName(const char* name);

// Makes `program` current and adds its uniforms to `params`; with uniform blocks for the
// fixed function (useUniformBlocksForFixedFunction) its blocks first, each bound to the
// binding point of its index. Samplers are registered (and their units set) only with
// `registerSamplers`. "_vexel_FogParams", "_vexel_FogColor" and "gl_" names are left out.
// The ordinary property names of the parameters added go into `usedProperties` when given.
void BindUniformsAndBlocks(GLuint program, GpuProgramParameters& params, bool registerSamplers,
                           PropertyNamesSet* usedProperties);
