// Program texts come from shader data files: the fog patch must take any bytes, and only
// ever add to the texts.

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/Shaders/ShaderFogPatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte chooses the mode and form; the rest splits at its middle into the
    // vertex and fragment texts.
    const int fogMode = data[0] & 3;
    const bool perVertex = (data[0] & 4) != 0;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t half = (size - 1) / 2;
    core::string vertex(text, half);
    core::string fragment(text + half, size - 1 - half);
    PatchFogIntoGLSLProgram(vertex, fragment, fogMode, perVertex);
    if (vertex.size() < half || fragment.size() < size - 1 - half)
        __builtin_trap();
    FogVaryingsFit(vertex);
    GetGLSLVersion(fragment);
    return 0;
}
