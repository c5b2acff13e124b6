/*
 * Keeps two pieces of process-wide state: the pass last set as the error shader's, and a list of
 * failed shaders that grows without duplicates until it is cleared. Both hold plain pointers and
 * own nothing.
 */
#include "Runtime/Graphics/Shaders/Assets/ProgramFailures.h"

#include <algorithm>

#include "Runtime/Core/Utilities/NeverDestroyed.h"

namespace ShaderKit
{
namespace
{
// Main thread.
const Pass* g_ErrorShaderPass = nullptr;

dynamic_array<const RuntimeShader*>& Failures()
{
    static NeverDestroyed<dynamic_array<const RuntimeShader*>> failures(kMemShader);
    return failures.Get();
}
} // namespace

void SetErrorShaderPass(const Pass* pass)
{
    g_ErrorShaderPass = pass;
}

const Pass* GetErrorShaderPass()
{
    return g_ErrorShaderPass;
}

void RecordProgramFailure(const RuntimeShader* shader)
{
    dynamic_array<const RuntimeShader*>& failures = Failures();
    if (std::find(failures.begin(), failures.end(), shader) == failures.end())
        failures.push_back(shader);
}

// The reference is to the live list, so ClearProgramFailures also empties it for a caller still
// holding it.
const dynamic_array<const RuntimeShader*>& GetProgramFailures()
{
    return Failures();
}

void ClearProgramFailures()
{
    Failures().clear();
}
} // namespace ShaderKit
