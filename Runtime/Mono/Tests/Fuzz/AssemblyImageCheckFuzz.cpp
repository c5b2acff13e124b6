// Checks arbitrary bytes as a script assembly's file, as the scripting host does before the
// runtime sees them. The check must answer for every input without reading outside it.
// The corpus starts with the engine assembly.

#include <cstddef>
#include <cstdint>

#include "Runtime/Mono/AssemblyImageCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    core::string problem;
    CheckAssemblyImage(data, size, problem);
    return 0;
}
