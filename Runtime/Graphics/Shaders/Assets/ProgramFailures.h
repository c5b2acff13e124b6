#pragma once

// Drawing a shader whose programs have no variant for the active keywords: the draw uses
// the programs of the error shader's pass instead, and the shader is listed so that the
// frame's clean-up replaces its parsed form by the error shader's. The error shader's asset
// sets its pass (tests set one of their own). Main thread.

#include "Runtime/Core/Memory/dynamic_array.h"

namespace ShaderKit
{
class Pass;
class RuntimeShader;

// The error shader's first pass of its active sub-shader; null until one is set (a draw
// then runs without programs).
void SetErrorShaderPass(const Pass* pass);
const Pass* GetErrorShaderPass();

// Lists `shader` once.
void RecordProgramFailure(const RuntimeShader* shader);
const dynamic_array<const RuntimeShader*>& GetProgramFailures();
void ClearProgramFailures();
} // namespace ShaderKit
